// The attempt journal and the history, without any window: the tables a
// file gets, what a journal holds after its writes, every kind of journal
// that must not be resumed, and what the history records of an attempt.

#include "data/examdatabase.h"
#include "data/history.h"
#include "data/journal.h"
#include "dbwriter.h"
#include "testsupport.h"

#include <QProcess>
#include <QTest>

namespace {

const QStringList kNewTables{"attempt_journal", "attempt_journal_questions", "attempt_history", "attempt_history_questions"};

void dropNewTables(const QString &db)
{
    for (const QString &t : kNewTables)
        sqlExec(db, QStringLiteral("DROP TABLE %1").arg(t));
}

int newTablesIn(const QString &db)
{
    return sqlValue(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                        "('attempt_journal', 'attempt_journal_questions', 'attempt_history', 'attempt_history_questions')")
        .toInt();
}

JournalRules fullRules() { return {QStringLiteral("full"), {1, 2, 3}, 58, 4500}; }

// A journal of exam 2 on questions 1..58 in reverse order, on question 3.
JournalEntry sampleEntry()
{
    JournalEntry e;
    e.edition = QStringLiteral("full");
    e.examNo = 2;
    e.candidate = QStringLiteral("Ann <b>O'Neil</b>");
    for (qint64 id = 58; id >= 1; --id)
        e.drawn << id;
    e.position = 3;
    e.questionId = 56;
    e.secondsLeft = 4321;
    e.paused = false;
    e.started = QDateTime(QDate(2026, 12, 1), QTime(9, 30, 0), Qt::UTC);
    return e;
}

qint64 storedTicks(const QString &db, const QString &table)
{
    return sqlValue(db, QStringLiteral("SELECT count(*) FROM %1 WHERE correctanswer1 OR correctanswer2 OR correctanswer3 OR correctanswer4").arg(table))
        .toLongLong();
}

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT

private slots:
    void newFilesHaveTheTablesOldFilesGetThem();
    void examdbCheckAcceptsFilesWithOrWithout_data();
    void examdbCheckAcceptsFilesWithOrWithout();
    void journalHoldsWhatItWasLastToldInOrder();
    void aNewAttemptAbandonsTheRunningOne();
    void journalsThatMustNotBeResumed_data();
    void journalsThatMustNotBeResumed();
    void abandonClearsOnlyItsExamsTicks();
    void restoreDrawLaysOutTheSameOrder();
    void historyRecordsDrawTicksAndRightness_data();
    void historyRecordsDrawTicksAndRightness();
    void historyListsNewestFirstAndFilters();
    void historyOfAnOldFileIsEmptyAndWritesNothing();
};

void TestJournal::newFilesHaveTheTablesOldFilesGetThem()
{
    WorkFolder wf(schema::Edition::Full);
    const QString f = wf.databaseFile();
    QCOMPARE(newTablesIn(f), 4);

    dropNewTables(f);
    QCOMPARE(newTablesIn(f), 0);
    ExamDatabase db = ExamDatabase::open(f);
    const int before = sqlValue(f, "PRAGMA schema_version").toInt();
    journal::ensureTables(db);
    QCOMPARE(newTablesIn(f), 4);
    // A file that has them all is left as it is.
    const int after = sqlValue(f, "PRAGMA schema_version").toInt();
    QVERIFY(after > before);
    journal::ensureTables(db);
    QCOMPARE(sqlValue(f, "PRAGMA schema_version").toInt(), after);
}

void TestJournal::examdbCheckAcceptsFilesWithOrWithout_data()
{
    QTest::addColumn<bool>("withTables");
    QTest::newRow("with the journal and history") << true;
    QTest::newRow("an older file without them") << false;
}

void TestJournal::examdbCheckAcceptsFilesWithOrWithout()
{
    QFETCH(bool, withTables);
    QTemporaryDir dir;
    const QString f = dir.filePath("w2kp09.mdb");
    QProcess p;
    p.start(QStringLiteral(EXAMDB_PATH), {"create", f, "--edition", "full"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    if (!withTables)
        dropNewTables(f);
    p.start(QStringLiteral(EXAMDB_PATH), {"check", f, "--edition", "full"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), f + ": ok");
}

void TestJournal::journalHoldsWhatItWasLastToldInOrder()
{
    WorkFolder wf(schema::Edition::Full);
    const QString f = wf.databaseFile();
    dropNewTables(f); // the first attempt on an old file makes the tables
    ExamDatabase db = ExamDatabase::open(f);
    const qint64 id = journal::begin(db, sampleEntry());
    journal::write(db, id, 4, 55, 4300, false);
    journal::write(db, id, 5, 54, 4290, true);

    const InterruptedAttempt found = journal::findInterrupted(db, fullRules());
    QCOMPARE(found.kind, InterruptedAttempt::Kind::Resumable);
    QCOMPARE(found.entry.attemptId, id);
    QCOMPARE(found.entry.examNo, 2);
    QCOMPARE(found.entry.candidate, QStringLiteral("Ann <b>O'Neil</b>"));
    QCOMPARE(found.entry.position, 5);
    QCOMPARE(found.entry.questionId, 54);
    QCOMPARE(found.entry.secondsLeft, 4290);
    QCOMPARE(found.entry.paused, true);
    QCOMPARE(found.entry.started, QDateTime(QDate(2026, 12, 1), QTime(9, 30, 0), Qt::UTC));
    QCOMPARE(found.entry.drawn.size(), 58);
    QCOMPARE(found.entry.drawn.first(), 58);
    QCOMPARE(found.entry.drawn.last(), 1);

    // Finished attempts are not offered again.
    journal::finish(db, id);
    QCOMPARE(journal::findInterrupted(db, fullRules()).kind, InterruptedAttempt::Kind::None);
}

void TestJournal::aNewAttemptAbandonsTheRunningOne()
{
    WorkFolder wf(schema::Edition::Full);
    ExamDatabase db = ExamDatabase::open(wf.databaseFile());
    const qint64 first = journal::begin(db, sampleEntry());
    JournalEntry second = sampleEntry();
    second.examNo = 1;
    second.candidate = QStringLiteral("Bo");
    const qint64 next = journal::begin(db, second);
    QVERIFY(next != first);
    QCOMPARE(sqlValue(wf.databaseFile(), QStringLiteral("SELECT status FROM attempt_journal WHERE attempt_id = %1").arg(first)).toString(),
             QStringLiteral("abandoned"));
    const InterruptedAttempt found = journal::findInterrupted(db, fullRules());
    QCOMPARE(found.entry.attemptId, next);
    QCOMPARE(found.entry.candidate, QStringLiteral("Bo"));
}

void TestJournal::journalsThatMustNotBeResumed_data()
{
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("said");
    const int other = int(InterruptedAttempt::Kind::OtherEdition);
    const int missing = int(InterruptedAttempt::Kind::MissingQuestions);
    const int damaged = int(InterruptedAttempt::Kind::Damaged);
    QTest::newRow("the other edition") << "UPDATE attempt_journal SET edition = 'demo'" << other << "demo edition";
    QTest::newRow("questions gone from the bank") << "DELETE FROM IIS_Exam2 WHERE ID IN (7, 9)" << missing << "2 of its questions";
    QTest::newRow("exam the edition lacks") << "UPDATE attempt_journal SET exam_no = 4" << damaged << "exam 4";
    QTest::newRow("position past the end") << "UPDATE attempt_journal SET position = 59" << damaged << "59";
    QTest::newRow("time left more than the exam") << "UPDATE attempt_journal SET seconds_left = 4501" << damaged << "4501 seconds";
    QTest::newRow("time left not a number") << "UPDATE attempt_journal SET seconds_left = 'soon'" << damaged << "not numbers";
    QTest::newRow("start time unreadable") << "UPDATE attempt_journal SET started = 'yesterday'" << damaged << "start time";
    QTest::newRow("gap in the list") << "DELETE FROM attempt_journal_questions WHERE position = 30" << damaged << "gaps";
    QTest::newRow("question twice") << "UPDATE attempt_journal_questions SET question_id = 58 WHERE position = 40" << damaged << "twice";
    QTest::newRow("screen disagrees with list") << "UPDATE attempt_journal SET question_id = 1" << damaged << "does not match";
    QTest::newRow("journal table broken") << "ALTER TABLE attempt_journal DROP COLUMN paused" << damaged << "cannot be read";
    QTest::newRow("list table broken") << "ALTER TABLE attempt_journal_questions RENAME COLUMN question_id TO q" << damaged << "cannot be read";
}

void TestJournal::journalsThatMustNotBeResumed()
{
    QFETCH(QString, spoil);
    QFETCH(int, kind);
    QFETCH(QString, said);
    WorkFolder wf(schema::Edition::Full);
    const QString f = wf.databaseFile();
    {
        ExamDatabase db = ExamDatabase::open(f);
        journal::begin(db, sampleEntry());
    }
    sqlExec(f, spoil);
    ExamDatabase db = ExamDatabase::open(f);
    const InterruptedAttempt found = journal::findInterrupted(db, fullRules());
    QCOMPARE(int(found.kind), kind);
    QVERIFY2(found.problem.contains(said), qPrintable(found.problem));

    // Set aside, it is never offered again, and the next attempt starts.
    journal::setAside(db, found);
    QCOMPARE(journal::findInterrupted(db, fullRules()).kind, InterruptedAttempt::Kind::None);
    const qint64 next = journal::begin(db, sampleEntry());
    QCOMPARE(journal::findInterrupted(db, fullRules()).entry.attemptId, next);
    QCOMPARE(sqlValue(f, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
}

void TestJournal::abandonClearsOnlyItsExamsTicks()
{
    WorkFolder wf(schema::Edition::Full);
    const QString f = wf.databaseFile();
    ExamDatabase db = ExamDatabase::open(f);
    const qint64 id = journal::begin(db, sampleEntry());
    sqlExec(f, "UPDATE IIS_Exam2 SET correctanswer2 = 1 WHERE ID IN (3, 4, 5); UPDATE IIS_Exam1 SET correctanswer1 = 1 WHERE ID = 8");
    journal::abandon(db, id, 2);
    QCOMPARE(storedTicks(f, "IIS_Exam2"), 0);
    QCOMPARE(storedTicks(f, "IIS_Exam1"), 1);
    QCOMPARE(sqlValue(f, "SELECT status FROM attempt_journal").toString(), QStringLiteral("abandoned"));
    QCOMPARE(journal::findInterrupted(db, fullRules()).kind, InterruptedAttempt::Kind::None);
}

void TestJournal::restoreDrawLaysOutTheSameOrder()
{
    WorkFolder wf(schema::Edition::Full);
    const QString f = wf.databaseFile();
    sqlExec(f, "INSERT INTO tblrandom (sl_no, ID) VALUES (1, 17), (2, 18)");
    ExamDatabase db = ExamDatabase::open(f);
    journal::restoreDraw(db, sampleEntry());
    QCOMPARE(sqlValue(f, "SELECT count(*) FROM tblrandom").toInt(), 58);
    QCOMPARE(sqlValue(f, "SELECT group_concat(ID) FROM (SELECT ID FROM tblrandom WHERE sl_no <= 4 ORDER BY sl_no)").toString(),
             QStringLiteral("58,57,56,55"));
    QCOMPARE(sqlValue(f, "SELECT group_concat(ID) FROM (SELECT ID FROM tblrandom ORDER BY rowid LIMIT 3)").toString(),
             QStringLiteral("58,57,56"));
}

void TestJournal::historyRecordsDrawTicksAndRightness_data()
{
    // Rightness comes from the score's own list of wrong questions when the
    // score sheet hands it over, else from comparing the ticks with the key.
    QTest::addColumn<bool>("fromScore");
    QTest::addColumn<QList<qint64>>("wrongIds");
    QTest::addColumn<QList<bool>>("right");
    QTest::newRow("compared with the key") << false << QList<qint64>{} << QList<bool>{true, false, false};
    QTest::newRow("the score's list") << true << QList<qint64>{40, 7} << QList<bool>{true, false, false};
    QTest::newRow("the score's list, where it counted 40 right") << true << QList<qint64>{7} << QList<bool>{true, true, false};
}

void TestJournal::historyRecordsDrawTicksAndRightness()
{
    QFETCH(bool, fromScore);
    QFETCH(QList<qint64>, wrongIds);
    QFETCH(QList<bool>, right);
    WorkFolder wf(schema::Edition::Full, 60, 3);
    const QString f = wf.databaseFile();
    // Three drawn questions: one answered as the key says, one with a tick too
    // many, one left blank.
    sqlExec(f, "DELETE FROM tblrandom; INSERT INTO tblrandom (sl_no, ID) VALUES (1, 12), (2, 40), (3, 7)");
    const auto key12 = examdb::generatedQuestion(1, 12, 3).key;
    auto over40 = examdb::generatedQuestion(1, 40, 3).key;
    for (bool &b : over40)
        b = true;
    sqlExec(f, QStringLiteral("UPDATE IIS_Exam1 SET correctanswer1 = %1, correctanswer2 = %2, correctanswer3 = %3, correctanswer4 = %4 WHERE ID = 12")
                   .arg(key12[0]).arg(key12[1]).arg(key12[2]).arg(key12[3]));
    sqlExec(f, "UPDATE IIS_Exam1 SET correctanswer1 = 1, correctanswer2 = 1, correctanswer3 = 1, correctanswer4 = 1 WHERE ID = 40");

    ExamDatabase db = ExamDatabase::open(f);
    HistoryAttempt a;
    a.edition = QStringLiteral("full");
    a.examNo = 1;
    a.candidate = QStringLiteral("Cy");
    a.started = QDateTime(QDate(2026, 12, 2), QTime(8, 0), Qt::UTC);
    a.ended = QDateTime(QDate(2026, 12, 2), QTime(8, 40), Qt::UTC);
    a.secondsUsed = 2400;
    a.score = 333;
    if (fromScore)
        a.wrongIds = wrongIds;
    history::record(db, a);
    QCOMPARE(a.questions, 3);
    QCOMPARE(a.wrong, int(right.count(false)));

    const QList<HistoryQuestion> qs = history::questions(db, a.id);
    QCOMPARE(qs.size(), 3);
    QCOMPARE(qs[0].questionId, 12);
    QCOMPARE(qs[0].right, right[0]);
    QCOMPARE(qs[0].ticks, key12);
    QCOMPARE(qs[1].questionId, 40);
    QCOMPARE(qs[1].right, right[1]);
    QCOMPARE(qs[1].ticks, over40);
    QCOMPARE(qs[2].questionId, 7);
    QCOMPARE(qs[2].right, right[2]);
    QCOMPARE(qs[2].ticks, (std::array<bool, 4>{false, false, false, false}));

    // The score sheet's Exit clears ticks; the history keeps them.
    sqlExec(f, "UPDATE IIS_Exam1 SET correctanswer1 = 0, correctanswer2 = 0, correctanswer3 = 0, correctanswer4 = 0");
    QCOMPARE(history::questions(db, a.id)[1].ticks, over40);
    QCOMPARE(sqlValue(f, "SELECT seconds_used || ' ' || score || ' ' || passed || ' ' || started FROM attempt_history").toString(),
             QStringLiteral("2400 333 0 2026-12-02T08:00:00Z"));
}

void TestJournal::historyListsNewestFirstAndFilters()
{
    WorkFolder wf(schema::Edition::Full);
    const QString f = wf.databaseFile();
    sqlExec(f, "DELETE FROM tblrandom; INSERT INTO tblrandom (sl_no, ID) VALUES (1, 1)");
    ExamDatabase db = ExamDatabase::open(f);
    struct Row { const char *who; int exam; int day; int score; };
    const Row rows[] = {{"Ann", 1, 3, 500}, {"Bo", 1, 5, 900}, {"Ann", 2, 4, 750}, {"Ann", 1, 6, 810}};
    for (const Row &r : rows) {
        HistoryAttempt a;
        a.edition = QStringLiteral("full");
        a.examNo = r.exam;
        a.candidate = QString::fromLatin1(r.who);
        a.ended = QDateTime(QDate(2026, 11, r.day), QTime(10, 0), Qt::UTC);
        a.score = r.score;
        a.passed = r.score >= 700;
        history::record(db, a);
    }
    auto scores = [](const QList<HistoryAttempt> &list) {
        QStringList out;
        for (const HistoryAttempt &a : list)
            out << QString::number(a.score);
        return out.join(' ');
    };
    QCOMPARE(scores(history::attempts(db)), QStringLiteral("810 900 750 500"));
    QCOMPARE(scores(history::attempts(db, QStringLiteral("Ann"))), QStringLiteral("810 750 500"));
    QCOMPARE(scores(history::attempts(db, QString(), 1)), QStringLiteral("810 900 500"));
    QCOMPARE(scores(history::attempts(db, QStringLiteral("Ann"), 2)), QStringLiteral("750"));
    QCOMPARE(scores(history::attempts(db, QStringLiteral("ann"))), QString());
    QCOMPARE(history::candidates(db), (QStringList{"Ann", "Bo"}));
}

void TestJournal::historyOfAnOldFileIsEmptyAndWritesNothing()
{
    WorkFolder wf(schema::Edition::Full);
    const QString f = wf.databaseFile();
    dropNewTables(f);
    ExamDatabase db = ExamDatabase::open(f);
    QVERIFY(history::attempts(db).isEmpty());
    QVERIFY(history::candidates(db).isEmpty());
    QVERIFY(history::questions(db, 1).isEmpty());
    QCOMPARE(journal::findInterrupted(db, fullRules()).kind, InterruptedAttempt::Kind::None);
    QCOMPARE(newTablesIn(f), 0);
}

QTEST_MAIN(TestJournal)
#include "tst_journal.moc"
