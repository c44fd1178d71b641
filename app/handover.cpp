#include "app/handover.h"

#include "app/aboutbox.h"
#include "app/confirmdialog.h"
#include "app/helppage.h"
#include "app/mainwindow.h"
#include "app/splashwindow.h"
#include "app/windows.h"
#include "data/catalogue.h"
#include "data/programstate.h"
#include "exam/attempt.h"
#include "exam/draw.h"
#include "exam/examwindow.h"
#include "exam/exhibitwindow.h"
#include "exam/showanswerwindow.h"
#include "results/historywindow.h"
#include "results/scoresheet.h"
#include "results/wronganswerwindow.h"
#include "review/reviewwindow.h"
#include "ui/guard.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>

namespace handover {

namespace {

// Direct: the hand-over has happened, in its order, when the signal returns.
template<class Sender, class Signal, class Handler>
void on(Sender *sender, Signal signal, Handler handler)
{
    QObject::connect(sender, signal, sender, std::move(handler), Qt::DirectConnection);
}

bool anyWindowShown()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<ManagedWindow *>(w) && w->isVisible())
            return true;
    return false;
}

// Discarding deletes the window, which must not happen while its own button
// is still delivering the click; a window shown again meanwhile is kept.
void discardWhenIdle(WindowSlot &slot, ManagedWindow *window)
{
    QPointer<ManagedWindow> self(window);
    QTimer::singleShot(0, [&slot, self] {
        if (self && slot.window() == self && !slot.isLoaded())
            slot.discard();
    });
}

// The exhibit of any question window; the full edition hides the caller
// behind it, the demo leaves the caller usable.
void showExhibit(Windows &all, ManagedWindow *caller)
{
    // An exhibit window still open from an earlier click (the demo's caller
    // stays usable) would otherwise keep the earlier picture.
    if (all.exhibit.isLoaded())
        all.exhibit.close();
    const bool shown = guarded(caller, [&all] { all.exhibit.show(); });
    if (shown && !edition().isDemo)
        caller->hide();
}

template<class Window>
void wireExhibit(Windows &all, Window *caller)
{
    on(caller, &Window::exhibitRequested, [&all, caller] { showExhibit(all, caller); });
}

// OK on the dialog while an attempt is open: the attempt's window on screen
// comes forward rather than a new draw.
void bringAttemptForward(Windows &all, ConfirmDialog *dialog)
{
    QList<WindowSlot *> attemptWindows{&all.exhibit, &all.showAnswer, &all.exam, &all.scoreSheet};
    for (const CatalogueEntry &e : catalogue::entries())
        attemptWindows << all.wrongFor(e.examNo);
    for (WindowSlot *slot : attemptWindows) {
        if (slot && slot->isVisible()) {
            guarded(dialog, [slot] { slot->show(); });
            return;
        }
    }
    // Nothing of the attempt is on screen (the main window was brought
    // over it): its exam window while it runs, else its score sheet.
    WindowSlot &front = Attempt::current().phase() == Attempt::Phase::Running ? all.exam : all.scoreSheet;
    if (front.isLoaded())
        guarded(dialog, [&front] { front.show(); });
}

} // namespace

void wire(Windows &all, MainWindow *w)
{
    on(w, &MainWindow::examChosen, [&all, w] { guarded(w, [&all] { all.splash.show(); }); });
    on(w, &MainWindow::reviewRequested, [&all, w](int examNo) {
        WindowSlot *review = all.reviewFor(examNo);
        if (review && guarded(w, [review] { review->show(); }))
            all.main.hide();
    });
    // While the candidate picks from the menu, each bank it offers is
    // checked and counted, once the menu is on screen.
    on(w, &MainWindow::reviewsOffered, [w](const QList<int> &examNos) {
        QTimer::singleShot(0, w, [examNos] {
            for (int k : examNos)
                ReviewWindow::prepare(k);
        });
    });
    on(w, &MainWindow::historyRequested, [w] { guarded(w, [] { historyWindow().show(); }); });
    on(w, &MainWindow::helpRequested,
       [&all, w](int page) { guarded(w, [&all, page] { all.help[qBound(1, page, 4) - 1].show(); }); });
    on(w, &MainWindow::aboutRequested, [&all, w] { guarded(w, [&all] { all.about.show(); }); });
}

void wire(Windows &all, SplashWindow *w)
{
    on(w, &SplashWindow::nextRequested, [&all, w] {
        guarded(w, [&all, w] {
            all.confirm.show();
            w->hide();
        });
    });
}

void wire(Windows &all, ConfirmDialog *w)
{
    on(w, &ConfirmDialog::examRequested, [&all, w] {
        bool refused = false;
        const bool started = guarded(w, [&all, &refused] {
            try {
                all.exam.show(); // its load starts the attempt
            } catch (const DrawRefused &) {
                refused = true; // the candidate has read why
            }
        });
        if (refused) {
            // No exam to take: back to where a new choice can be made.
            all.splash.hide();
            all.confirm.hide();
            all.main.show();
            return;
        }
        if (!started)
            return;
        all.splash.hide();
        all.main.hide();
        // The full edition keeps the dialog open behind the exam.
        if (edition().isDemo)
            all.confirm.hide();
    });
    on(w, &ConfirmDialog::openAttemptRequested, [&all, w] { bringAttemptForward(all, w); });
    on(w, &ConfirmDialog::cancelled, [&all, w] { guarded(w, [&all] { all.main.show(); }); });
}

void wire(Windows &all, ExamWindow *w)
{
    // The sheet first: a sheet that cannot open leaves the exam window on
    // screen, still loaded, for another try.
    on(w, &ExamWindow::endedToScoreSheet, [&all, w] {
        guarded(w, [&all] {
            all.scoreSheet.show();
            all.exam.close(); // stops its clock
        });
    });
    on(w, &ExamWindow::answerRequested, [&all, w] {
        guarded(w, [&all, w] {
            w->hide();
            try {
                all.showAnswer.show();
            } catch (...) {
                // Never leave the candidate without a window to go on with.
                all.exam.show();
                throw;
            }
        });
    });
    wireExhibit(all, w);
}

void wire(Windows &all, ShowAnswerWindow *w)
{
    on(w, &ShowAnswerWindow::returnRequested, [&all, w] {
        all.showAnswer.close();
        // An exam that ran out of time while this window was in front is
        // over: its window is closed, and showing it would start a new exam.
        if (all.exam.isLoaded())
            guarded(w, [&all] { all.exam.show(); });
        // The next "Show Answer Now !" builds this window afresh.
        discardWhenIdle(all.showAnswer, w);
    });
    wireExhibit(all, w);
}

void wire(Windows &all, ExhibitWindow *w)
{
    on(w, &ExhibitWindow::returnRequested, [&all, w](const QStringList &windowNames) {
        WindowSlot &own = all.exhibit;
        if (edition().isDemo) {
            // The caller stayed open behind the exhibit.
            own.hide();
            own.close();
            discardWhenIdle(own, w);
            return;
        }
        guarded(w, [&all, &windowNames] {
            for (const QString &name : windowNames) {
                WindowSlot *slot = all.slotNamed(name);
                // A window that has been closed meanwhile (the exam ran out
                // of time behind the exhibit) is not brought back: showing it
                // would load it afresh, and for the exam window that means a
                // new draw.
                if (slot && slot->isLoaded())
                    slot->show();
            }
        });
        own.hide();
        own.close();
        if (!anyWindowShown())
            guarded(nullptr, [&all] { all.main.show(); });
    });
}

void wire(Windows &all, ScoreSheet *w)
{
    on(w, &ScoreSheet::answersRequested, [&all, w](int examNo) {
        WindowSlot *answers = all.wrongFor(examNo);
        // Shown before the sheet hides, so wrong answers that cannot open
        // leave the candidate on the sheet rather than on nothing.
        if (answers && guarded(w, [answers] { answers->show(); }))
            all.scoreSheet.hide();
    });
    on(w, &ScoreSheet::exited, [&all](const QStringList &windowsToDiscard) {
        WindowSlot &sheet = all.scoreSheet;
        for (const QString &name : windowsToDiscard) {
            WindowSlot *slot = all.slotNamed(name);
            if (slot && slot != &sheet)
                guarded(nullptr, [slot] { slot->discard(); });
        }
        guarded(nullptr, [&all] { all.main.show(); });
        // Last: this lets go of the sheet itself.
        sheet.hide();
        sheet.close();
        sheet.discard();
    });
}

void wire(Windows &all, WrongAnswerWindow *w)
{
    on(w, &WrongAnswerWindow::scoreSheetRequested, [&all, w] {
        if (!guarded(w, [&all] { all.scoreSheet.show(); }))
            return;
        w->hide();
        // The demo starts its review afresh next time.
        if (edition().isDemo) {
            if (WindowSlot *own = w->slot())
                own->discard(); // last: this lets go of the window itself
        }
    });
    wireExhibit(all, w);
}

void wire(Windows &all, ReviewWindow *w)
{
    on(w, &ReviewWindow::endRequested, [&all, w] {
        all.main.show();
        w->hide();
    });
    wireExhibit(all, w);
}

void wire(Windows &all, HelpPage *w)
{
    on(w, &HelpPage::returnRequested, [&all, w] {
        w->hide();
        all.main.show();
    });
}

void wire(Windows &all, AboutBox *w) { w->keepOver(all.main.window()); }

} // namespace handover
