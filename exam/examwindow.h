#pragma once

#include "app/managedwindow.h"
#include "exam/answercontrols.h"

class BoundCursor;
class QButtonGroup;
class SecondsClock;

namespace Ui {
class Form211;
}

// Form211: the timed exam. Opening it draws the questions, binds the cursor
// to them and starts the countdown; the candidate's ticks live in the bound
// check boxes and reach the response table whenever the cursor leaves a row.
class ExamWindow final : public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExamWindow)

public:
    explicit ExamWindow(QWidget *parent = nullptr);
    ~ExamWindow() override;

    void nextQuestion();
    void previousQuestion();
    void endExam();
    void showAnswerNow();
    void exhibitClicked();
    void togglePause();
    void clockTicked(int elapsed);
    void showAnswerControls();

protected:
    void loadSteps() override;
    void unloadSteps() override;
    void closeBoxPressed() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyLayout();
    void showRecordCount();
    void afterMove();

    Ui::Form211 *ui;
    BoundCursor *m_iis;
    BoundCursor *m_data1;
    SecondsClock *m_clock;
    QButtonGroup *m_options;
    AnswerControls m_answers;
    bool m_ending = false;
};
