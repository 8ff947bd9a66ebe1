// Wall-clock cost of the row store on a real database file: one save (one
// transaction: the delete of all rows and 13 records added through a table
// recordset with every tblchimewick field) and one reload (a snapshot of all
// rows, every field read). The pair should stay under 50 ms.

#include <benchmark/benchmark.h>

#include "platform/database.h"
#include "tests/support/fakes.h"

using namespace platform;

namespace {

// The reload reads these nine fields from every row. The save sets eight of them and leaves
// lngchimewickid alone, so a field added to one side should be added to the other.
const char* const kFields[] = {
    "lngchimewickid", "strSecondsCountDown",  "strWAVEFileNamePath",    "strURL",   "dtchimewickhhnn",
    "strchimewick",   "dtchimewickmmmddyyyy", "strRepeatTheTimeDDHHMM", "booRepeat"};

// The delete and the 13 additions share one transaction, and because the delete comes first,
// repeated calls leave 13 rows instead of a growing table. Opening the database is part of the
// measured cost.
void save(const QString& path) {
    auto db = Database::open(path);
    db->beginTrans();
    db->execute(QStringLiteral("delete * from tblchimewick;"));
    auto rs = db->openRecordset(QStringLiteral("tblchimewick"), RecordsetKind::Table);
    for (int i = 0; i < 13; ++i) {
        rs->addNew();
        // Rows 0, 3, 6, 9 and 12 get no date and have booRepeat set below; the other eight are
        // dated, row 1 with "Jan 02, 2013".
        if (i % 3)
            rs->setField("dtchimewickmmmddyyyy",
                         Variant(QStringLiteral("Jan %1, 2013").arg(i + 1, 2, 10, QLatin1Char('0'))));
        // Row 0 gives "6:00" and row 12 gives "18:48", so every generated time is a valid one.
        rs->setField("dtchimewickhhnn",
                     Variant(QStringLiteral("%1:%2").arg(i + 6).arg(i * 4, 2, 10, QLatin1Char('0'))));
        rs->setField("strchimewick", Variant(QString(50, QChar('a' + i))));
        rs->setField("booRepeat", Variant(i % 3 == 0));
        rs->setField("strURL", Variant(QString(220, QLatin1Char('u'))));
        // The 8-character folder plus 212 letters makes 220 characters, the same length as the
        // URL.
        rs->setField("strWAVEFileNamePath", Variant(QStringLiteral("/sounds/") + QString(212, QLatin1Char('w'))));
        rs->setField("strSecondsCountDown", Variant(QStringLiteral("3600")));
        rs->setField("strRepeatTheTimeDDHHMM", Variant(QStringLiteral("00:01:00")));
        rs->update();
    }
    rs->close();
    db->commitTrans();
}

int reload(const QString& path) {
    auto rs = Database::open(path)->openRecordset(QStringLiteral("SELECT * FROM tblchimewick ORDER BY lngchimewickid;"),
                                                  RecordsetKind::Snapshot);
    int rows = 0;
    // DoNotOptimize keeps the compiler from dropping reads whose values are otherwise unused.
    for (; !rs->eof(); rs->moveNext(), ++rows)
        for (const char* f : kFields) benchmark::DoNotOptimize(rs->field(QString::fromLatin1(f)));
    rs->close();
    return rows;
}

void BM_SaveAndReload(benchmark::State& state) {
    testing_support::TestEnv env;
    const QString path = env.dbPath();
    for (auto _ : state) {
        save(path);
        if (reload(path) != 13) {
            // SkipWithError does not leave the loop by itself, so the break has to follow it.
            state.SkipWithError("the reload did not find the 13 saved rows");
            break;
        }
    }
    state.SetLabel("target: under 50 ms");
}
// Real time includes waiting for the disk, which CPU time would leave out.
BENCHMARK(BM_SaveAndReload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Save(benchmark::State& state) {
    testing_support::TestEnv env;
    const QString path = env.dbPath();
    for (auto _ : state) save(path);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Reload(benchmark::State& state) {
    testing_support::TestEnv env;
    const QString path = env.dbPath();
    // Filling the table before the loop gives each reload 13 rows to read without timing the save.
    save(path);
    for (auto _ : state) benchmark::DoNotOptimize(reload(path));
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
