#include "app/windows.h"

#include "app/aboutbox.h"
#include "app/confirmdialog.h"
#include "app/helppage.h"
#include "app/mainwindow.h"
#include "app/managedwindow.h"
#include "app/programstate.h"
#include "app/splashwindow.h"
#include "exam/examwindow.h"
#include "exam/exhibitwindow.h"
#include "exam/showanswerwindow.h"
#include "results/scoresheet.h"
#include "results/wronganswerwindow.h"
#include "review/reviewwindow.h"

static Windows *makeWindows()
{
    auto *w = new Windows;
    w->form1.setFactory(QStringLiteral("Form1"), [] { return new MainWindow; });
    w->frmSplash.setFactory(QStringLiteral("frmSplash"), [] { return new SplashWindow; });
    w->dialog.setFactory(QStringLiteral("Dialog"), [] { return new ConfirmDialog; });
    w->form211.setFactory(QStringLiteral("Form211"), [] { return new ExamWindow; });
    w->form5.setFactory(QStringLiteral("Form5"), [] { return new ShowAnswerWindow; });
    w->form2C.setFactory(QStringLiteral("Form2C"), [] { return new ExhibitWindow; });
    w->form3.setFactory(QStringLiteral("Form3"), [] { return new ScoreSheet; });
    w->frmAbout.setFactory(QStringLiteral("frmAbout"), [] { return new AboutBox; });
    for (int k = 1; k <= 3; ++k) {
        w->wrong[k - 1].setFactory(QStringLiteral("Form4%1").arg(k), [k] { return new WrongAnswerWindow(k); });
        w->review[k - 1].setFactory(QStringLiteral("Form1%1").arg(k), [k] { return new ReviewWindow(k); });
    }
    for (int p = 1; p <= 4; ++p)
        w->help[p - 1].setFactory(QStringLiteral("Form3%1").arg(p), [p] { return new HelpPage(p); });
    return w;
}

Windows &windows()
{
    // Never destroyed: widgets must not outlive the application object, and
    // ending the program runs no window's closing steps.
    static Windows *w = makeWindows();
    return *w;
}

WindowSlot *Windows::wrongFor(int examNo)
{
    return edition().offers(examNo) ? &wrong[examNo - 1] : nullptr;
}

WindowSlot *Windows::reviewFor(int examNo)
{
    return edition().offers(examNo) ? &review[examNo - 1] : nullptr;
}

void Windows::discardAll()
{
    for (WindowSlot *s : {&frmSplash, &dialog, &form211, &form5, &form2C, &form3, &frmAbout})
        s->discard();
    for (auto &s : wrong)
        s.discard();
    for (auto &s : review)
        s.discard();
    for (auto &s : help)
        s.discard();
    form1.discard();
}
