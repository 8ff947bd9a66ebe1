// The database layer's pure pieces, called directly: how a value given to a
// field is stored and read back, how a stored value that breaks its field's
// kind reads, and which words of a Jet statement the scanner rewrites.

#include <gtest/gtest.h>

#include "platform/dbsql.h"
#include "platform/dbvalues.h"

using namespace platform;
using namespace platform::db;

namespace {

// Kind and text form, so a mismatch shows what came out.
std::string shown(const Variant& v) {
    // The table is indexed by the numeric value of the kind, so its order must follow the enum's.
    // A new kind needs an entry here, or the lookup runs past the end.
    static const char* kinds[] = {"Null", "Bool", "Long", "Double", "Text", "Date"};
    std::string s = kinds[int(v.kind())];
    // Null gets no brackets, which keeps it apart from an empty text, shown as "Text()".
    if (!v.isNull()) s += "(" + v.text().toStdString() + ")";
    return s;
}

// A null pointer is passed on to parseDeclared as it is. It stands for the column of an
// expression, which has no declared type.
Column column(const char* declared) {
    Column c;
    parseDeclared(declared, c);
    return c;
}

// Each value is stored with toStored and the result read back with readAs. An error of 0 means no
// throw is expected; in rows with an error the stored and read values are left empty.
TEST(DbValues, ValuesGivenToAFieldAreStoredByItsDeclaredType) {
    // For a flag any nonzero number counts as yes and is stored as -1, even 0.25, so it is not
    // rounded first. For INTEGER, 2147483647.5 rounds to the even 2147483648, one above the top,
    // and overflows, while -2147483648.5 rounds to -2147483648 and just fits.
    const struct {
        const char* declared;
        Variant in;
        int error;
        Variant stored;
        Variant read;
    } cases[] = {
        {"YESNO", Variant(" Yes "), 0, Variant(-1LL), Variant(true)},
        {"yesno", Variant("OFF"), 0, Variant(0LL), Variant(false)},
        {"YESNO", Variant("-1"), 0, Variant(-1LL), Variant(true)},
        {"YESNO", Variant("0.0"), 0, Variant(0LL), Variant(false)},
        {"YESNO", Variant(0.25), 0, Variant(-1LL), Variant(true)},
        {"YESNO", Variant::dateTime(QDate(2012, 1, 5), QTime()), err::TypeMismatch, {}, {}},
        // Rounded first (halves to even), then checked against the range.
        {"INTEGER", Variant(2147483647.5), err::Overflow, {}, {}},
        {"INTEGER", Variant(-2147483648.5), 0, Variant(-2147483648LL), Variant(-2147483648LL)},
        {"INTEGER", Variant(-2.5), 0, Variant(-2LL), Variant(-2LL)},
        {"INTEGER", Variant("1e3"), 0, Variant(1000LL), Variant(1000LL)},
        {"INTEGER", Variant("nan"), err::Overflow, {}, {}},
        {"INTEGER", Variant("0x10"), err::TypeMismatch, {}, {}},
        {"SMALLINT", Variant(1e300), err::Overflow, {}, {}},
        {"TEXT(10)", Variant(12), 0, Variant("12"), Variant("12")},
        {"TEXT(10)", Variant::dateTime(QDate(2012, 1, 5), QTime(9, 0)), 0, Variant("2012-01-05 09:00:00"),
         Variant("2012-01-05 09:00:00")},
        {"DATETIME", Variant::dateTime(QDate(), QTime()), err::TypeMismatch, {}, {}},
        {"DATETIME", Variant(" 9:00 PM "), 0, Variant("21:00:00"), Variant::dateTime(QDate(), QTime(21, 0))},
        // An expression's column keeps numbers; a flag and a date go in as the engine stores them.
        {nullptr, Variant(true), 0, Variant(-1LL), Variant(-1LL)},
        {"NUMERIC", Variant::dateTime(QDate(2012, 1, 5), QTime()), 0, Variant("2012-01-05"), Variant("2012-01-05")},
        {"NUMERIC", Variant(2.5), 0, Variant(2.5), Variant(2.5)},
    };
    for (const auto& c : cases) {
        // The check for null is needed because building a std::string from a null pointer is
        // undefined.
        SCOPED_TRACE(std::string(c.declared ? c.declared : "<none>") + " <- " + shown(c.in));
        const Column col = column(c.declared);
        try {
            const Variant stored = toStored(col, c.in);
            // Reached only when toStored did not throw, so a row that expects an error fails here
            // and shows what was stored instead.
            EXPECT_EQ(c.error, 0) << "stored " << shown(stored);
            EXPECT_TRUE(stored == c.stored) << shown(stored);
            // Reads the value just produced, not the expected one, so this is a true round trip.
            EXPECT_TRUE(readAs(col, stored) == c.read) << shown(readAs(col, stored));
        } catch (const RuntimeError& e) {
            // A throw in a row that expects success lands here as well, and the description tells
            // why.
            EXPECT_EQ(e.number(), c.error) << e.description().toStdString();
        }
    }
}

// Calls readAs alone, on values set by hand. What can be converted is: " 7 " reads as 7 and " 2 "
// as true. What can't comes back untouched and without an error, such as "12x" or Feb 30. Reading
// does not round either: 1.5 in an INTEGER field stays 1.5, though storing -2.5 gives -2.
TEST(DbValues, AStoredValueThatBreaksItsKindReadsAsStored) {
    const struct {
        const char* declared;
        Variant stored;
        Variant read;
    } cases[] = {
        {"YESNO", Variant("maybe"), Variant("maybe")},
        {"YESNO", Variant(" 2 "), Variant(true)},
        {"INTEGER", Variant("12x"), Variant("12x")},
        {"SMALLINT", Variant(" 7 "), Variant(7LL)},
        {"INTEGER", Variant(1.5), Variant(1.5)},
        {"TEXT(50)", Variant(5LL), Variant("5")},
        {"DATETIME", Variant("2012-02-30"), Variant("2012-02-30")},
        {"DATETIME", Variant("25:00:00"), Variant("25:00:00")},
        {"DATETIME", Variant("1/5/2012"), Variant::dateTime(QDate(2012, 1, 5), QTime())},
        {"DATETIME", Variant(40000LL), Variant(40000LL)},
        {"DATETIME", Variant::null(), Variant::null()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.declared) + ": " + shown(c.stored));
        const Variant read = readAs(column(c.declared), c.stored);
        EXPECT_TRUE(read == c.read) << shown(read);
    }
}

// Keywords match as whole words in either case, so booTrue, True_1 and 2true stay. True becomes
// (-1), the value a yes is stored as; the brackets keep a minus sign in front from forming "--",
// which starts an SQL comment. The star goes only after the word delete, not after deleted.
TEST(DbSql, OnlyTheBareJetKeywordsAreRewritten) {
    // Quoted text is copied as it stands. The doubled quote in 'it''s True' does not end the
    // string, and a string left open, like 'x, runs to the end of the statement.
    const struct {
        const char* jet;
        const char* sqlite;
    } cases[] = {
        {"UPDATE t SET booTrue = FalseName, x = True_1", "UPDATE t SET booTrue = FalseName, x = True_1"},
        {"UPDATE t SET a=true,b=(FALSE)", "UPDATE t SET a=(-1),b=((0))"},
        {"delete*from t", "delete from t"},
        {"SELECT * FROM t; deleted * 2", "SELECT * FROM t; deleted * 2"},
        {"UPDATE t SET s = 'it''s True' WHERE f = 'x", "UPDATE t SET s = 'it''s True' WHERE f = 'x"},
        {"UPDATE t SET n = 1e5, m = 2true", "UPDATE t SET n = 1e5, m = 2true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jet);
        EXPECT_EQ(toSqlite(QString::fromUtf8(c.jet)).toStdString(), c.sqlite);
    }
}

}  // namespace
