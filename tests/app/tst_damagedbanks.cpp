// Databases that open but whose content is damaged, driven through the
// windows as a candidate meets them: the exam or review does not start, one
// message names the file and the problem, and nothing in the file changes
// (no draw, no leftover tick cleared). Sound variants still start.

#include "app/mainwindow.h"
#include "data/programstate.h"
#include "app/windows.h"
#include "data/bankcheck.h"
#include "data/examdatabase.h"
#include "exam/draw.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// Rebuilds a table without its type rules, as a file made by another tool
// may hold it: values of any type, NULLs, no unique index.
QString loosen(const QString &table)
{
    return QStringLiteral("CREATE TABLE loose AS SELECT * FROM %1; DROP TABLE %1; ALTER TABLE loose RENAME TO %1; "
                          "CREATE INDEX \"%1.primaryKey\" ON %1 (ID);")
        .arg(table);
}

// Everything an attempt's start could change, as one text.
QString startState(const QString &db)
{
    return sqlValue(db, "SELECT (SELECT group_concat(quote(sl_no) || '=' || quote(ID), ' ') FROM tblrandom) || ' | ' || "
                        "(SELECT group_concat(quote(ID) || ':' || quote(correctanswer1) || quote(correctanswer2) || "
                        "quote(correctanswer3) || quote(correctanswer4), ' ') FROM IIS_Exam1)")
        .toString();
}

QPushButton *button(WindowSlot &slot, const char *name)
{
    auto *b = slot.window() ? slot.window()->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
    if (!b)
        qFatal("%s has no %s", qPrintable(slot.name()), name);
    return b;
}

void clickOn(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); }

// Exam menu, name, splash, dialog; the click on OK is the caller's.
void untilOk(int exam)
{
    Main();
    answerNameBox(QStringLiteral("Ann"));
    windows().form1.window()->findChild<QAction *>(QStringLiteral("mnuExamsub%1").arg(exam))->trigger();
    QTRY_VERIFY(windows().frmSplash.isVisible());
    clickOn(button(windows().frmSplash, "Command1"));
    QTRY_VERIFY(windows().dialog.isVisible());
}

} // namespace

class TestDamagedBanks : public QObject
{
    Q_OBJECT

private slots:
    void init() { useEdition(schema::Edition::Full); }
    void cleanup() { resetProgram(); }
    void examIsRefusedUntouched_data();
    void examIsRefusedUntouched();
    void reviewIsRefused_data();
    void reviewIsRefused();
    void soundVariantsStart_data();
    void soundVariantsStart();
    void largeBankChecksTheDrawnRows();
    void impossibleCountIsNoScore();
};

void TestDamagedBanks::examIsRefusedUntouched_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("words");
    const QString looseBoth = loosen("IIS_Exam1") + loosen("IIS_Exam11");
    QTest::newRow("IDs stored as reals") << looseBoth + "UPDATE IIS_Exam1 SET ID = ID + 0.5; UPDATE IIS_Exam11 SET ID = ID + 0.5;"
                                         << QStringList{"IIS_Exam1", "1.5", "not a whole number"};
    QTest::newRow("IDs stored as text") << looseBoth + "UPDATE IIS_Exam1 SET ID = 'Q' || ID; UPDATE IIS_Exam11 SET ID = 'Q' || ID;"
                                        << QStringList{"'Q", "not a whole number"};
    QTest::newRow("a question without an ID") << looseBoth + "UPDATE IIS_Exam1 SET ID = NULL WHERE ID = 4;"
                                              << QStringList{"IIS_Exam1", "without an ID"};
    QTest::newRow("duplicate IDs") << looseBoth + "INSERT INTO IIS_Exam1 SELECT * FROM IIS_Exam1; INSERT INTO IIS_Exam11 SELECT * FROM IIS_Exam11;"
                                   << QStringList{"IIS_Exam1", "2 times"};
    QTest::newRow("NULL ticks in the key") << loosen("IIS_Exam11") + "UPDATE IIS_Exam11 SET correctanswer1 = NULL, correctanswer2 = NULL, "
                                                                      "correctanswer3 = NULL, correctanswer4 = NULL;"
                                           << QStringList{"IIS_Exam11", "correctanswer1", "NULL"};
    QTest::newRow("Yes stored as -1") << loosen("IIS_Exam11") + "UPDATE IIS_Exam11 SET correctanswer1 = -1 WHERE correctanswer1 = 1;"
                                      << QStringList{"IIS_Exam11", "-1"};
    QTest::newRow("Yes stored as 'Yes'") << loosen("IIS_Exam11") + "UPDATE IIS_Exam11 SET correctanswer2 = 'Yes' WHERE correctanswer2 = 1;"
                                         << QStringList{"IIS_Exam11", "'Yes'"};
    QTest::newRow("a tick stored as 2 in the responses") << loosen("IIS_Exam1") + "UPDATE IIS_Exam1 SET correctanswer4 = 2 WHERE ID = 9;"
                                                         << QStringList{"question 9", "IIS_Exam1", "correctanswer4"};
    QTest::newRow("the key holds other questions") << "UPDATE IIS_Exam11 SET ID = ID + 1000;" << QStringList{"IIS_Exam1", "IIS_Exam11", "not in"};
    QTest::newRow("the key table is missing") << "DROP TABLE IIS_Exam11;" << QStringList{"IIS_Exam11", "missing"};
    QTest::newRow("a key field is missing") << "ALTER TABLE IIS_Exam11 DROP COLUMN correctanswer3;" << QStringList{"IIS_Exam11", "correctanswer3"};
    QTest::newRow("diagram1 is missing") << "ALTER TABLE IIS_Exam1 DROP COLUMN diagram1;" << QStringList{"IIS_Exam1", "diagram1"};
    QTest::newRow("showans is missing") << "DROP TABLE showans;" << QStringList{"showans"};
    QTest::newRow("tblrandom is missing") << "DROP TABLE tblrandom;" << QStringList{"tblrandom"};
    QTest::newRow("the responses' primaryKey index is missing") << "DROP INDEX \"IIS_Exam1.primaryKey\";"
                                                                 << QStringList{"IIS_Exam1", "no index \"primaryKey\""};
    QTest::newRow("a key without a right answer") << "UPDATE IIS_Exam11 SET correctanswer1 = 0, correctanswer2 = 0, correctanswer3 = 0, "
                                                     "correctanswer4 = 0 WHERE ID = 12;"
                                                  << QStringList{"question 12", "no right answer"};
    QTest::newRow("a single-answer key with two right") << "UPDATE IIS_Exam11 SET question_type = 'single_answer', correctanswer1 = 1, "
                                                           "correctanswer2 = 1, correctanswer3 = 0, correctanswer4 = 0 WHERE ID = 13;"
                                                        << QStringList{"question 13", "single-answer", "2 right"};
    QTest::newRow("a right answer without text") << "UPDATE IIS_Exam11 SET question_type = 'single_answer', correctanswer1 = 0, correctanswer2 = 0, "
                                                    "correctanswer3 = 0, correctanswer4 = 1, answer4 = '' WHERE ID = 14;"
                                                 << QStringList{"question 14", "answer 4", "no text"};
    QTest::newRow("a question beyond the size limit") << "UPDATE IIS_Exam1 SET question = printf('%.*c', 70000, 'x') WHERE ID = 15;"
                                                      << QStringList{"question 15", "question", "70000"};
    QTest::newRow("an explanation beyond the size limit") << "UPDATE IIS_Exam11 SET explanation = printf('%.*c', 65537, 'y') WHERE ID = 16;"
                                                          << QStringList{"question 16", "explanation", "65537"};
}

void TestDamagedBanks::examIsRefusedUntouched()
{
    QFETCH(QString, damage);
    QFETCH(QStringList, words);
    WorkFolder wf(schema::Edition::Full, 58, 3);
    const QString db = wf.databaseFile();
    // What an earlier attempt left: a draw and ticks it never cleared.
    sqlExec(db, "DELETE FROM tblrandom; INSERT INTO tblrandom VALUES (1, 17); UPDATE IIS_Exam1 SET correctanswer2 = 1 WHERE ID IN (2, 5);");
    sqlExec(db, damage);
    const QString before = startState(db);
    QVERIFY(!before.isEmpty() || damage.contains("tblrandom"));

    untilOk(1);
    ModalRecord box;
    answerMessageBox(QMessageBox::Ok, &box);
    clickOn(button(windows().dialog, "OKButton"));
    QTRY_VERIFY(box.seen);
    QVERIFY2(box.text.contains("\"w2kp09.mdb\""), qPrintable(box.text));
    for (const QString &w : words)
        QVERIFY2(box.text.contains(w), qPrintable(box.text));
    QVERIFY(!windows().form211.isVisible());
    QCOMPARE(startState(db), before);
}

void TestDamagedBanks::reviewIsRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("Yes stored as 'Yes'") << loosen("IIS_Exam22") + "UPDATE IIS_Exam22 SET correctanswer3 = 'Yes' WHERE correctanswer3 = 1;"
                                         << QStringList{"IIS_Exam22", "'Yes'"};
    QTest::newRow("a text beyond the size limit") << "UPDATE IIS_Exam22 SET answer2 = printf('%.*c', 100000, 'z') WHERE ID = 30;"
                                                  << QStringList{"question 30", "answer2"};
    QTest::newRow("a text beyond the size limit, written after the menu was opened")
        << "after menu: UPDATE IIS_Exam22 SET answer2 = printf('%.*c', 100000, 'z') WHERE ID = 30;" << QStringList{"question 30", "answer2"};
    QTest::newRow("the key table is missing") << "DROP TABLE IIS_Exam22;" << QStringList{"IIS_Exam22", "missing"};
}

void TestDamagedBanks::reviewIsRefused()
{
    QFETCH(QString, damage);
    QFETCH(QStringList, words);
    WorkFolder wf(schema::Edition::Full, 58, 3);
    // Opening the menu checks the banks it offers ahead of the pick; what
    // changes after that is still seen.
    const QString afterMenu = QStringLiteral("after menu: ");
    const bool late = damage.startsWith(afterMenu);
    if (!late)
        sqlExec(wf.databaseFile(), damage);
    Main();
    if (late) {
        auto *menu = windows().form1.window()->findChild<QMenu *>(QStringLiteral("mnuFile"));
        menu->popup(windows().form1.window()->mapToGlobal(QPoint(0, 0)));
        QTRY_VERIFY(menu->isVisible());
        QApplication::processEvents();
        menu->hide();
        sqlExec(wf.databaseFile(), damage.mid(afterMenu.size()));
    }
    ModalRecord box;
    answerMessageBox(QMessageBox::Ok, &box);
    windows().form1.window()->findChild<QAction *>(QStringLiteral("menuFileSubExam2"))->trigger();
    QTRY_VERIFY(box.seen);
    for (const QString &w : words)
        QVERIFY2(box.text.contains(w), qPrintable(box.text));
    QVERIFY(!windows().reviewFor(2)->isVisible());
    QVERIFY(windows().form1.isVisible());
}

void TestDamagedBanks::soundVariantsStart_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("as made") << "";
    QTest::newRow("two and three answers") << "UPDATE IIS_Exam11 SET question_type = 'single_answer', correctanswer1 = 1, correctanswer2 = 0, "
                                              "correctanswer3 = 0, correctanswer4 = 0, answer3 = '', answer4 = '' WHERE ID IN (1, 2, 3);"
                                              "UPDATE IIS_Exam1 SET answer3 = '', answer4 = '' WHERE ID IN (1, 2, 3);"
                                              "UPDATE IIS_Exam11 SET question_type = 'multiple_answer', correctanswer1 = 1, correctanswer2 = 1, "
                                              "correctanswer3 = 0, correctanswer4 = 0, answer4 = NULL WHERE ID = 4;";
    QTest::newRow("a field at the size limit") << "UPDATE IIS_Exam1 SET question = printf('%.*c', 65536, 'x') WHERE ID = 15;";
    QTest::newRow("a type in another letter case has any number right")
        << "UPDATE IIS_Exam11 SET question_type = 'Single_Answer', correctanswer1 = 1, correctanswer2 = 1 WHERE ID = 6;";
    QTest::newRow("IDs with gaps and negative") << "UPDATE IIS_Exam1 SET ID = -ID * 10; UPDATE IIS_Exam11 SET ID = -ID * 10;";
    QTest::newRow("the primaryKey index named in another letter case")
        << "DROP INDEX \"IIS_Exam1.primaryKey\"; CREATE UNIQUE INDEX \"iis_exam1.PRIMARYKEY\" ON IIS_Exam1 (ID);";
}

void TestDamagedBanks::soundVariantsStart()
{
    QFETCH(QString, change);
    WorkFolder wf(schema::Edition::Full, 58, 3);
    const QString db = wf.databaseFile();
    sqlExec(db, "UPDATE IIS_Exam1 SET correctanswer2 = 1 WHERE ID IN (2, 5);");
    sqlExec(db, change);
    untilOk(1);
    clickOn(button(windows().dialog, "OKButton"));
    QTRY_VERIFY(windows().form211.isVisible());
    QCOMPARE(sqlValue(db, "SELECT count(*) FROM tblrandom").toInt(), 58);
    // The leftover ticks are gone with the new start.
    QCOMPARE(sqlValue(db, "SELECT count(*) FROM IIS_Exam1 WHERE correctanswer2 = 1").toInt(), 0);
}

// A bank too large to read row by row before every start: its shape is
// checked before the draw, and the rows the draw picked inside the draw's
// transaction, so a damaged drawn row still undoes the draw.
void TestDamagedBanks::largeBankChecksTheDrawnRows()
{
    WorkFolder wf(schema::Edition::Full, 58, 3);
    const QString db = wf.databaseFile();
    sqlExec(db, loosen("IIS_Exam11") + "UPDATE IIS_Exam11 SET correctanswer1 = 'Yes' WHERE ID = 20;"
                                       "DELETE FROM tblrandom; INSERT INTO tblrandom VALUES (1, 17);");
    state().gExamNo = 1;
    bankcheck::Limits small;
    small.fullCheckRows = 10;
    ExamDatabase handle = ExamDatabase::open(wf.fileName());
    QCOMPARE(bankcheck::problems(handle, 1, bankcheck::Use::Exam, small), QStringList());
    QVERIFY(!bankcheck::problems(handle, 1, bankcheck::Use::Exam).isEmpty());

    // A draw of all 58 takes question 20: refused, and the old draw stays.
    bool threw = false;
    try {
        handle.transaction([&] {
            // As a start does: what the check before the draw covered is
            // handed on, and for a bank this large it is not the rows.
            const bankcheck::Checked before = bankcheck::require(handle, 1, bankcheck::Use::Exam, small);
            QVERIFY(before.shape && !before.everyRow);
            QVERIFY(DrawQuestions(58));
            bankcheck::requireDrawn(handle, 1, 58, small, before);
        });
    } catch (const DbError &e) {
        threw = true;
        QCOMPARE(e.kind(), DbError::Kind::Damaged);
        QVERIFY2(e.userMessage().contains("question 20"), qPrintable(e.userMessage()));
    }
    QVERIFY(threw);
    QCOMPARE(sqlValue(db, "SELECT group_concat(ID) FROM tblrandom").toString(), QStringLiteral("17"));

    // Without the damaged row in the bank the same draw passes.
    sqlExec(db, "DELETE FROM IIS_Exam1 WHERE ID = 20; DELETE FROM IIS_Exam11 WHERE ID = 20;");
    handle.transaction([&] {
        QVERIFY(DrawQuestions(57));
        QCOMPARE(bankcheck::drawnProblems(handle, 1, 57, small), QStringList());
    });
}

// The file changes under a running exam so that the key holds every
// question three times: the count of wrong answers exceeds the questions
// drawn, which is an error to report, not a score.
void TestDamagedBanks::impossibleCountIsNoScore()
{
    WorkFolder wf(schema::Edition::Full, 58, 3);
    const QString db = wf.databaseFile();
    untilOk(1);
    clickOn(button(windows().dialog, "OKButton"));
    QTRY_VERIFY(windows().form211.isVisible());
    sqlExec(db, loosen("IIS_Exam11") + "INSERT INTO IIS_Exam11 SELECT * FROM IIS_Exam11; INSERT INTO IIS_Exam11 SELECT * FROM IIS_Exam11;");
    ModalRecord box;
    answerMessageBox(QMessageBox::Ok, &box);
    clickOn(button(windows().form211, "cmdEndExam"));
    QTRY_VERIFY(box.seen);
    QVERIFY2(box.text.contains("\"w2kp09.mdb\""), qPrintable(box.text));
    QVERIFY2(box.text.contains("58 questions"), qPrintable(box.text));
    QVERIFY(!windows().form3.isVisible());
    QVERIFY(windows().form211.isVisible());
}

QTEST_MAIN(TestDamagedBanks)
#include "tst_damagedbanks.moc"
