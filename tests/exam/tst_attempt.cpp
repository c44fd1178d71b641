// An exam attempt driven without any window: the draw, ticks, moves, the
// clock, marking, Exit and resuming, checked against the database.

#include "data/programstate.h"
#include "dbwriter.h"
#include "exam/attempt.h"
#include "testsupport.h"

#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

qint64 tickedRows(const QString &db, int exam)
{
    return sqlValue(db, QStringLiteral("SELECT count(*) FROM IIS_Exam%1 WHERE correctanswer1 OR correctanswer2 OR "
                                       "correctanswer3 OR correctanswer4")
                            .arg(exam))
        .toLongLong();
}

// Ticks a question as its key says, or with every box the other way.
void answer(Attempt &a, quint32 seed, bool right)
{
    const DrawnQuestion *q = a.currentQuestion();
    const auto key = examdb::generatedQuestion(a.examNo(), q->id, seed).key;
    for (int k = 1; k <= 4; ++k)
        a.tick(k, right ? key[k - 1] : !key[k - 1]);
}

} // namespace

class TestAttempt : public QObject
{
    Q_OBJECT

private slots:
    void init() { useEdition(schema::Edition::Full); }
    void cleanup() { resetProgram(); }

    void startDrawsAndClearsLeftoverTicks_data();
    void startDrawsAndClearsLeftoverTicks();
    void refusedDrawOpensNothing();
    void ticksAreStoredWhenAskedOrOnLeaving();
    void movesStopAtTheEnds();
    void clockReportsTimeUpOnce();
    void markCountsTheWrongSet_data();
    void markCountsTheWrongSet();
    void exitClearsTheExamAndTheState();
    void resumeKeepsDrawQuestionTicksAndTime();
    void nextAttemptReadsAReplacedBank_data();
    void nextAttemptReadsAReplacedBank();
    void preparedDrawIsCheckedAgainAfterAChange_data();
    void preparedDrawIsCheckedAgainAfterAChange();
    void resumeChecksTheDrawnRows();
};

void TestAttempt::startDrawsAndClearsLeftoverTicks_data()
{
    QTest::addColumn<bool>("demo");
    QTest::addColumn<int>("examNo");
    QTest::addColumn<int>("drawn");
    QTest::newRow("full, exam 2") << false << 2 << 58;
    QTest::newRow("demo, exam 1") << true << 1 << 20;
}

void TestAttempt::startDrawsAndClearsLeftoverTicks()
{
    QFETCH(bool, demo);
    QFETCH(int, examNo);
    QFETCH(int, drawn);
    const auto ed = demo ? schema::Edition::Demo : schema::Edition::Full;
    useEdition(ed);
    WorkFolder wf(ed, 100);
    sqlExec(wf.databaseFile(), QStringLiteral("UPDATE IIS_Exam%1 SET correctanswer2 = 1").arg(examNo));
    state().gExamNo = examNo;

    Attempt a;
    QSignalSpy moved(&a, &Attempt::movedTo);
    QVERIFY(a.start());
    QCOMPARE(a.phase(), Attempt::Phase::Running);
    QCOMPARE(a.questionCount(), drawn);
    QCOMPARE(a.number(), 1);
    QCOMPARE(state().gRecCount, 1);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(tickedRows(wf.databaseFile(), examNo), 0);
    QCOMPARE(sqlValue(wf.databaseFile(), QStringLiteral("SELECT count(DISTINCT ID) FROM tblrandom")).toInt(), drawn);
    const QList<qint64> ids = a.drawnIds();
    QCOMPARE(QSet<qint64>(ids.begin(), ids.end()).size(), drawn);
    for (qint64 id : ids)
        QCOMPARE(sqlValue(wf.databaseFile(), QStringLiteral("SELECT count(*) FROM tblrandom WHERE ID = %1").arg(id)).toInt(), 1);
    // What the attempt shows is the bank's row.
    const DrawnQuestion *q = a.currentQuestion();
    QCOMPARE(q->question, sqlValue(wf.databaseFile(), QStringLiteral("SELECT question FROM IIS_Exam%1 WHERE ID = %2").arg(examNo).arg(q->id)).toString());
    QCOMPARE(q->answers[3], sqlValue(wf.databaseFile(), QStringLiteral("SELECT answer4 FROM IIS_Exam%1 WHERE ID = %2").arg(examNo).arg(q->id)).toString());
}

void TestAttempt::refusedDrawOpensNothing()
{
    WorkFolder wf(schema::Edition::Full, 57);
    sqlExec(wf.databaseFile(), QStringLiteral("UPDATE IIS_Exam1 SET correctanswer1 = 1"));
    state().gExamNo = 1;
    Attempt a;
    QVERIFY(!a.start());
    QVERIFY(!a.isOpen());
    QCOMPARE(state().gRecCount, 0);
    QCOMPARE(sqlValue(wf.databaseFile(), QStringLiteral("SELECT count(*) FROM tblrandom")).toInt(), 0);
    // Nothing was drawn, so nothing was cleared either.
    QCOMPARE(tickedRows(wf.databaseFile(), 1), 57);
}

void TestAttempt::ticksAreStoredWhenAskedOrOnLeaving()
{
    WorkFolder wf(schema::Edition::Full);
    state().gExamNo = 1;
    Attempt a;
    QVERIFY(a.start());
    QSignalSpy given(&a, &Attempt::tickGiven);
    QSignalSpy stored(&a, &Attempt::ticksStored);
    const qint64 first = a.currentQuestion()->id;

    a.tick(2, true);
    a.tick(4, true);
    a.tick(4, true); // no change: not a tick given
    QCOMPARE(given.count(), 2);
    QCOMPARE(given.at(0).at(0).toLongLong(), first);
    QCOMPARE(given.at(0).at(1).toInt(), 2);
    QVERIFY(a.hasUnstoredTicks());
    QCOMPARE(storedTicks(wf.databaseFile(), QStringLiteral("IIS_Exam1"), first), QStringLiteral("0000"));
    a.storeTicks();
    QCOMPARE(storedTicks(wf.databaseFile(), QStringLiteral("IIS_Exam1"), first), QStringLiteral("0101"));
    QCOMPARE(stored.count(), 1);
    a.storeTicks(); // nothing new: nothing written
    QCOMPARE(stored.count(), 1);

    a.choose(3); // a single answer: that tick alone
    a.next();
    QCOMPARE(storedTicks(wf.databaseFile(), QStringLiteral("IIS_Exam1"), first), QStringLiteral("0010"));
    const qint64 second = a.currentQuestion()->id;
    a.tick(1, true);
    a.end(); // the question on screen is stored as the attempt ends
    QCOMPARE(storedTicks(wf.databaseFile(), QStringLiteral("IIS_Exam1"), second), QStringLiteral("1000"));
    QCOMPARE(a.phase(), Attempt::Phase::Ended);
    a.tick(2, true); // an ended attempt takes no more ticks
    QVERIFY(!a.hasUnstoredTicks());
}

void TestAttempt::movesStopAtTheEnds()
{
    WorkFolder wf(schema::Edition::Full);
    sqlExec(wf.databaseFile(), QStringLiteral("UPDATE IIS_Exam1 SET diagram1 = CASE WHEN ID % 2 = 0 THEN 'exhibits/x.png' ELSE '' END"));
    state().gExamNo = 1;
    Attempt a;
    QVERIFY(a.start());
    QSignalSpy moved(&a, &Attempt::movedTo);
    a.previous();
    QCOMPARE(a.number(), 1);
    QCOMPARE(moved.count(), 1); // reported at the end too
    a.moveTo(200);
    QCOMPARE(a.number(), 58);
    QCOMPARE(state().gRecCount, 58);
    a.next();
    QCOMPARE(a.number(), 58);
    a.moveTo(5);
    QCOMPARE(moved.last().at(0).toInt(), 5);
    QCOMPARE(state().gDiagram, a.currentQuestion()->id % 2 == 0 ? QStringLiteral("exhibits/x.png") : QString());
}

void TestAttempt::clockReportsTimeUpOnce()
{
    WorkFolder wf(schema::Edition::Full);
    state().gExamNo = 1;
    Attempt a;
    QVERIFY(a.start());
    QCOMPARE(a.secondsAllowed(), 4500);
    QSignalSpy up(&a, &Attempt::timeUp);
    a.timePassed(4499);
    QCOMPARE(a.secondsLeft(), 1);
    QCOMPARE(state().gExamMinutes, 75);
    QCOMPARE(up.count(), 0);
    a.timePassed(4500);
    a.timePassed(4501);
    QCOMPARE(a.secondsLeft(), 0);
    QCOMPARE(up.count(), 1);
}

void TestAttempt::markCountsTheWrongSet_data()
{
    QTest::addColumn<int>("examNo");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<QString>("scoreText");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("exam 1, all right") << 1 << 0 << "1000/1000" << "Congratulations!";
    QTest::newRow("exam 2, 17 wrong") << 2 << 17 << "706/1000" << "Congratulations!";
    QTest::newRow("exam 3, 18 wrong") << 3 << 18 << "689/1000" << "Sorry, Please try again!";
    QTest::newRow("exam 1, 58 wrong") << 1 << 58 << "0/1000" << "Please try again!";
}

void TestAttempt::markCountsTheWrongSet()
{
    QFETCH(int, examNo);
    QFETCH(int, wrong);
    QFETCH(QString, scoreText);
    QFETCH(QString, verdict);
    // A bank larger than the draw: questions never asked do not count.
    WorkFolder wf(schema::Edition::Full, 120, 7);
    state().gExamNo = examNo;
    Attempt a;
    QVERIFY(a.start());
    QSet<qint64> expected;
    for (int n = 1; n <= 58; ++n) {
        a.moveTo(n);
        const bool right = n > wrong;
        if (!right)
            expected.insert(a.currentQuestion()->id);
        answer(a, 7, right);
    }
    a.end();
    QSignalSpy marked(&a, &Attempt::marked);
    const Marking m = a.mark();
    QCOMPARE(m.wrongCount, wrong);
    QCOMPARE(QSet<qint64>(m.wrongIds.begin(), m.wrongIds.end()), expected);
    QCOMPARE(m.scoreText, scoreText);
    QCOMPARE(m.passScoreText, QStringLiteral("700/1000"));
    QCOMPARE(m.verdict, verdict);
    QCOMPARE(marked.count(), 1);
    QCOMPARE(state().gNumQuestions, 58);
    QCOMPARE(state().gPassScore, 700);
}

void TestAttempt::exitClearsTheExamAndTheState()
{
    WorkFolder wf(schema::Edition::Full);
    sqlExec(wf.databaseFile(), QStringLiteral("UPDATE IIS_Exam3 SET correctanswer1 = 1"));
    state().gExamNo = 2;
    state().gAnswerExamNo = 2;
    Attempt a;
    QVERIFY(a.start());
    a.tick(1, true);
    a.end();
    a.mark();
    QCOMPARE(tickedRows(wf.databaseFile(), 2), 1);
    QSignalSpy closed(&a, &Attempt::closed);
    a.exit();
    QCOMPARE(tickedRows(wf.databaseFile(), 2), 0);
    QCOMPARE(tickedRows(wf.databaseFile(), 3), 58); // another exam's ticks stay
    QCOMPARE(state().gExamNo, 0);
    QCOMPARE(state().gRecCount, 0);
    QCOMPARE(state().gAnswerExamNo, 0);
    QVERIFY(!a.isOpen());
    QCOMPARE(closed.count(), 1);
    const QStringList discard = a.windowsToDiscard();
    for (const char *name : {"Form211", "Form5", "Form2C", "Form3", "Form41", "Form42", "Form43"})
        QVERIFY2(discard.contains(QLatin1String(name)), name);
    QVERIFY(!discard.contains(QStringLiteral("Form1")));
}

void TestAttempt::resumeKeepsDrawQuestionTicksAndTime()
{
    WorkFolder wf(schema::Edition::Full, 80);
    state().gExamNo = 1;
    QList<qint64> ids;
    qint64 ticked = 0;
    {
        Attempt a;
        QVERIFY(a.start());
        a.moveTo(3);
        ticked = a.currentQuestion()->id;
        a.tick(2, true);
        a.storeTicks();
        ids = a.drawnIds();
    }
    std::reverse(ids.begin(), ids.end()); // an order the statement would not give
    sqlExec(wf.databaseFile(), QStringLiteral("DELETE FROM tblrandom"));

    Attempt b;
    b.resume(ids, 5, 600);
    QCOMPARE(b.phase(), Attempt::Phase::Running);
    QCOMPARE(b.drawnIds(), ids);
    QCOMPARE(b.number(), 5);
    QCOMPARE(b.currentQuestion()->id, ids[4]);
    QCOMPARE(state().gRecCount, 5);
    QCOMPARE(b.secondsLeft(), 600);
    QCOMPARE(b.elapsedAtStart(), 3900);
    QCOMPARE(sqlValue(wf.databaseFile(), QStringLiteral("SELECT ID FROM tblrandom WHERE sl_no = 1")).toLongLong(), ids[0]);
    b.moveTo(int(ids.indexOf(ticked)) + 1);
    QCOMPARE(b.currentQuestion()->ticks, (AnswerTicks{false, true, false, false}));
}

void TestAttempt::nextAttemptReadsAReplacedBank_data()
{
    QTest::addColumn<QString>("leftBy");
    QTest::newRow("Exit") << QStringLiteral("exit");
    QTest::newRow("ended, never exited") << QStringLiteral("end");
    QTest::newRow("resumed, then abandoned") << QStringLiteral("forget");
}

void TestAttempt::nextAttemptReadsAReplacedBank()
{
    // The file is swapped for another between attempts, as a user copying a
    // new bank over the old one does; the next attempt must show the new one.
    QFETCH(QString, leftBy);
    WorkFolder wf(schema::Edition::Full, 58);
    const QString file = wf.databaseFile();
    const QString replacement = wf.path() + QStringLiteral("/replacement.mdb");
    QVERIFY(QFile::copy(file, replacement));
    sqlExec(replacement, QStringLiteral("UPDATE IIS_Exam1 SET question = 'Replaced ' || ID"));
    state().gExamNo = 1;
    Attempt a;
    if (leftBy == QLatin1String("forget")) {
        QVERIFY(a.start());
        const QList<qint64> ids = a.drawnIds();
        a.forget();
        a.resume(ids, 1, 60);
    } else {
        QVERIFY(a.start());
    }
    QVERIFY(!a.currentQuestion()->question.startsWith(QLatin1String("Replaced")));
    a.end();
    if (leftBy == QLatin1String("exit")) {
        a.mark();
        a.exit();
        state().gExamNo = 1;
    } else if (leftBy == QLatin1String("forget")) {
        a.forget();
    }

    QVERIFY(QFile::remove(file));
    QVERIFY(QFile::rename(replacement, file));
    QVERIFY(a.start());
    QCOMPARE(a.currentQuestion()->question, QStringLiteral("Replaced %1").arg(a.currentQuestion()->id));
    a.end();
    a.mark();
    a.exit();
    QCOMPARE(tickedRows(file, 1), 0);
}

void TestAttempt::preparedDrawIsCheckedAgainAfterAChange_data()
{
    QTest::addColumn<qint64>("questions");
    QTest::addColumn<QString>("change");
    QTest::newRow("unchanged") << qint64(58) << "none";
    QTest::newRow("unchanged, large bank") << qint64(6000) << "none";
    QTest::newRow("another program breaks every key") << qint64(58) << "other";
    QTest::newRow("another program breaks every key of a large bank") << qint64(6000) << "other";
    QTest::newRow("the program's own connection breaks every key") << qint64(58) << "own";
    QTest::newRow("a broken copy put in the bank's place") << qint64(58) << "replaced";
}

void TestAttempt::preparedDrawIsCheckedAgainAfterAChange()
{
    // The dialog before an exam checks the bank and makes the draw; by OK
    // the file may have changed, and nothing checked before may be trusted.
    QFETCH(qint64, questions);
    QFETCH(QString, change);
    WorkFolder wf(schema::Edition::Full, questions);
    const QString file = wf.databaseFile();
    sqlExec(file, QStringLiteral("INSERT INTO tblrandom (sl_no, ID) VALUES (1, 3)"));
    state().gExamNo = 1;
    Attempt a;
    a.prepare();
    QCOMPARE(sqlValue(file, QStringLiteral("SELECT group_concat(sl_no || ':' || ID) FROM tblrandom")).toString(), QStringLiteral("1:3"));

    const QString breakKeys = QStringLiteral("UPDATE IIS_Exam11 SET correctanswer1 = 0, correctanswer2 = 0, correctanswer3 = 0, correctanswer4 = 0");
    if (change == QLatin1String("other")) {
        sqlExec(file, breakKeys);
    } else if (change == QLatin1String("own")) {
        ExamDatabase::open(file).exec(breakKeys);
    } else if (change == QLatin1String("replaced")) {
        const QString copy = wf.path() + QStringLiteral("/copy.mdb");
        QVERIFY(QFile::copy(file, copy));
        sqlExec(copy, breakKeys);
        QVERIFY(QFile::remove(file));
        QVERIFY(QFile::rename(copy, file));
    }

    if (change != QLatin1String("none")) {
        QVERIFY_THROWS_EXCEPTION(DbError, (void)a.start());
        QCOMPARE(a.phase(), Attempt::Phase::None);
        return;
    }
    QVERIFY(a.start());
    const QList<qint64> ids = a.drawnIds();
    QCOMPARE(QSet<qint64>(ids.begin(), ids.end()).size(), 58);
    QCOMPARE(sqlValue(file, QStringLiteral("SELECT count(*) FROM tblrandom d JOIN IIS_Exam1 r ON r.ID = d.ID")).toInt(), 58);
    // Used once: the next attempt draws afresh.
    a.end();
    a.mark();
    a.exit();
    state().gExamNo = 1;
    QVERIFY(a.start());
    QVERIFY(a.drawnIds() != ids);
}

void TestAttempt::resumeChecksTheDrawnRows()
{
    // On a large bank the check before a draw covers the tables' shape, and
    // the drawn rows are checked once drawn: a resumed draw too.
    WorkFolder wf(schema::Edition::Full, 6000);
    const QString file = wf.databaseFile();
    state().gExamNo = 1;
    Attempt a;
    QVERIFY(a.start());
    const QList<qint64> ids = a.drawnIds();
    a.forget();
    sqlExec(file, QStringLiteral("UPDATE IIS_Exam11 SET correctanswer1 = 0, correctanswer2 = 0, correctanswer3 = 0, correctanswer4 = 0 WHERE ID = %1")
                      .arg(ids.at(7)));
    QVERIFY_THROWS_EXCEPTION(DbError, a.resume(ids, 3, 600));
    QCOMPARE(a.phase(), Attempt::Phase::None);
}

QTEST_GUILESS_MAIN(TestAttempt)
#include "tst_attempt.moc"
