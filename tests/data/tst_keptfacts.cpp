// What a connection keeps between uses of the file: facts about its content,
// forgotten whenever that content may have changed, and the connection
// itself, shared only while the path still names the file it opened.

#include "data/examdatabase.h"
#include "testsupport.h"

#include <QFile>
#include <QTest>

class TestKeptFacts : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { resetProgram(); }

    void factOutlivesOnlyHarmlessChanges_data();
    void factOutlivesOnlyHarmlessChanges();
    void replacedFileIsOpenedAnewUnlessPinned_data();
    void replacedFileIsOpenedAnewUnlessPinned();
};

void TestKeptFacts::factOutlivesOnlyHarmlessChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("kept");
    QTest::newRow("nothing") << "none" << true;
    QTest::newRow("reads") << "read" << true;
    QTest::newRow("a write declared harmless") << "keeping write" << true;
    QTest::newRow("another write through the same connection") << "own write" << false;
    QTest::newRow("another program writes") << "other write" << false;
    QTest::newRow("another program adds a field") << "other schema" << false;
    QTest::newRow("the same connection adds a table") << "own schema" << false;
}

void TestKeptFacts::factOutlivesOnlyHarmlessChanges()
{
    QFETCH(QString, change);
    QFETCH(bool, kept);
    WorkFolder wf(schema::Edition::Full, 5);
    const QString file = wf.databaseFile();
    ExamDatabase db = ExamDatabase::open(file);
    db.setKnown(QStringLiteral("fact"), 42);
    QCOMPARE(db.known(QStringLiteral("fact")).toInt(), 42);

    if (change == QLatin1String("read")) {
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM IIS_Exam1")).toInt(), 5);
    } else if (change == QLatin1String("keeping write")) {
        const ExamDatabase::KeepsKnown keeps(db);
        db.exec(QStringLiteral("UPDATE IIS_Exam1 SET correctanswer1 = 1 WHERE ID = 2"));
    } else if (change == QLatin1String("own write")) {
        // A handle opened elsewhere in the program shares the connection.
        ExamDatabase other = ExamDatabase::open(file);
        other.exec(QStringLiteral("UPDATE IIS_Exam11 SET answer1 = 'changed' WHERE ID = 2"));
    } else if (change == QLatin1String("other write")) {
        sqlExec(file, QStringLiteral("UPDATE IIS_Exam11 SET answer1 = 'changed' WHERE ID = 2"));
    } else if (change == QLatin1String("other schema")) {
        sqlExec(file, QStringLiteral("ALTER TABLE IIS_Exam11 ADD COLUMN note TEXT"));
    } else if (change == QLatin1String("own schema")) {
        db.exec(QStringLiteral("CREATE TABLE notes (x)"));
    }
    QCOMPARE(db.known(QStringLiteral("fact")).isValid(), kept);
}

void TestKeptFacts::replacedFileIsOpenedAnewUnlessPinned_data()
{
    QTest::addColumn<bool>("pinned");
    QTest::newRow("kept between attempts") << false;
    QTest::newRow("held by a running attempt") << true;
}

void TestKeptFacts::replacedFileIsOpenedAnewUnlessPinned()
{
    QFETCH(bool, pinned);
    WorkFolder wf(schema::Edition::Full, 5);
    const QString file = wf.databaseFile();
    ExamDatabase db = ExamDatabase::open(file);
    db.keep();
    db.setPinned(pinned);
    db.setKnown(QStringLiteral("fact"), 1);
    db = ExamDatabase(); // only the kept connection is left

    const QString copy = wf.path() + QStringLiteral("/copy.mdb");
    QVERIFY(QFile::copy(file, copy));
    sqlExec(copy, QStringLiteral("DELETE FROM IIS_Exam1 WHERE ID > 2"));
    QVERIFY(QFile::remove(file));
    QVERIFY(QFile::rename(copy, file));

    ExamDatabase again = ExamDatabase::open(file);
    QCOMPARE(again.readsFileOnDisk(), !pinned);
    QCOMPARE(again.scalar(QStringLiteral("SELECT count(*) FROM IIS_Exam1")).toInt(), pinned ? 5 : 2);
    QCOMPARE(again.known(QStringLiteral("fact")).isValid(), pinned);
}

QTEST_GUILESS_MAIN(TestKeptFacts)
#include "tst_keptfacts.moc"
