// The database layer through real files made from the schema.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <random>

#include "platform/database.h"
#include "tests/support/fakes.h"

using namespace platform;
using testing_support::TestEnv;

namespace {

// The error number f raises; 0 when it raises none.
int errorOf(const std::function<void()>& f, QString* description = nullptr) {
    // RuntimeError is the one type caught, so another kind of exception reaches the test framework
    // and fails the test. The description is left untouched when nothing is raised.
    try {
        f();
    } catch (const RuntimeError& e) {
        if (description) *description = e.description();
        return e.number();
    }
    return 0;
}

// Needs at least one row, because moveFirst() raises NoCurrentRecord on an empty recordset. It
// starts from the first record wherever the recordset stood and leaves it at the end.
int records(Recordset& rs) {
    int n = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) ++n;
    return n;
}

// Text for failure messages. For a date it also tells which halves are present: a date without a
// time ends in " d -", a time without a date in " - t".
std::string show(const Variant& v) {
    // Indexed by the number of the kind, so the names must stay in the order of Variant::Kind.
    static const char* kinds[] = {"Null", "Bool", "Long", "Double", "Text", "Date"};
    std::string s = kinds[int(v.kind())];
    if (!v.isNull())
        s += "(" + v.text().toStdString() + (v.kind() == Variant::Kind::Date ? v.date().isValid() ? " d" : " -" : "") +
             (v.kind() == Variant::Kind::Date ? v.time().isValid() ? " t" : " -" : "") + ")";
    return s;
}

// A default QTime is invalid, and that marks the time as absent, which is not the same as
// midnight.
Variant dateOnly(int y, int m, int d) {
    return Variant::dateTime(QDate(y, m, d), QTime());
}
Variant timeOnly(int h, int m, int s) {
    return Variant::dateTime(QDate(), QTime(h, m, s));
}

// The test framework makes a new fixture object for each test, so each one starts with its own
// TestEnv and rows left by one test don't reach the next.
class DatabaseTest : public ::testing::Test {
protected:
    TestEnv env;
    // Each call makes a separate Database. Used as open()->execute(...), it is destroyed at the
    // end of that statement, so a later read goes through another connection and sees what really
    // reached the file.
    std::unique_ptr<Database> open() { return Database::open(env.dbPath()); }

    // One field of every row of a SELECT, as text ("<null>" for Null).
    QStringList column(const QString& sql, const QString& field) {
        // The Database is already destroyed when the loop starts, which works because a snapshot
        // holds its own copy of the rows. The loop starts without moveFirst(), so an empty result
        // gives an empty list, not an error.
        auto rs = open()->openRecordset(sql, RecordsetKind::Snapshot);
        QStringList out;
        for (; !rs->eof(); rs->moveNext()) {
            const Variant v = rs->field(field);
            out << (v.isNull() ? QStringLiteral("<null>") : v.text());
        }
        return out;
    }
    // A field's stored form in table order, as SQLite's quote() writes it:
    // -1, 'text', NULL.
    QStringList raw(const QString& table, const QString& field) {
        // Reading the field directly would hide its stored form, since -1 and 1 both come back as
        // True. Here quote() runs inside SQLite and hands over a text that shows the difference.
        return column(QStringLiteral("SELECT quote(%1) AS q FROM %2 ORDER BY rowid").arg(field, table), "q");
    }
    // The texts are pasted between single quotes, so they must not contain one themselves.
    void addAlarms(const QStringList& texts) {
        for (const auto& t : texts) env.sql("INSERT INTO tblchimewick (strchimewick) VALUES ('" + t + "');");
    }
    // The program's save: one connection and transaction, the Jet delete,
    // then the new rows through a table recordset.
    void save(const QStringList& texts, bool commit = true) {
        // The Database stays in a local variable because the transaction belongs to its
        // connection: the delete and the new rows must go through that same one to be kept or
        // undone together.
        auto db = open();
        db->beginTrans();
        db->execute("delete * from tblchimewick;");
        auto rs = db->openRecordset("tblchimewick", RecordsetKind::Table);
        for (const auto& t : texts) {
            rs->addNew();
            rs->setField("strchimewick", Variant(t));
            rs->update();
        }
        rs->close();
        if (commit)
            db->commitTrans();
        else
            db->rollback();
    }
};

// SQLite has no "delete *", and its own TRUE is 1, so the stored -1 shows that the Jet wording is
// translated before the engine sees it. Letter case, extra blanks, line breaks and a closing
// semicolon must not matter.
TEST_F(DatabaseTest, JetStatementsRunAsTheProgramWritesThem) {
    const struct {
        const char* sql;
        const char* stored;
        bool flag;
    } flags[] = {
        {"UPDATE tblprogramsetting set booSound = False", "0", false},
        {"UPDATE tblprogramsetting set booSound = True", "-1", true},
        {"update tblprogramsetting set booSound = false;", "0", false},
        {"UPDATE tblprogramsetting SET booSound = TRUE ;  ", "-1", true},
        {"UPDATE tblprogramsetting SET booSound = NOT True", "0", false},
    };
    // All rows act on the same record, and the expected values alternate between 0 and -1, so a
    // statement that did nothing would leave the previous value and fail. The schema's default is
    // -1, so the first row has to change something too.
    for (const auto& c : flags) {
        SCOPED_TRACE(c.sql);
        open()->execute(c.sql);
        EXPECT_EQ(raw("tblprogramsetting", "booSound"), QStringList{c.stored});
        auto rs = open()->openRecordset("tblprogramsetting", RecordsetKind::Snapshot);
        // The same flag is read back through a recordset, where 0 and -1 must appear as False and
        // True.
        EXPECT_TRUE(rs->field("booSound") == Variant(c.flag)) << show(rs->field("booSound"));
    }
    // True and False inside quotes are texts, not keywords.
    open()->execute("UPDATE tblprogramsetting SET strprogramname = 'True or False -- [x]'");
    EXPECT_EQ(raw("tblprogramsetting", "strprogramname"), QStringList{"'True or False -- [x]'"});

    const struct {
        const char* sql;
        QStringList left;
    } deletes[] = {
        {"delete * from tblchimewick;", {}},
        {"DELETE * FROM tblchimewick", {}},
        {"Delete   *\n from tblchimewick WHERE strchimewick = 'b';", {"a", "c"}},
        {"DELETE FROM tblchimewick WHERE strchimewick <> 'c'", {"c"}},
    };
    for (const auto& c : deletes) {
        SCOPED_TRACE(c.sql);
        // The table is emptied and refilled for each case, because the WHERE cases leave rows
        // behind.
        env.sql("DELETE FROM tblchimewick;");
        addAlarms({"a", "b", "c"});
        open()->execute(c.sql);
        EXPECT_EQ(column("SELECT strchimewick FROM tblchimewick ORDER BY rowid", "strchimewick"), c.left);
    }
}

// A text is refused as a whole: with two updates joined by a semicolon not even the first one
// runs. Stray semicolons and blanks after one statement are accepted, but a text made of nothing
// else is an invalid statement. For one question mark, no value and two values give different
// errors.
TEST_F(DatabaseTest, ExecuteTakesOneStatementAndReportsEngineErrors) {
    const struct {
        const char* sql;
        std::vector<Variant> params;
        int number;
        const char* described;
    } cases[] = {
        {"UPDATE tblprogramsetting SET intColorPick = 1; UPDATE tblprogramsetting SET intColorPick = 2",
         {},
         dberr::CharactersAfterEnd,
         "after end"},
        {"UPDATE tblprogramsetting SET intColorPick = 1;; \n", {}, 0, ""},
        {"UPDATE nosuchtable SET x = 1", {}, dberr::TableNotFound, "'nosuchtable'"},
        {"delete * from tblnothing;", {}, dberr::TableNotFound, "'tblnothing'"},
        {"UPDATE tblprogramsetting SET nosuchfield = 1", {}, dberr::Engine, "no such column: nosuchfield"},
        {"UPDTE tblprogramsetting SET intColorPick = 1", {}, dberr::SyntaxError, "syntax error"},
        {"  ;  ", {}, dberr::InvalidStatement, "Invalid SQL statement"},
        {"SELECT * FROM tblprogramsetting", {}, dberr::SelectExecuted, "select"},
        {"UPDATE tblprogramsetting SET intColorPick = ?", {}, dberr::TooFewParameters, "Expected 1."},
        {"UPDATE tblprogramsetting SET intColorPick = ?", {Variant(1), Variant(2)}, dberr::InvalidArgument, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        QString description;
        EXPECT_EQ(errorOf([&] { open()->execute(c.sql, c.params); }, &description), c.number);
        // The accepted row has an empty described text, which any description contains, so this
        // line needs no special case for it.
        EXPECT_TRUE(description.contains(c.described, Qt::CaseInsensitive)) << description.toStdString();
        // Nothing ran when the text was refused: intColorPick stays 0 until
        // the one good statement sets it to 1.
        EXPECT_EQ(raw("tblprogramsetting", "intColorPick"), QStringList{c.number ? "0" : "1"});
        // Back to 0, so that in the next row a 0 proves nothing ran and a 1 proves the statement
        // did.
        env.sql("UPDATE tblprogramsetting SET intColorPick = 0;");
    }
}

TEST_F(DatabaseTest, UpdateWithoutWhereChangesEveryRowAndNothingOnAnEmptyTable) {
    // Two statements fit in one call here because env.sql() takes several, which
    // Database::execute() refuses.
    env.sql(
        "INSERT INTO tblprogramsetting (booSound) VALUES (-1); INSERT INTO tblprogramsetting (booSound) VALUES (1);");
    open()->execute("UPDATE tblprogramsetting set booSound = False");
    // Three values: the row that comes with the schema and the two added above.
    EXPECT_EQ(raw("tblprogramsetting", "booSound"), (QStringList{"0", "0", "0"}));

    auto db = open();
    // Matching no rows is a success, not an error, both for an update and for a delete.
    EXPECT_EQ(errorOf([&] { db->execute("UPDATE tblchimewick set booRepeat = True"); }), 0);
    EXPECT_EQ(errorOf([&] { db->execute("delete * from tblchimewick;"); }), 0);
    EXPECT_TRUE(db->openRecordset("tblchimewick", RecordsetKind::Snapshot)->eof());
}

// The rows are chosen so that the orders differ. Their ids were inserted as 1, 7, 4, and the names
// "Alarm Clock", "B" and "C" sort the same way, while a bare table name must give 1, 4, 7 for
// either kind of recordset.
TEST_F(DatabaseTest, SnapshotKeepsTheSelectsOrderAndATableItsRowidOrder) {
    // Inserted out of key order, names and flags in yet other orders.
    env.sql(
        "INSERT INTO tblprogramsetting (lngprogramsettingid, strprogramname, booAlarmPopupForm) VALUES (7, 'B', 0);"
        "INSERT INTO tblprogramsetting (lngprogramsettingid, strprogramname, booAlarmPopupForm) VALUES (4, 'C', -1);");
    const struct {
        const char* source;
        RecordsetKind kind;
        QStringList ids;
    } cases[] = {
        {"SELECT lngprogramsettingid FROM tblprogramsetting ORDER BY lngprogramsettingid DESC;",
         RecordsetKind::Snapshot,
         {"7", "4", "1"}},
        {"SELECT * FROM tblprogramsetting ORDER BY strprogramname", RecordsetKind::Snapshot, {"1", "7", "4"}},
        {"tblprogramsetting", RecordsetKind::Snapshot, {"1", "4", "7"}},
        {"TBLPROGRAMSETTING", RecordsetKind::Snapshot, {"1", "4", "7"}},
        {"tblprogramsetting", RecordsetKind::Table, {"1", "4", "7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        auto rs = open()->openRecordset(c.source, c.kind);
        QStringList ids;
        // The field name is spelled in another letter case than in the schema, so this also checks
        // that the lookup ignores case.
        for (; !rs->eof(); rs->moveNext()) ids << rs->field("LNGProgramSettingID").text();
        EXPECT_EQ(ids, c.ids);
        // The loop left the recordset at its end, and moveFirst() must bring it back to the first
        // record.
        rs->moveFirst();
        EXPECT_EQ(rs->field("lngprogramsettingid").text(), c.ids[0]);
    }
}

// The kind of a field comes from its declaration, not from the look of the stored value: '120'
// stays a text in a text field, and '09:30:00' becomes a time with no date.
TEST_F(DatabaseTest, FieldsReadAsTheirDeclaredKinds) {
    env.sql(
        "INSERT INTO tblchimewick (strSecondsCountDown, dtchimewickhhnn, dtchimewickmmmddyyyy, booRepeat) "
        "VALUES ('120', '09:30:00', '2012-01-05 07:08:09', 1);");
    auto rs = open()->openRecordset("SELECT * FROM tblchimewick", RecordsetKind::Snapshot);
    const struct {
        const char* field;
        Variant want;
    } cases[] = {
        {"lngchimewickid", Variant(1LL)},
        {"strSecondsCountDown", Variant("120")},
        {"strURL", Variant::null()},
        {"dtchimewickhhnn", timeOnly(9, 30, 0)},
        {"dtchimewickmmmddyyyy", Variant::dateTime(QDate(2012, 1, 5), QTime(7, 8, 9))},
        {"BOOREPEAT", Variant(true)},  // any non-zero flag is true
    };
    for (const auto& c : cases)
        EXPECT_TRUE(rs->field(c.field) == c.want) << c.field << ": " << show(rs->field(c.field));

    // Nothing was inserted into this table, so these values are those of the row that comes with
    // the schema.
    auto settings = open()->openRecordset("tblprogramsetting", RecordsetKind::Snapshot);
    EXPECT_TRUE(settings->field("intSoundAlarmTimes") == Variant(1LL));
    EXPECT_TRUE(settings->field("booMinimizeToTray") == Variant(true));
    EXPECT_TRUE(settings->field("strCustomColours02") == Variant("16777215"));
}

// Snapshots and table recordsets depend on their Database in opposite ways. A snapshot is cut
// loose once it is opened, while a table recordset keeps the connection alive and can go on
// writing through it.
TEST_F(DatabaseTest, ASnapshotIsACopyThatOutlivesItsDatabase) {
    auto rs = open()->openRecordset("SELECT strprogramname FROM tblprogramsetting", RecordsetKind::Snapshot);
    // The row is changed and then deleted after the snapshot was taken, and the old text must
    // still be readable from the copy.
    env.sql("UPDATE tblprogramsetting SET strprogramname = 'Changed'; DELETE FROM tblprogramsetting;");
    ASSERT_FALSE(rs->eof());
    EXPECT_TRUE(rs->field("strprogramname") == Variant("Alarm Clock"));

    auto db = open();
    auto rs2 = db->openRecordset("tblprogramsetting", RecordsetKind::Snapshot);
    db->close();
    // The table was emptied above, so true is the right answer for a snapshot without rows. What
    // matters is that eof() still answers after close() and doesn't raise ObjectClosed.
    EXPECT_TRUE(rs2->eof());
    // Each use of a closed Database must raise, and that includes closing it a second time.
    for (auto f :
         std::vector<std::function<void()>>{[&] { db->execute("delete * from tblchimewick;"); },
                                            [&] { db->openRecordset("tblchimewick", RecordsetKind::Snapshot); },
                                            [&] { db->beginTrans(); }, [&] { db->close(); }})
        EXPECT_EQ(errorOf(f), dberr::ObjectClosed);

    // A table recordset holds the connection: it writes after its database is gone.
    auto table = open()->openRecordset("tblchimewick", RecordsetKind::Table);
    table->addNew();
    table->setField("strchimewick", Variant("late"));
    table->update();
    table->close();
    EXPECT_EQ(raw("tblchimewick", "strchimewick"), QStringList{"'late'"});
    // An explicit close() ends the recordset for good: reading, moving, adding and a second
    // close() all raise the same error.
    for (auto f : std::vector<std::function<void()>>{[&] { table->eof(); }, [&] { table->field("strchimewick"); },
                                                     [&] { table->addNew(); }, [&] { table->moveFirst(); },
                                                     [&] { table->close(); }})
        EXPECT_EQ(errorOf(f), dberr::ObjectClosed);
}

// The first save uses keys 1 to 3. A plain SQLite rowid would start again at 1 once the table is
// empty, but here the thirteen rows of the second save must get 4 to 16.
TEST_F(DatabaseTest, SavedKeysKeepIncreasingAcrossADeleteOfAllRows) {
    save({"a", "b", "c"});
    EXPECT_EQ(column("SELECT * FROM tblchimewick ORDER BY lngchimewickid;", "lngchimewickid"),
              (QStringList{"1", "2", "3"}));
    QStringList thirteen;
    for (int i = 0; i < 13; ++i) thirteen << QString::number(i);
    save(thirteen);
    const QStringList ids = column("SELECT * FROM tblchimewick ORDER BY lngchimewickid;", "lngchimewickid");
    // Checked with ASSERT because first() and last() need a list that isn't empty.
    ASSERT_EQ(ids.size(), 13);
    EXPECT_EQ(ids.first(), "4");
    EXPECT_EQ(ids.last(), "16");
    // The texts are the numbers 0 to 12, and sorting them as text would put "10" before "2".
    // Equality with the saved list therefore shows that the keys follow the order of saving.
    EXPECT_EQ(column("SELECT * FROM tblchimewick ORDER BY lngchimewickid;", "strchimewick"), thirteen);
}

// Two cases are kept apart here: a field that is not set gets its declared default, while a field
// set to Null stores NULL even if it has a default.
TEST_F(DatabaseTest, AddNewStoresTheDefaultsAndNullRoundTrips) {
    auto rs = open()->openRecordset("tblchimewick", RecordsetKind::Table);
    EXPECT_TRUE(rs->eof());
    rs->addNew();
    rs->setField("strchimewick", Variant("y"));
    rs->update();
    // This move is needed before reading, because update() leaves the recordset where it was, at
    // its end.
    rs->moveFirst();
    EXPECT_TRUE(rs->field("booRepeat") == Variant(false));  // the field's default, unset
    EXPECT_TRUE(rs->field("strURL").isNull());
    rs->close();
    env.sql("DELETE FROM tblchimewick;");
    rs = open()->openRecordset("tblchimewick", RecordsetKind::Table);
    rs->addNew();
    rs->setField("strchimewick", Variant("x"));
    rs->setField("booRepeat", Variant(true));
    rs->setField("dtchimewickhhnn", timeOnly(9, 0, 0));
    rs->update();
    EXPECT_TRUE(rs->eof());  // the added record does not become the current one
    rs->moveFirst();
    EXPECT_TRUE(rs->field("strchimewick") == Variant("x"));

    // The record is filled first and then edited, so writing Null has to replace real values in
    // three of the fields. The other two were Null already.
    rs->edit();
    for (const char* f : {"strchimewick", "booRepeat", "dtchimewickhhnn", "dtchimewickmmmddyyyy", "strURL"})
        rs->setField(f, Variant::null());
    rs->update();
    rs->close();
    // Both views are checked: raw() shows that NULL itself was stored, not an empty text or 0, and
    // column() that it reads back as Null.
    for (const char* f : {"strchimewick", "booRepeat", "dtchimewickhhnn", "dtchimewickmmmddyyyy", "strURL"}) {
        EXPECT_EQ(raw("tblchimewick", f), QStringList{"NULL"}) << f;
        EXPECT_EQ(column("tblchimewick", f), QStringList{"<null>"}) << f;
    }

    auto settings = open()->openRecordset("tblprogramsetting", RecordsetKind::Table);
    // An update() straight after addNew() is allowed and stores a record made of defaults alone,
    // so it equals the row that comes with the schema.
    settings->addNew();
    settings->update();
    settings->close();
    EXPECT_EQ(column("tblprogramsetting", "strprogramname"), (QStringList{"Alarm Clock", "Alarm Clock"}));
    EXPECT_EQ(raw("tblprogramsetting", "booSound"), (QStringList{"-1", "-1"}));
}

// Unlike the forgiving conversions, a value that doesn't fit its field raises an error and isn't
// turned into 0. A flag is stored as -1 or 0, so 5 becomes -1. A whole number must fit 16 bits
// after rounding: 2.5 gives 2, and 32768 overflows. Dates are stored year first, and an absent
// date or time is left out of the text.
TEST_F(DatabaseTest, SetFieldConvertsByTheDeclaredType) {
    const QString longest(255, QLatin1Char('x'));
    const struct {
        const char* table;
        const char* field;
        Variant in;
        int error;
        Variant out;
        QString stored;
    } cases[] = {
        {"tblchimewick", "booRepeat", Variant(true), 0, Variant(true), "-1"},
        {"tblchimewick", "booRepeat", Variant(5), 0, Variant(true), "-1"},
        {"tblchimewick", "booRepeat", Variant(0), 0, Variant(false), "0"},
        {"tblchimewick", "booRepeat", Variant("abc"), err::TypeMismatch, {}, ""},
        {"tblchimewick", "dtchimewickmmmddyyyy", Variant("Jan 05, 2012"), 0, dateOnly(2012, 1, 5), "'2012-01-05'"},
        {"tblchimewick", "dtchimewickmmmddyyyy", Variant("2012-01-05"), 0, dateOnly(2012, 1, 5), "'2012-01-05'"},
        {"tblchimewick", "dtchimewickhhnn", Variant("09:00"), 0, timeOnly(9, 0, 0), "'09:00:00'"},
        {"tblchimewick", "dtchimewickhhnn", Variant("Jan 05, 2012 09:00:00"), 0,
         Variant::dateTime(QDate(2012, 1, 5), QTime(9, 0)), "'2012-01-05 09:00:00'"},
        {"tblchimewick", "dtchimewickhhnn", timeOnly(23, 59, 58), 0, timeOnly(23, 59, 58), "'23:59:58'"},
        {"tblchimewick", "dtchimewickmmmddyyyy", dateOnly(2012, 2, 29), 0, dateOnly(2012, 2, 29), "'2012-02-29'"},
        {"tblchimewick", "dtchimewickmmmddyyyy", Variant("not a date"), err::TypeMismatch, {}, ""},
        {"tblchimewick", "dtchimewickmmmddyyyy", Variant(""), err::TypeMismatch, {}, ""},
        {"tblchimewick", "dtchimewickmmmddyyyy", Variant(42), err::TypeMismatch, {}, ""},
        {"tblchimewick", "strRepeatTheTimeDDHHMM", Variant("12345678"), 0, Variant("12345678"), "'12345678'"},
        // Declared lengths bind typing only: what another program stored is written back whole.
        {"tblchimewick", "strRepeatTheTimeDDHHMM", Variant("123456789"), 0, Variant("123456789"), "'123456789'"},
        {"tblchimewick", "strchimewick", Variant(longest), 0, Variant(longest), "'" + longest + "'"},
        {"tblchimewick", "strchimewick", Variant(longest + "y"), 0, Variant(longest + "y"), "'" + longest + "y'"},
        {"tblchimewick", "strchimewick", Variant(""), 0, Variant(""), "''"},
        {"tblchimewick", "nosuchfield", Variant(1), dberr::ItemNotFound, {}, ""},
        {"tblprogramsetting", "intSoundAlarmTimes", Variant(32767), 0, Variant(32767), "32767"},
        {"tblprogramsetting", "intSoundAlarmTimes", Variant(-32768), 0, Variant(-32768), "-32768"},
        {"tblprogramsetting", "intSoundAlarmTimes", Variant(32768), err::Overflow, {}, ""},
        {"tblprogramsetting", "intSoundAlarmTimes", Variant(-32769), err::Overflow, {}, ""},
        {"tblprogramsetting", "intSoundAlarmTimes", Variant(" 12 "), 0, Variant(12), "12"},
        {"tblprogramsetting", "intSoundAlarmTimes", Variant(2.5), 0, Variant(2), "2"},
        {"tblprogramsetting", "intSoundAlarmTimes", Variant(true), 0, Variant(-1), "-1"},
        {"tblprogramsetting", "intSoundAlarmTimes", Variant("x"), err::TypeMismatch, {}, ""},
        {"tblprogramsetting", "strVersion", Variant("1234567890"), 0, Variant("1234567890"), "'1234567890'"},
        {"tblprogramsetting", "strVersion", Variant("12345678901"), 0, Variant("12345678901"), "'12345678901'"},
    };
    for (const auto& c : cases) {
        // The field name and the value identify the row, since many rows share a field.
        SCOPED_TRACE(std::string(c.field) + " <- " + show(c.in));
        auto rs = open()->openRecordset(c.table, RecordsetKind::Table);
        rs->addNew();
        QString description;
        // The conversion happens in setField(), so a bad value is reported for its own field and
        // not later by update().
        EXPECT_EQ(errorOf([&] { rs->setField(c.field, c.in); }, &description), c.error);
        // No update() was called, so the record being added is dropped together with rs, and the
        // next case opens its own recordset.
        if (c.error) continue;
        // The waiting record can already be read, and it shows the converted value, not the one
        // passed in: 5 in a flag reads as True.
        EXPECT_TRUE(rs->field(c.field) == c.out) << "before update: " << show(rs->field(c.field));
        rs->update();
        rs->close();
        // Rows of earlier cases stay in the table, so descending rowid puts the one just added
        // first. The field is selected twice, once to be read by its declared type and once in its
        // stored form.
        const QString last =
            QStringLiteral("SELECT %1, quote(%1) AS q FROM %2 ORDER BY rowid DESC").arg(c.field, c.table);
        auto back = open()->openRecordset(last, RecordsetKind::Snapshot);
        EXPECT_TRUE(back->field(c.field) == c.out) << show(back->field(c.field));
        EXPECT_EQ(back->field("q").text(), c.stored);
    }
}

// The recordsets are picked so that one rule is broken at a time. The alarm table is empty, so
// snap and table stand at the end from the start, while settings stands on a record, so its
// refusals can't come from a missing one.
TEST_F(DatabaseTest, RecordsetMisuseRaisesTheEngineErrors) {
    auto snap = open()->openRecordset("tblchimewick", RecordsetKind::Snapshot);
    auto table = open()->openRecordset("tblchimewick", RecordsetKind::Table);
    auto settings = open()->openRecordset("tblprogramsetting", RecordsetKind::Snapshot);
    auto db = open();
    const struct {
        const char* what;
        std::function<void()> f;
        int number;
    } cases[] = {
        {"AddNew on a snapshot", [&] { snap->addNew(); }, dberr::NotUpdatable},
        {"Edit on a snapshot", [&] { settings->edit(); }, dberr::NotUpdatable},
        {"set on a snapshot", [&] { settings->setField("strVersion", Variant("2")); }, dberr::NotUpdatable},
        {"Update on a snapshot", [&] { settings->update(); }, dberr::NotUpdatable},
        {"set without AddNew", [&] { table->setField("strchimewick", Variant("x")); }, dberr::NoAddOrEdit},
        {"Update without AddNew", [&] { table->update(); }, dberr::NoAddOrEdit},
        {"field at EOF", [&] { table->field("strchimewick"); }, dberr::NoCurrentRecord},
        {"Edit at EOF", [&] { table->edit(); }, dberr::NoCurrentRecord},
        {"MoveNext at EOF", [&] { snap->moveNext(); }, dberr::NoCurrentRecord},
        {"MoveFirst when empty", [&] { snap->moveFirst(); }, dberr::NoCurrentRecord},
        {"unknown field", [&] { settings->field("strNoSuchField"); }, dberr::ItemNotFound},
        {"table kind on SQL", [&] { db->openRecordset("SELECT * FROM tblchimewick", RecordsetKind::Table); },
         dberr::InvalidOperation},
        {"snapshot of a DELETE", [&] { db->openRecordset("DELETE FROM tblprogramsetting", RecordsetKind::Snapshot); },
         dberr::InvalidOperation},
        {"unknown table", [&] { db->openRecordset("tblnothing", RecordsetKind::Table); }, dberr::TableNotFound},
        {"unknown table in SQL", [&] { db->openRecordset("SELECT * FROM tblnothing", RecordsetKind::Snapshot); },
         dberr::TableNotFound},
        {"two statements", [&] { db->openRecordset("SELECT 1; SELECT 2", RecordsetKind::Snapshot); },
         dberr::CharactersAfterEnd},
    };
    // The cases share these recordsets and run in order, so a new case must not move one or leave
    // an addNew() open, or the cases after it would meet another error.
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.f), c.number) << c.what;
    // The refused calls must leave the snapshot usable with its one record.
    EXPECT_EQ(records(*settings), 1);
    EXPECT_EQ(records(*open()->openRecordset("tblprogramsetting", RecordsetKind::Snapshot)),
              1);  // the refused DELETE did not run
}

TEST_F(DatabaseTest, EditWritesOnlyTheCurrentRecord) {
    addAlarms({"a", "b", "c"});
    auto rs = open()->openRecordset("tblchimewick", RecordsetKind::Table);
    // The recordset opens on the first record, so one step leads to "b", with a neighbour on each
    // side that must stay as it is.
    rs->moveNext();
    rs->edit();
    rs->setField("strchimewick", Variant("B"));
    rs->update();
    // After an edit, unlike after addNew(), the written record stays the current one and shows its
    // new value.
    EXPECT_TRUE(rs->field("strchimewick") == Variant("B"));
    rs->edit();
    rs->setField("strchimewick", Variant("dropped"));
    rs->moveNext();  // moving away drops the edit
    EXPECT_TRUE(rs->field("strchimewick") == Variant("c"));
    rs->close();
    EXPECT_EQ(column("tblchimewick", "strchimewick"), (QStringList{"a", "B", "c"}));

    // A record deleted behind the recordset's back cannot be written.
    auto stale = open()->openRecordset("tblchimewick", RecordsetKind::Table);
    // The edit must begin while the record still exists. The delete then takes the row away,
    // setField() still works because it changes just the waiting copy, and update() is the step
    // that finds no row to write.
    stale->edit();
    env.sql("DELETE FROM tblchimewick WHERE strchimewick = 'a';");
    stale->setField("strchimewick", Variant("A"));
    EXPECT_EQ(errorOf([&] { stale->update(); }), dberr::RecordDeleted);
    // The refused update must not bring the deleted record back as a new row.
    EXPECT_EQ(column("tblchimewick", "strchimewick"), (QStringList{"B", "c"}));
}

// SQLite left to itself would create a missing file and take an empty one for a new database. Both
// must be refused here, and whatever stood at the path has to stay unchanged.
TEST(DatabaseOpen, RefusesWhatIsNotAWritableDatabaseFile) {
    TestEnv env(false);
    const QString path = env.folder() + "/chimewick.mdb";
    QByteArray noise(4096, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 gen(7);
    for (auto& b : noise) b = char(gen());
    const struct {
        const char* what;
        std::function<void()> make;
        int number;
        QString described;
    } cases[] = {
        {"missing", [] {}, dberr::FileNotFound, "Could not find file '" + path + "'."},
        {"a folder", [&] { QDir(env.folder()).mkdir("chimewick.mdb"); }, dberr::FileNotFound, path},
        {"random bytes", [&] { env.writeFile("chimewick.mdb", noise); }, dberr::NotADatabase,
         "Unrecognized database format '" + path + "'."},
        {"empty", [&] { env.writeFile("chimewick.mdb", {}); }, dberr::NotADatabase, path},
        // No write bit for anyone counts as read-only, for root too.
        {"read-only",
         [&] {
             // The file is a valid database before its write bits are removed, which leaves the
             // permissions as the one reason to refuse it.
             env.makeDatabase(path);
             ::chmod(path.toUtf8().constData(), 0444);
         },
         dberr::CannotOpen, "read-only"},
    };
    // A path that can't be read as a file, such as a missing one or a folder, counts as empty
    // contents, so the same comparison works in all cases.
    auto contents = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two removals are needed because QFile::remove() doesn't delete a folder. The one that
        // doesn't apply just returns false, which is ignored.
        QFile::remove(path);
        QDir(env.folder()).rmdir("chimewick.mdb");
        c.make();
        // The state is recorded after make() and before open(), so the checks below measure what
        // the attempt to open did.
        const bool existed = QFileInfo::exists(path);
        const QByteArray before = contents();
        QString description;
        EXPECT_EQ(errorOf([&] { Database::open(path); }, &description), c.number);
        EXPECT_TRUE(description.contains(c.described)) << description.toStdString();
        EXPECT_EQ(QFileInfo::exists(path), existed) << "no file is made";
        EXPECT_EQ(contents(), before) << "the file is left as it was";
        ::chmod(path.toUtf8().constData(), 0644);
    }
    // A journal file beside the database would show that a refused open had begun to write.
    EXPECT_FALSE(QFile::exists(env.folder() + "/chimewick.mdb-journal"));
}

// However a transaction ends without a commit, the old rows must come back complete: by a rollback
// after a full save, by one after an error half-way, or because the Database was destroyed.
TEST_F(DatabaseTest, RollbackKeepsTheOldRowsWhole) {
    addAlarms({"old1", "old2"});
    const QStringList old{"old1", "old2"};
    // Runs the whole save, then rolls it back in place of the commit.
    save({"new1", "new2", "new3"}, false);
    EXPECT_EQ(column("tblchimewick", "strchimewick"), old);

    {  // a save that fails half-way: the caller rolls back
        auto db = open();
        db->beginTrans();
        db->execute("delete * from tblchimewick;");
        auto rs = db->openRecordset("tblchimewick", RecordsetKind::Table);
        rs->addNew();
        rs->setField("strchimewick", Variant("new"));
        rs->update();
        rs->addNew();
        // The error from setField() doesn't end the transaction. It stays open until the caller
        // rolls back, which the two NoTransaction checks below rely on.
        EXPECT_EQ(errorOf([&] { rs->setField("nosuchfield", Variant(7)); }), dberr::ItemNotFound);
        // Another connection still reads the committed rows meanwhile.
        EXPECT_EQ(column("tblchimewick", "strchimewick"), old);
        rs->close();
        db->rollback();
        // The first rollback ended the transaction, so a second one, or a commit, has nothing to
        // act on and raises an error.
        EXPECT_EQ(errorOf([&] { db->rollback(); }), dberr::NoTransaction);
        EXPECT_EQ(errorOf([&] { db->commitTrans(); }), dberr::NoTransaction);
    }
    EXPECT_EQ(column("tblchimewick", "strchimewick"), old);

    {  // destroyed in the middle of a transaction: rolled back, no lock left behind
        auto db = open();
        db->beginTrans();
        db->execute("delete * from tblchimewick;");
    }
    EXPECT_EQ(column("tblchimewick", "strchimewick"), old);

    {  // also when a table recordset opened in the transaction lives on
        // Declared outside the inner block so that it outlives the Database. A table recordset
        // holds the connection, so the rollback has to come from the end of the Database and can't
        // wait until the connection closes.
        std::unique_ptr<Recordset> rs;
        {
            auto db = open();
            db->beginTrans();
            db->execute("delete * from tblchimewick;");
            rs = db->openRecordset("tblchimewick", RecordsetKind::Table);
        }
        EXPECT_EQ(column("tblchimewick", "strchimewick"), old);
        // A write through another connection succeeds just when the abandoned transaction has left
        // no lock, while rs is still alive.
        EXPECT_EQ(errorOf([&] { open()->execute("UPDATE tblprogramsetting SET intColorPick = 2"); }), 0);
    }

    // A reader on a second connection during the transaction does not stop the commit.
    auto db = open();
    db->beginTrans();
    db->execute("delete * from tblchimewick where strchimewick = ?", {Variant("old1")});
    // The reader sees the committed rows, not the pending delete. It has copied them and dropped
    // its Database by the time commitTrans() runs.
    EXPECT_EQ(column("tblchimewick", "strchimewick"), old);
    db->commitTrans();
    EXPECT_EQ(column("tblchimewick", "strchimewick"), QStringList{"old2"});
}

// Translation must touch the statement and not the values bound to it. The texts hold what it
// could mistake for its own: keywords, a Jet delete, brackets, comment marks, question marks and
// quotes. The text "True" has to stay a text and not become -1.
TEST_F(DatabaseTest, BoundParametersStoreTextsExactly) {
    const QString texts[] = {
        "it's", "a; DROP TABLE tblchimewick; --", "\"quoted\" and 'single'",       "? and ?1",
        "True", "delete * from tblchimewick;",    "[bracket] /* not a comment */", QString::fromUtf8("Zoë ✓ 時計")};
    for (const auto& t : texts) {
        SCOPED_TRACE(t.toStdString());
        open()->execute("UPDATE tblprogramsetting SET strprogramname = ? WHERE lngprogramsettingid = ?",
                        {Variant(t), Variant(1)});
        EXPECT_EQ(column("tblprogramsetting", "strprogramname"), QStringList{t});
        // The same text also goes in through a table recordset, so both ways of writing are held
        // to the same rule.
        auto rs = open()->openRecordset("tblchimewick", RecordsetKind::Table);
        rs->addNew();
        rs->setField("strchimewick", Variant(t));
        rs->update();
        rs->close();
        // Each round adds a row, so descending rowid makes the newest text the first in the list.
        EXPECT_EQ(column("SELECT strchimewick FROM tblchimewick ORDER BY rowid DESC", "strchimewick").value(0), t);
    }
    // One row for each text also shows that the DROP TABLE text was stored and not run.
    EXPECT_EQ(records(*open()->openRecordset("tblchimewick", RecordsetKind::Snapshot)), int(std::size(texts)));

    // Every kind of value goes in as a parameter.
    addAlarms({"kinds"});
    // Bound values take the same stored forms as those written by setField(): True as -1, a time
    // without a date as '09:30:00' and Null as NULL.
    open()->execute(
        "UPDATE tblchimewick SET booRepeat = ?, dtchimewickhhnn = ?, strURL = ?, strSecondsCountDown = ? "
        "WHERE strchimewick = 'kinds'",
        {Variant(true), timeOnly(9, 30, 0), Variant::null(), Variant(2.5)});
    // The quoted columns get short names, because field() finds a column by the name the SELECT
    // gives it.
    auto rs = open()->openRecordset(
        "SELECT quote(booRepeat) AS a, quote(dtchimewickhhnn) AS b, quote(strURL) AS c, strSecondsCountDown "
        "FROM tblchimewick WHERE strchimewick = 'kinds'",
        RecordsetKind::Snapshot);
    EXPECT_EQ(rs->field("a").text(), "-1");
    EXPECT_EQ(rs->field("b").text(), "'09:30:00'");
    EXPECT_EQ(rs->field("c").text(), "NULL");
    // A number bound to a text field comes back as the text "2.5", since the declared type of the
    // field decides the kind.
    EXPECT_TRUE(rs->field("strSecondsCountDown") == Variant("2.5"));
}

}  // namespace
