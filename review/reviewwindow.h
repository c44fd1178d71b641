#pragma once

#include "ui/managedwindow.h"

#include <QVariant>

namespace Ui {
class Form11;
}
class BoundCursor;
class QuestionCard;
class SecondsClock;
class QLabel;
class QWidget;

// Untimed browsing of one exam's whole question bank with its answer key:
// Form11, Form12 or Form13, by exam number.
class ReviewWindow final : public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReviewWindow)

public:
    explicit ReviewWindow(int examNo, QWidget *parent = nullptr);
    ~ReviewWindow() override;

    // Opens the bank and checks it for a review of exam examNo, keeping the
    // verdict and the bank's size for when the window opens; a problem is
    // left for the window to report.
    static void prepare(int examNo);

    int examNo() const { return m_examNo; }
    int recCount() const { return m_recCount; }
    BoundCursor *iis() const { return m_iis; }
    SecondsClock *clock() const { return m_clock; }
    // The Exhibit button (full edition) or picture (demo).
    QWidget *exhibitControl() const { return m_exhibit; }

signals:
    void exhibitRequested(); // gDiagram names the picture
    // End: the window is back on its first question and stays in memory.
    void endRequested();

protected:
    void loadSteps() override;
    void creationSteps() override;
    void unloadSteps() override;
    void closeBoxPressed() override;

private:
    void nextClicked();
    void previousClicked();
    void endClicked();
    void exhibitClicked();
    void showAnswerControls();
    void showCount();
    void followExhibit();
    QVariant currentValue(const QString &field) const;

    Ui::Form11 *ui;
    QuestionCard *m_card = nullptr;
    int m_examNo;
    // The question number shown; the window's own, not the exam's gRecCount.
    int m_recCount = 0;
    BoundCursor *m_iis = nullptr;
    SecondsClock *m_clock = nullptr;
    QWidget *m_exhibit = nullptr;
    QLabel *m_counter = nullptr;
};
