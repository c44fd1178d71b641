// A review window on a bank of a million questions: opening, stepping Next
// and Previous, and End, without reading the whole table. Raw SQLite reading
// the same rows is the baseline.

#include "benchsupport.h"

#include "app/programstate.h"
#include "app/windows.h"
#include "editions/profiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <sqlite3.h>

namespace {
struct RawRows
{
    sqlite3 *db = nullptr;
    qint64 rowid = 0;
    explicit RawRows(const QString &f) { sqlite3_open_v2(f.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr); }
    ~RawRows() { sqlite3_close(db); }
    void read(const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, rowid);
        if (sqlite3_step(st) == SQLITE_ROW) {
            rowid = sqlite3_column_int64(st, 0);
            for (int i = 1; i < sqlite3_column_count(st); ++i)
                (void)sqlite3_column_text(st, i);
        }
        sqlite3_finalize(st);
    }
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installEdition(fullEdition());
    const qint64 size = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const QString file = bench::largeBank(size, true);
    const QString work = QDir::tempPath() + QStringLiteral("/prepwise-bench-review-%1").arg(size);
    QDir().mkpath(work);
    QFile::remove(work + "/w2kp09.mdb");
    QFile::copy(file, work + "/w2kp09.mdb");
    QDir::setCurrent(work);
    std::printf("review window on a bank of %lld questions\n", static_cast<long long>(size));

    windows().form1.show();
    const long before = bench::residentKb();
    state().gExamNo = 11;
    QElapsedTimer t;
    t.start();
    ManagedWindow *w = windows().review[0].show();
    w->repaint();
    QApplication::processEvents();
    const double open = t.nsecsElapsed() / 1000.0;
    RawRows raw(work + "/w2kp09.mdb");
    bench::report(QStringLiteral("open (target 50 ms)"), open, bench::medianMicros(5, [&] {
                      RawRows r(work + "/w2kp09.mdb");
                      r.read("SELECT rowid, * FROM IIS_Exam11 ORDER BY rowid LIMIT 1");
                  }));
    auto *next = w->findChild<QAbstractButton *>(QStringLiteral("CmdNextQ"));
    auto *previous = w->findChild<QAbstractButton *>(QStringLiteral("cmdPrevQ"));
    auto *end = w->findChild<QAbstractButton *>(QStringLiteral("cmdEnd"));
    auto step = [&](QAbstractButton *b) {
        b->click();
        w->repaint();
    };
    bench::report(QStringLiteral("Next (target 5 ms)"), bench::medianMicros(101, [&] { step(next); }),
                  bench::medianMicros(101, [&] { raw.read("SELECT rowid, * FROM IIS_Exam11 WHERE rowid > ?1 ORDER BY rowid LIMIT 1"); }));
    bench::report(QStringLiteral("Previous (target 5 ms)"), bench::medianMicros(101, [&] { step(previous); }),
                  bench::medianMicros(101, [&] { raw.read("SELECT rowid, * FROM IIS_Exam11 WHERE rowid < ?1 ORDER BY rowid DESC LIMIT 1"); }));
    t.restart();
    end->click();
    QApplication::processEvents();
    bench::report(QStringLiteral("End back to the main window"), t.nsecsElapsed() / 1000.0,
                  bench::medianMicros(5, [&] { raw.read("SELECT rowid, * FROM IIS_Exam11 ORDER BY rowid LIMIT 1"); }));
    std::printf("process grew by %.1f MB (target: under 50 MB)\n", (bench::residentKb() - before) / 1024.0);
    std::fflush(stdout);
    std::_Exit(0);
}
