// How a cursor on a bank of a million questions behaves: opening it, moving
// and counting must not read the whole table. Raw SQLite doing the same reads
// is the baseline.

#include "benchsupport.h"

#include "data/boundcursor.h"

#include <QCoreApplication>
#include <cstdio>
#include <sqlite3.h>

namespace {
// The same reads on plain SQLite: a prepared statement per move.
struct RawCursor
{
    sqlite3 *db = nullptr;
    sqlite3_int64 rowid = 0;
    explicit RawCursor(const QString &file) { sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr); }
    ~RawCursor() { sqlite3_close(db); }
    void fetch(const char *sql, bool bind)
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (bind)
            sqlite3_bind_int64(st, 1, rowid);
        if (sqlite3_step(st) == SQLITE_ROW) {
            rowid = sqlite3_column_int64(st, 0);
            for (int i = 1; i < sqlite3_column_count(st); ++i)
                (void)sqlite3_column_text(st, i);
        }
        sqlite3_finalize(st);
    }
    void first() { fetch("SELECT rowid, * FROM IIS_Exam11 ORDER BY rowid LIMIT 1", false); }
    void last() { fetch("SELECT rowid, * FROM IIS_Exam11 ORDER BY rowid DESC LIMIT 1", false); }
    void next() { fetch("SELECT rowid, * FROM IIS_Exam11 WHERE rowid > ?1 ORDER BY rowid LIMIT 1", true); }
    void previous() { fetch("SELECT rowid, * FROM IIS_Exam11 WHERE rowid < ?1 ORDER BY rowid DESC LIMIT 1", true); }
    qint64 count()
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM IIS_Exam11", -1, &st, nullptr);
        sqlite3_step(st);
        const qint64 n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return n;
    }
};
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 questions = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const QString file = bench::largeBank(questions);
    std::printf("cursor on a bank of %lld questions (%s)\n", static_cast<long long>(questions), qPrintable(file));

    const long rssBefore = bench::residentKb();
    BoundCursor cursor;
    const double open = bench::medianMicros(5, [&] { cursor.open(file, QStringLiteral("IIS_Exam11"), BoundCursor::Kind::Snapshot); });
    RawCursor raw(file);
    const double rawOpen = bench::medianMicros(5, [&] {
        RawCursor r(file);
        r.first();
    });
    bench::report("open on the first row", open, rawOpen);

    bench::report("move last", bench::medianMicros(21, [&] { cursor.moveLast(); }), bench::medianMicros(21, [&] { raw.last(); }));
    bench::report("move first", bench::medianMicros(21, [&] { cursor.moveFirst(); }), bench::medianMicros(21, [&] { raw.first(); }));
    cursor.moveFirst();
    raw.first();
    bench::report("move next", bench::medianMicros(201, [&] { cursor.moveNext(); }), bench::medianMicros(201, [&] { raw.next(); }));
    bench::report("move previous", bench::medianMicros(201, [&] { cursor.movePrevious(); }), bench::medianMicros(201, [&] { raw.previous(); }));
    bench::report("open, then record count", bench::medianMicros(5, [&] {
                      BoundCursor c;
                      c.open(file, QStringLiteral("IIS_Exam11"), BoundCursor::Kind::Snapshot);
                      (void)c.recordCount();
                  }),
                  bench::medianMicros(5, [&] {
                      RawCursor r(file);
                      r.first();
                      (void)r.count();
                  }));
    const long grown = bench::residentKb() - rssBefore;
    std::printf("process grew by %.1f MB (target: under 50 MB)\n", grown / 1024.0);
    return 0;
}
