#include "benchsupport.h"

#include "dbwriter.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>

namespace bench {

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

double medianMicros(int runs, const std::function<void()> &work)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        t.push_back(timer.nsecsElapsed() / 1000.0);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

QString largeBank(qint64 questions, bool fullEdition)
{
    QString dir = qEnvironmentVariable("PREPWISE_BENCH_DIR", QStringLiteral("/tmp/prepwise-bench"));
    QDir().mkpath(dir);
    const QString file = QStringLiteral("%1/%2-%3.mdb").arg(dir, fullEdition ? QStringLiteral("full") : QStringLiteral("demo")).arg(questions);
    if (!QFile::exists(file)) {
        std::fprintf(stderr, "making a bank of %lld questions in %s ...\n", static_cast<long long>(questions), qPrintable(file));
        // Only exam 1 is large; the others keep an exam's worth of questions.
        examdb::createGenerated(file, fullEdition ? schema::Edition::Full : schema::Edition::Demo, questions, 1, 58);
    }
    return file;
}

void report(const QString &what, double prepwise, double baseline)
{
    std::printf("%-44s %10.1f us   raw/bare %10.1f us   ratio %6.2f\n", qPrintable(what), prepwise, baseline,
                baseline > 0 ? prepwise / baseline : 0.0);
    std::fflush(stdout);
}

} // namespace bench
