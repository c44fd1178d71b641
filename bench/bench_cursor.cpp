// How a cursor on a bank of a million questions behaves: opening it, moving
// and counting must not read the whole table. Raw SQLite doing the same reads
// is the baseline.

#include "benchsupport.h"

#include "data/boundcursor.h"

#include <QCoreApplication>
#include <cstdio>


int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 questions = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const QString file = bench::largeBank(questions);
    std::printf("cursor on a bank of %lld questions (%s)\n", static_cast<long long>(questions), qPrintable(file));

    const long rssBefore = bench::residentKb();
    BoundCursor cursor;
    const double open = bench::medianMicros(5, [&] { cursor.open(file, QStringLiteral("IIS_Exam11"), BoundCursor::Kind::Snapshot); });
    bench::RawCursor raw(file);
    const double rawOpen = bench::medianMicros(5, [&] {
        bench::RawCursor r(file);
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
                      bench::RawCursor r(file);
                      r.first();
                      (void)r.count();
                  }));
    const long grown = bench::residentKb() - rssBefore;
    std::printf("process grew by %.1f MB (target: under 50 MB)\n", grown / 1024.0);
    return 0;
}
