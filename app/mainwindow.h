#pragma once

#include "ui/managedwindow.h"

#include <functional>

namespace Ui {
class Form1;
}

class MainWindow final : public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // What ending the program does; tests replace it to watch for it.
    static std::function<void()> &programEnd();

    void startExam(int examNo);
    void reviewExam(int examNo);
    void askExit();

signals:
    // What the candidate asked for from the menus; the registry of windows
    // (app/handover.cpp) answers each one.
    void examChosen(int examNo); // gExamNo and gCandName are set
    void reviewRequested(int examNo); // gExamNo is the exam's review number
    // The menu with the review entries is open: the exams it offers may be
    // opened next.
    void reviewsOffered(const QList<int> &examNos);
    void historyRequested();
    void helpRequested(int page); // 1..4
    void aboutRequested();

protected:
    void closeBoxPressed() override;

private:
    Ui::Form1 *ui;
};

