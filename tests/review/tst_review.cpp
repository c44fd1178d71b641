// The question bank review windows: moving through the bank, the answer
// controls by question type, the exhibit control, End, and the key staying
// untouched.

#include "data/programstate.h"
#include "app/windows.h"
#include "data/boundcursor.h"
#include "dbwriter.h"
#include "exam/clock.h"
#include "exam/exhibit.h"
#include "review/reviewwindow.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using schema::Edition;

namespace {
ReviewWindow *openReview(int examNo)
{
    windows().form1.show();
    static const char *const entries[] = {"menuFileSubExam1", "menuFileSubExam2", "menuFileSubExam3"};
    QAction *entry = windows().form1.window()->findChild<QAction *>(QLatin1String(entries[examNo - 1]));
    entry->trigger();
    return windows().reviewFor(examNo)->as<ReviewWindow>();
}

void click(QWidget *w, const char *name) { QTest::mouseClick(child<QPushButton>(w, QLatin1String(name)), Qt::LeftButton); }
QString counter(ReviewWindow *w) { return child<QLabel>(w, QStringLiteral("LblRec_Count%1%1").arg(w->examNo()))->text(); }
qint64 shownId(ReviewWindow *w) { return child<QLineEdit>(w, QStringLiteral("Text1"))->text().toLongLong(); }

// "c:1010" for check boxes showing that key, "o:3" for option buttons with
// the third selected ("o:0": none).
QString answerControls(ReviewWindow *w)
{
    QString shown;
    const bool checks = child<QCheckBox>(w, QStringLiteral("Check1"))->isVisible();
    for (int k = 1; k <= 4; ++k) {
        if (child<QCheckBox>(w, QStringLiteral("Check%1").arg(k))->isVisible() != checks
            || child<QRadioButton>(w, QStringLiteral("Option%1").arg(k))->isVisible() == checks)
            return QStringLiteral("mixed");
    }
    if (checks) {
        shown = QStringLiteral("c:");
        for (int k = 1; k <= 4; ++k)
            shown += child<QCheckBox>(w, QStringLiteral("Check%1").arg(k))->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return shown;
    }
    int selected = 0;
    for (int k = 1; k <= 4; ++k)
        if (child<QRadioButton>(w, QStringLiteral("Option%1").arg(k))->isChecked())
            selected = selected ? -1 : k;
    return QStringLiteral("o:%1").arg(selected);
}

QString storedKeys(const QString &dbFile, const QString &table)
{
    return sqlValue(dbFile, QStringLiteral("SELECT group_concat(k, ',') FROM (SELECT correctanswer1 || correctanswer2 || "
                                           "correctanswer3 || correctanswer4 || coalesce(explanation, '') AS k FROM %1 ORDER BY rowid)")
                                .arg(table))
        .toString();
}
} // namespace

class TestReview : public QObject
{
    Q_OBJECT

private slots:
    void init() { useEdition(Edition::Full); }
    void cleanup() { resetProgram(); }

    void firstOpening_data();
    void firstOpening();
    void counterStaysAtBothEnds();
    void answerControlsFollowTheQuestionType_data();
    void answerControlsFollowTheQuestionType();
    void movingSwitchesBetweenOptionsAndChecks();
    void exhibitControlFollowsTheQuestion_data();
    void exhibitControlFollowsTheQuestion();
    void exhibitShowsThePictureOfTheCurrentQuestion();
    void endReturnsToTheMainWindowAndTheClockRunsOn_data();
    void endReturnsToTheMainWindowAndTheClockRunsOn();
    void clicksAndTypingNeverReachTheKey();
    void clockHoldsAtItsLargestCount();
    void emptyKeyTableDoesNotFail();
    void menuOpenedBeforeAChangeShowsTheBankAsChanged_data();
    void menuOpenedBeforeAChangeShowsTheBankAsChanged();
};

void TestReview::firstOpening_data()
{
    QTest::addColumn<bool>("demo");
    QTest::addColumn<int>("examNo");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("full, exam 1") << false << 1 << "Form11" << "Review - Exam #1";
    QTest::newRow("full, exam 2") << false << 2 << "Form12" << "Review - Exam #2";
    QTest::newRow("full, exam 3") << false << 3 << "Form13" << "Review - Exam #3";
    QTest::newRow("demo") << true << 1 << "Form11" << "Review - Demo Exam ";
}

void TestReview::firstOpening()
{
    QFETCH(bool, demo);
    QFETCH(int, examNo);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    const Edition edition = demo ? Edition::Demo : Edition::Full;
    useEdition(edition);
    WorkFolder wf(edition);
    // The first question has no exhibit: neither edition shows the control.
    const QString key = QStringLiteral("IIS_Exam%1%1").arg(examNo);
    sqlExec(wf.databaseFile(), QStringLiteral("UPDATE %1 SET diagram1 = NULL WHERE rowid = 1").arg(key));
    const qint64 firstId = sqlValue(wf.databaseFile(), QStringLiteral("SELECT ID FROM %1 WHERE rowid = 1").arg(key)).toLongLong();

    ReviewWindow *w = openReview(examNo);
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->objectName(), window);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(state().gExamNo, examNo * 11);
    QVERIFY(!windows().form1.isVisible());
    QCOMPARE(counter(w), QStringLiteral("1"));
    QCOMPARE(shownId(w), firstId);
    QCOMPARE(w->iis()->kind(), BoundCursor::Kind::Snapshot);
    QVERIFY(!child<QLineEdit>(w, QStringLiteral("Text1"))->isEnabled());
    QVERIFY(!child<QLineEdit>(w, QStringLiteral("Text4"))->isVisible());

    const examdb::QuestionRow q = examdb::generatedQuestion(examNo, firstId, 1);
    QCOMPARE(child<QPlainTextEdit>(w, QStringLiteral("text2_0"))->toPlainText(), q.text);
    QCOMPARE(child<QPlainTextEdit>(w, QStringLiteral("text2_4"))->toPlainText(), q.answers[2]);
    QCOMPARE(child<QPlainTextEdit>(w, QStringLiteral("Text3"))->toPlainText(), q.explanation);

    auto *clock = child<QLabel>(w, QStringLiteral("lblClock"));
    QCOMPARE(clock->text(), QStringLiteral("ClockDisplay"));
    QVERIFY(w->clock()->isRunning());
    w->clock()->tick();
    QCOMPARE(clock->text(), QStringLiteral("00:00:01"));

    QWidget *exhibit = w->exhibitControl();
    QCOMPARE(exhibit->objectName(), QStringLiteral("Picture1"));
    if (demo) {
        QVERIFY(qobject_cast<PictureButton *>(exhibit));
        QVERIFY(!qobject_cast<PictureButton *>(exhibit)->pixmap().isNull());
    } else {
        QCOMPARE(qobject_cast<QPushButton *>(exhibit)->text(), QStringLiteral("E x h i b i t"));
    }
    QVERIFY(!exhibit->isVisible());
    QCOMPARE(state().gDiagram, QString());
}

void TestReview::counterStaysAtBothEnds()
{
    WorkFolder wf(Edition::Full, 12);
    ReviewWindow *w = openReview(2);
    const qint64 firstId = shownId(w);

    click(w, "cmdPrevQ");
    QCOMPARE(counter(w), QStringLiteral("1"));
    QCOMPARE(shownId(w), firstId);

    for (int n = 2; n <= 12; ++n) {
        click(w, "CmdNextQ");
        QCOMPARE(counter(w), QString::number(n));
    }
    const qint64 lastId = shownId(w);
    QVERIFY(lastId != firstId);
    click(w, "CmdNextQ");
    QCOMPARE(counter(w), QStringLiteral("12"));
    QCOMPARE(shownId(w), lastId);
    QVERIFY(w->iis()->hasCurrent());

    // Access keys work the buttons too.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(counter(w), QStringLiteral("11"));
    QTest::keyClick(w, Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(counter(w), QStringLiteral("12"));
    QCOMPARE(shownId(w), lastId);
    QCOMPARE(w->recCount(), 12);
}

void TestReview::answerControlsFollowTheQuestionType_data()
{
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("single_answer") << QVariant(QStringLiteral("single_answer")) << "0010" << "o:3";
    QTest::newRow("single_answer, two marked: the higher") << QVariant(QStringLiteral("single_answer")) << "0101" << "o:4";
    QTest::newRow("single_answer, none marked") << QVariant(QStringLiteral("single_answer")) << "0000" << "o:0";
    QTest::newRow("Single_Answer") << QVariant(QStringLiteral("Single_Answer")) << "0010" << "c:0010";
    QTest::newRow("single_answer with a blank") << QVariant(QStringLiteral("single_answer ")) << "1000" << "c:1000";
    QTest::newRow("empty") << QVariant(QStringLiteral("")) << "0110" << "c:0110";
    QTest::newRow("null") << QVariant() << "1001" << "c:1001";
    QTest::newRow("multiple_answer") << QVariant(QStringLiteral("multiple_answer")) << "1100" << "c:1100";
}

void TestReview::answerControlsFollowTheQuestionType()
{
    QFETCH(QVariant, type);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    WorkFolder wf(Edition::Full, 10);
    const QString typeSql = type.isNull() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(type.toString());
    // Row 1 shows at creation; row 2 is reached by a move.
    for (int row : {1, 2})
        sqlExec(wf.databaseFile(), QStringLiteral("UPDATE IIS_Exam11 SET question_type = %1, correctanswer1 = %2, correctanswer2 = %3, "
                                                  "correctanswer3 = %4, correctanswer4 = %5 WHERE rowid = %6")
                                       .arg(typeSql, key.at(0), key.at(1), key.at(2), key.at(3)).arg(row));
    ReviewWindow *w = openReview(1);
    QCOMPARE(answerControls(w), shown);
    click(w, "CmdNextQ");
    QCOMPARE(answerControls(w), shown);
}

void TestReview::movingSwitchesBetweenOptionsAndChecks()
{
    WorkFolder wf(Edition::Full, 10);
    sqlExec(wf.databaseFile(), QStringLiteral("UPDATE IIS_Exam33 SET question_type = 'single_answer', correctanswer1 = 0, correctanswer2 = 1, "
                                              "correctanswer3 = 0, correctanswer4 = 0 WHERE rowid = 1; "
                                              "UPDATE IIS_Exam33 SET question_type = 'multiple_answer', correctanswer1 = 1, correctanswer2 = 0, "
                                              "correctanswer3 = 1, correctanswer4 = 1 WHERE rowid = 2"));
    ReviewWindow *w = openReview(3);
    QCOMPARE(answerControls(w), QStringLiteral("o:2"));
    click(w, "CmdNextQ");
    QCOMPARE(answerControls(w), QStringLiteral("c:1011"));
    click(w, "cmdPrevQ");
    QCOMPARE(answerControls(w), QStringLiteral("o:2"));
    // Previous on the first question keeps the right controls too.
    click(w, "cmdPrevQ");
    QCOMPARE(answerControls(w), QStringLiteral("o:2"));
}

void TestReview::exhibitControlFollowsTheQuestion_data()
{
    QTest::addColumn<bool>("demo");
    QTest::newRow("full") << false;
    QTest::newRow("demo") << true;
}

void TestReview::exhibitControlFollowsTheQuestion()
{
    QFETCH(bool, demo);
    const Edition edition = demo ? Edition::Demo : Edition::Full;
    useEdition(edition);
    WorkFolder wf(edition, 6);
    sqlExec(wf.databaseFile(), QStringLiteral("UPDATE IIS_Exam11 SET diagram1 = 'zero.png' WHERE rowid = 1; "
                                              "UPDATE IIS_Exam11 SET diagram1 = 'one.png' WHERE rowid = 2; "
                                              "UPDATE IIS_Exam11 SET diagram1 = '' WHERE rowid = 3; "
                                              "UPDATE IIS_Exam11 SET diagram1 = 'four.png' WHERE rowid = 4; "
                                              "UPDATE IIS_Exam11 SET diagram1 = NULL WHERE rowid = 5; "
                                              "UPDATE IIS_Exam11 SET diagram1 = 'six.png' WHERE rowid = 6"));
    ReviewWindow *w = openReview(1);
    // The first question's exhibit can be opened without moving away first.
    QVERIFY(w->exhibitControl()->isVisible());
    QCOMPARE(state().gDiagram, QStringLiteral("zero.png"));
    const struct
    {
        const char *button;
        bool shown;
        const char *diagram;
    } steps[] = {{"CmdNextQ", true, "one.png"}, {"CmdNextQ", false, ""},        {"CmdNextQ", true, "four.png"},
                 {"CmdNextQ", false, ""},       {"CmdNextQ", true, "six.png"},  {"CmdNextQ", true, "six.png"},
                 {"cmdPrevQ", false, ""},       {"cmdPrevQ", true, "four.png"}, {"cmdPrevQ", false, ""}};
    for (const auto &step : steps) {
        click(w, step.button);
        QCOMPARE(w->exhibitControl()->isVisible(), step.shown);
        QCOMPARE(state().gDiagram, QString::fromLatin1(step.diagram));
    }
}

void TestReview::exhibitShowsThePictureOfTheCurrentQuestion()
{
    WorkFolder wf(Edition::Full, 8);
    QImage(30, 10, QImage::Format_RGB32).save(QStringLiteral("a.png"));
    QImage(60, 20, QImage::Format_RGB32).save(QStringLiteral("b.png"));
    sqlExec(wf.databaseFile(), QStringLiteral("UPDATE IIS_Exam22 SET diagram1 = 'a.png' WHERE rowid = 2; "
                                              "UPDATE IIS_Exam22 SET diagram1 = 'b.png' WHERE rowid = 4"));
    ReviewWindow *w = openReview(2);
    for (int k = 0; k < 3; ++k)
        click(w, "CmdNextQ");
    click(w, "Picture1");
    ManagedWindow *exhibit = windows().form2C.window();
    QVERIFY(exhibit && exhibit->isVisible());
    QVERIFY(!w->isVisible());
    QCOMPARE(child<QLabel>(exhibit, QStringLiteral("Picture1"))->pixmap().size(), QSize(60, 20));

    click(exhibit, "Command1");
    QVERIFY(w->isVisible());
    QCOMPARE(counter(w), QStringLiteral("4"));
    click(w, "cmdPrevQ");
    click(w, "cmdPrevQ");
    click(w, "Picture1");
    QCOMPARE(child<QLabel>(exhibit, QStringLiteral("Picture1"))->pixmap().size(), QSize(30, 10));
}

void TestReview::endReturnsToTheMainWindowAndTheClockRunsOn_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("End") << "click";
    QTest::newRow("access key") << "alt+e";
    QTest::newRow("close box") << "close";
}

void TestReview::endReturnsToTheMainWindowAndTheClockRunsOn()
{
    QFETCH(QString, how);
    WorkFolder wf(Edition::Full, 10);
    sqlExec(wf.databaseFile(), QStringLiteral("UPDATE IIS_Exam11 SET question_type = 'single_answer', correctanswer1 = 0, correctanswer2 = 0, "
                                              "correctanswer3 = 1, correctanswer4 = 0, diagram1 = NULL WHERE rowid = 1; "
                                              "UPDATE IIS_Exam11 SET question_type = 'multiple_answer', diagram1 = 'x.png' WHERE rowid = 5"));
    ReviewWindow *w = openReview(1);
    const qint64 firstId = shownId(w);
    for (int k = 0; k < 4; ++k)
        click(w, "CmdNextQ");
    QCOMPARE(answerControls(w).left(2), QStringLiteral("c:"));
    for (int k = 0; k < 3; ++k)
        w->clock()->tick();

    if (how == QLatin1String("click")) {
        click(w, "cmdEnd");
    } else if (how == QLatin1String("alt+e")) {
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_E, Qt::AltModifier);
    } else {
        w->close();
    }
    QTRY_VERIFY(!w->isVisible());
    QVERIFY(windows().form1.isVisible());
    QVERIFY(w->clock()->isRunning());
    QCOMPARE(state().gDiagram, QString());

    // The same window comes back on question 1, with the clock going on.
    w->clock()->tick();
    ReviewWindow *again = openReview(1);
    QCOMPARE(again, w);
    QVERIFY(w->isVisible());
    QCOMPARE(counter(w), QStringLiteral("1"));
    QCOMPARE(shownId(w), firstId);
    QCOMPARE(answerControls(w), QStringLiteral("o:3"));
    QVERIFY(!w->exhibitControl()->isVisible());
    QCOMPARE(child<QLabel>(w, QStringLiteral("lblClock"))->text(), QStringLiteral("00:00:04"));
    click(w, "CmdNextQ");
    QCOMPARE(counter(w), QStringLiteral("2"));
}

void TestReview::clicksAndTypingNeverReachTheKey()
{
    WorkFolder wf(Edition::Full, 6);
    sqlExec(wf.databaseFile(), QStringLiteral("UPDATE IIS_Exam11 SET question_type = 'multiple_answer' WHERE rowid = 1; "
                                              "UPDATE IIS_Exam11 SET question_type = 'single_answer' WHERE rowid = 2"));
    const QString keysBefore = storedKeys(wf.databaseFile(), QStringLiteral("IIS_Exam11"));
    ReviewWindow *w = openReview(1);

    for (int row = 0; row < 2; ++row) {
        const QString before = answerControls(w);
        for (int k = 1; k <= 4; ++k) {
            QAbstractButton *box = child<QCheckBox>(w, QStringLiteral("Check%1").arg(k));
            if (!box->isVisible())
                box = child<QRadioButton>(w, QStringLiteral("Option%1").arg(k));
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            QTest::keyClick(box, Qt::Key_Space);
        }
        QCOMPARE(answerControls(w), before);
        auto *explanation = child<QPlainTextEdit>(w, QStringLiteral("Text3"));
        const QString text = explanation->toPlainText();
        explanation->setFocus();
        QTest::keyClicks(explanation, QStringLiteral("edited"));
        QCOMPARE(explanation->toPlainText(), text);
        // Even a change made past the controls stays on screen only.
        child<QCheckBox>(w, QStringLiteral("Check1"))->setChecked(!child<QCheckBox>(w, QStringLiteral("Check1"))->isChecked());
        click(w, "CmdNextQ");
    }
    click(w, "cmdEnd");
    windows().reviewFor(1)->discard();
    QCOMPARE(storedKeys(wf.databaseFile(), QStringLiteral("IIS_Exam11")), keysBefore);
}

void TestReview::clockHoldsAtItsLargestCount()
{
    WorkFolder wf(Edition::Full, 3);
    ReviewWindow *w = openReview(1);
    w->clock()->stop();
    for (int k = 0; k < 32767; ++k)
        w->clock()->tick();
    auto *clock = child<QLabel>(w, QStringLiteral("lblClock"));
    QCOMPARE(clock->text(), QStringLiteral("09:06:07"));
    w->clock()->tick();
    QCOMPARE(clock->text(), QStringLiteral("09:06:07"));
}

void TestReview::emptyKeyTableDoesNotFail()
{
    WorkFolder wf(Edition::Full, 3);
    sqlExec(wf.databaseFile(), QStringLiteral("DELETE FROM IIS_Exam33"));
    ReviewWindow *w = openReview(3);
    QVERIFY(w && w->isVisible());
    QCOMPARE(counter(w), QStringLiteral("1"));
    for (const char *button : {"CmdNextQ", "cmdPrevQ", "Picture1"}) {
        click(w, button);
        QCOMPARE(counter(w), QStringLiteral("1"));
        QVERIFY(w->isVisible());
    }
    QVERIFY(!w->exhibitControl()->isVisible());
    click(w, "cmdEnd");
    QVERIFY(windows().form1.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
}

void TestReview::menuOpenedBeforeAChangeShowsTheBankAsChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("questions");
    QTest::newRow("unchanged") << QString() << 58;
    QTest::newRow("another program adds a question") << "INSERT INTO IIS_Exam11 (ID, question_type, question, answer1, correctanswer1) "
                                                       "VALUES (1000, 'single_answer', 'Added', 'Yes', 1)"
                                                    << 59;
    QTest::newRow("another program removes two") << "DELETE FROM IIS_Exam11 WHERE ID IN (3, 4)" << 56;
}

void TestReview::menuOpenedBeforeAChangeShowsTheBankAsChanged()
{
    // Opening the Review menu checks and counts the banks it offers; a bank
    // changed before the entry is picked is counted again.
    QFETCH(QString, change);
    QFETCH(int, questions);
    WorkFolder wf(Edition::Full, 58);
    windows().form1.show();
    QWidget *main = windows().form1.window();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    auto *menu = main->findChild<QMenu *>(QStringLiteral("mnuFile"));
    QTest::keyClick(main, Qt::Key_R, Qt::AltModifier);
    QTRY_VERIFY(menu->isVisible());
    QApplication::processEvents();
    menu->hide();
    if (!change.isEmpty())
        sqlExec(wf.databaseFile(), change);

    ReviewWindow *w = openReview(1);
    QVERIFY(w && w->isVisible());
    QCOMPARE(child<QPlainTextEdit>(w, QStringLiteral("text2_0"))->accessibleName(), QStringLiteral("Question 1 of %1").arg(questions));
}

QTEST_MAIN(TestReview)
#include "tst_review.moc"
