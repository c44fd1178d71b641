// examdb: makes and checks the exam database files.

#include "data/schema.h"
#include "dbwriter.h"

#include <QCoreApplication>
#include <QTextStream>
#include <optional>

namespace {
QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

int usage()
{
    err() << "usage:\n"
             "  examdb create FILE --edition full|demo [--questions N] [--seed S]\n"
             "  examdb check FILE --edition full|demo\n";
    err().flush();
    return 2;
}

std::optional<schema::Edition> editionArg(const QString &v)
{
    if (v == QLatin1String("full"))
        return schema::Edition::Full;
    if (v == QLatin1String("demo"))
        return schema::Edition::Demo;
    return std::nullopt;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return usage();
    const QString command = args.takeFirst();
    const QString file = args.takeFirst();
    std::optional<schema::Edition> edition;
    qint64 questions = -1;
    quint32 seed = 1;
    while (!args.isEmpty()) {
        const QString opt = args.takeFirst();
        if (args.isEmpty())
            return usage();
        const QString value = args.takeFirst();
        bool ok = true;
        if (opt == QLatin1String("--edition"))
            edition = editionArg(value), ok = edition.has_value();
        else if (opt == QLatin1String("--questions"))
            questions = value.toLongLong(&ok), ok = ok && questions > 0 && questions <= 10'000'000;
        else if (opt == QLatin1String("--seed"))
            seed = value.toUInt(&ok);
        else
            ok = false;
        if (!ok) {
            err() << "examdb: bad option " << opt << " " << value << "\n";
            return usage();
        }
    }
    if (!edition)
        return usage();

    if (command == QLatin1String("create")) {
        if (questions < 0)
            questions = schema::questionCount(*edition);
        try {
            examdb::createGenerated(file, *edition, questions, seed);
        } catch (const std::exception &e) {
            err() << "examdb: " << e.what() << "\n";
            return 1;
        }
        out() << file << ": created with " << questions << " questions per exam\n";
        return 0;
    }
    if (command == QLatin1String("check")) {
        const QStringList problems = schema::check(file, *edition);
        for (const QString &p : problems)
            err() << file << ": " << p << "\n";
        if (!problems.isEmpty())
            return 1;
        out() << file << ": ok\n";
        return 0;
    }
    return usage();
}
