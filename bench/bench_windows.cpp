// Every window of an attempt and the review, each opened as the candidate
// opens it, beside the limit it can approach: the same window built from its
// .ui with the same texts, no database work, in the same process and run.
// Also the score sheet's Exit (the reset of the ticks) beside the
// whole-table reset statement on plain SQLite, and Next / Previous in the
// review. Banks of 58, 100,000 and 1,000,000 questions (exam 1 is large;
// the attempt always draws 58). Figures are medians of RUNS runs (default 7).
//
//   xvfb-run -a build/bench/bench_windows [QUESTIONS ...]
//
// The exam dialog checks the bank and makes the draw while it is read, and
// the Review menu checks and counts the banks it offers; COLD=1 measures
// the windows when another program has written to the file meanwhile.

#include "benchsupport.h"

#include "data/programstate.h"
#include "app/windows.h"
#include "data/attemptstore.h"
#include "editions/profiles.h"

#include "ui_examwindow.h"
#include "ui_reviewwindow.h"
#include "ui_scoresheet.h"
#include "ui_showanswerwindow.h"
#include "ui_wronganswerwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <cstdio>
#include <map>
#include <optional>
#include <sqlite3.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#define RUNNING_ON_VALGRIND 0
#endif

namespace {

// Under callgrind each measured step is dumped on its own, named "real
// exam", "bare exam" and so on; bench/callgrind_sections.sh prints their
// instruction counts. Elsewhere this does nothing.
class Section
{
public:
    explicit Section(const char *name) : m_name(name) { CALLGRIND_ZERO_STATS; }
    ~Section() { CALLGRIND_DUMP_STATS_AT(m_name.constData()); }
    Section(const Section &) = delete;
    Section &operator=(const Section &) = delete;

private:
    QByteArray m_name;
};

void settle(QWidget *w)
{
    QApplication::processEvents();
    if (w)
        w->repaint();
    QApplication::processEvents();
}

// What a window shows: every named control's text, tick, visibility, and
// the fonts and colours the window gave it, so that the bare build paints
// the same thing.
struct Look
{
    struct Control
    {
        QString text;
        bool checked = false;
        bool hidden = false;
        std::optional<QFont> font;
        std::optional<QPalette> palette;
    };
    QString title;
    QFont font;
    std::map<QString, Control> controls;
};

Look lookOf(QWidget *window)
{
    Look look;
    look.title = window->windowTitle();
    look.font = window->font();
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->objectName().isEmpty())
            continue;
        Look::Control c;
        c.hidden = w->isHidden();
        if (w->testAttribute(Qt::WA_SetFont))
            c.font = w->font();
        if (w->testAttribute(Qt::WA_SetPalette))
            c.palette = w->palette();
        if (auto *l = qobject_cast<QLabel *>(w))
            c.text = l->text();
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            c.text = e->text();
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            c.text = t->toPlainText();
        else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            c.text = p->toPlainText();
        else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            c.text = b->text();
            c.checked = b->isChecked();
        }
        look.controls[w->objectName()] = c;
    }
    return look;
}

void give(QWidget *window, const Look &look, bool textsOnly = false)
{
    if (!textsOnly) {
        window->setWindowTitle(look.title);
        window->setFont(look.font);
    }
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const auto it = look.controls.find(w->objectName());
        if (it == look.controls.end())
            continue;
        const Look::Control &c = it->second;
        if (!textsOnly && c.font)
            w->setFont(*c.font);
        if (!textsOnly && c.palette)
            w->setPalette(*c.palette);
        if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(c.text);
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setText(c.text);
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            t->setPlainText(c.text);
        else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            p->setPlainText(c.text);
        else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            b->setText(c.text);
            b->setChecked(c.checked);
        }
        w->setHidden(c.hidden);
    }
}

// The bare build: the window's .ui on a plain QMainWindow, given the texts
// the real window showed, maximised over the same screen, painted.
template<class Form> QMainWindow *showBare(const Look &look)
{
    auto *w = new QMainWindow;
    Form ui;
    ui.setupUi(w);
    give(w, look);
    if (QScreen *screen = w->screen())
        w->setGeometry(screen->availableGeometry());
    w->showMaximized();
    settle(w);
    return w;
}

template<class Form> double openBare(const char *section, const Look &look)
{
    Section counted(section);
    QElapsedTimer t;
    t.start();
    QMainWindow *w = showBare<Form>(look);
    const double us = t.nsecsElapsed() / 1000.0;
    delete w;
    QApplication::processEvents();
    return us;
}

QAbstractButton *button(WindowSlot &slot, const char *name)
{
    auto *b = slot.window() ? slot.window()->findChild<QAbstractButton *>(QLatin1String(name)) : nullptr;
    if (!b)
        qFatal("%s has no %s", qPrintable(slot.window() ? slot.window()->objectName() : QString()), name);
    return b;
}

// Clicks and waits until `slot`'s window is painted; microseconds.
double openBy(QAbstractButton *b, WindowSlot &slot, const char *section)
{
    Section counted(section);
    QElapsedTimer t;
    t.start();
    b->click();
    settle(slot.window());
    return t.nsecsElapsed() / 1000.0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void sqlOn(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The program may hold the file for a moment (a commit); wait as it does.
    sqlite3_busy_timeout(db, 3000);
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("the bench's own write failed: %s", sqlite3_errmsg(db));
    sqlite3_close(db);
}

// Another program changes the file and changes it back, in two commits:
// what the windows show is the same, but the file has been written. (A
// write of the values a row already holds leaves the file as it was.)
void touch(const QString &file)
{
    for (int i = 0; i < 2; ++i)
        sqlOn(file, "UPDATE IIS_Exam1 SET correctanswer1 = 1 - correctanswer1 WHERE ID = (SELECT min(ID) FROM IIS_Exam1)");
}

// Every drawn question ticked, as after a candidate answered them all.
void tickDrawn(const QString &file)
{
    sqlOn(file, "UPDATE IIS_Exam1 SET correctanswer1 = 1, correctanswer3 = 1 WHERE ID IN (SELECT ID FROM tblrandom)");
}

// The whole-table reset statement on plain SQLite.
double rawReset(const QString &file)
{
    tickDrawn(file);
    QElapsedTimer t;
    t.start();
    sqlOn(file, "UPDATE IIS_Exam1 SET correctanswer1 = 0, correctanswer2 = 0, correctanswer3 = 0, correctanswer4 = 0");
    return t.nsecsElapsed() / 1000.0;
}

// The same statement restricted to the ticked rows on plain SQLite: what
// any write of a few rows costs on this disk (its commit is most of it).
double rawRestrictedReset(const QString &file)
{
    tickDrawn(file);
    QElapsedTimer t;
    t.start();
    sqlOn(file, "UPDATE IIS_Exam1 SET correctanswer1 = 0, correctanswer2 = 0, correctanswer3 = 0, correctanswer4 = 0 "
                "WHERE correctanswer1 OR correctanswer2 OR correctanswer3 OR correctanswer4");
    return t.nsecsElapsed() / 1000.0;
}

struct Series
{
    std::vector<double> real, bare;
};

void print(const char *what, const Series &s)
{
    bench::report(QString::fromLatin1(what), median(s.real), median(s.bare));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installEdition(fullEdition());
    // A box asking the user something would stop the run: say what it was
    // and answer it with its default.
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            QString text = box->windowTitle();
            if (auto *m = qobject_cast<QMessageBox *>(box))
                text += QStringLiteral(": ") + m->text();
            std::fprintf(stderr, "a box appeared and was closed: %s\n", qPrintable(text));
            box->close();
        }
    });
    watchdog.start(500);
    const int runs = qMax(1, qEnvironmentVariableIntValue("RUNS") ? qEnvironmentVariableIntValue("RUNS") : 7);
    // COLD=1: another program writes to the file while the dialog or the
    // menu is open, so nothing worked out ahead may be used.
    const bool cold = qEnvironmentVariableIntValue("COLD") != 0;
    QList<qint64> sizes{58, 100000, 1000000};
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i)
            sizes << QByteArray(argv[i]).toLongLong();
    }
    for (qint64 size : sizes) {
        const QString bank = bench::largeBank(size, true);
        const QString file = bench::enterWorkCopy(bank, QStringLiteral("windows"), size);
        std::printf("bank of %lld questions in exam 1, attempt of 58; medians of %d runs; ratio = real / bare\n",
                    static_cast<long long>(size), runs);

        Series exam, show, sheet, wrong, exitReset, resetAlone, resetFloor, review, next, previous;
        for (int run = 0; run < runs; ++run) {
            Windows &win = windows();
            state() = ProgramState();
            state().gExamNo = 1;
            state().gCandName = QStringLiteral("Bench");
            win.form1.show();
            {
                // Counted apart: the dialog on screen and what it prepares.
                Section counted("real dialog");
                win.dialog.show();
                settle(win.dialog.window());
            }
            if (cold)
                touch(file);

            exam.real.push_back(openBy(button(win.dialog, "OKButton"), win.form211, "real exam"));
            exam.bare.push_back(openBare<Ui::Form211>("bare exam", lookOf(win.form211.window())));

            show.real.push_back(openBy(button(win.form211, "Command1"), win.form5, "real show answer"));
            show.bare.push_back(openBare<Ui::Form5>("bare show answer", lookOf(win.form5.window())));
            button(win.form5, "cmdEnd")->click();
            settle(win.form211.window());

            sheet.real.push_back(openBy(button(win.form211, "cmdEndExam"), win.form3, "real score sheet"));
            sheet.bare.push_back(openBare<Ui::Form3>("bare score sheet", lookOf(win.form3.window())));

            WindowSlot &wrongSlot = *win.wrongFor(1);
            wrong.real.push_back(openBy(button(win.form3, "CmdAnswers"), wrongSlot, "real wrong answers"));
            wrong.bare.push_back(openBare<Ui::Form41>("bare wrong answers", lookOf(wrongSlot.window())));
            button(wrongSlot, "cmdScoreRep")->click();
            settle(win.form3.window());

            // The reset on its own, then the whole Exit: the reset, letting go
            // of the attempt's windows and showing the main window.
            tickDrawn(file);
            QElapsedTimer t;
            t.start();
            {
                Section counted("real reset");
                attemptstore::resetTicks(file, 1);
                resetAlone.real.push_back(t.nsecsElapsed() / 1000.0);
            }
            resetFloor.real.push_back(resetAlone.real.back());
            resetFloor.bare.push_back(rawRestrictedReset(file));
            tickDrawn(file);
            t.restart();
            {
                Section counted("real exit");
                button(win.form3, "CmdExit")->click();
                QApplication::processEvents();
                exitReset.real.push_back(t.nsecsElapsed() / 1000.0);
            }
            if (sqlite3 *db = nullptr; sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
                sqlite3_stmt *st = nullptr;
                sqlite3_prepare_v2(db, "SELECT count(*) FROM IIS_Exam1 WHERE correctanswer1 OR correctanswer2 OR correctanswer3 OR correctanswer4", -1, &st, nullptr);
                if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int64(st, 0) != 0)
                    qFatal("Exit left ticks behind");
                sqlite3_finalize(st);
                sqlite3_close(db);
            }
            // Under callgrind the whole-table statement on a large bank
            // would take minutes; its count is taken on its own (see README).
            exitReset.bare.push_back(RUNNING_ON_VALGRIND ? 0.0 : rawReset(file));
            resetAlone.bare.push_back(exitReset.bare.back());

            WindowSlot &reviewSlot = *win.reviewFor(1);
            // The candidate opens the menu with the review entries, then picks
            // one: the window opens from the pick.
            if (auto *menu = win.form1.window()->findChild<QMenu *>(QStringLiteral("mnuFile"))) {
                Section counted("real menu");
                menu->popup(win.form1.window()->mapToGlobal(QPoint(0, 0)));
                settle(menu);
                menu->hide();
            }
            if (cold)
                touch(file);
            state().gExamNo = 11;
            t.restart();
            {
                Section counted("real review");
                reviewSlot.show();
                settle(reviewSlot.window());
                review.real.push_back(t.nsecsElapsed() / 1000.0);
            }
            review.bare.push_back(openBare<Ui::Form11>("bare review", lookOf(reviewSlot.window())));
            auto *nextButton = button(reviewSlot, "CmdNextQ");
            auto *previousButton = button(reviewSlot, "cmdPrevQ");
            for (int i = 0; i < 15; ++i) {
                {
                    Section counted("real next");
                    t.restart();
                    nextButton->click();
                    reviewSlot.window()->repaint();
                    next.real.push_back(t.nsecsElapsed() / 1000.0);
                }
                {
                    Section counted("real previous");
                    t.restart();
                    previousButton->click();
                    reviewSlot.window()->repaint();
                    previous.real.push_back(t.nsecsElapsed() / 1000.0);
                }
            }
            // Bare: the same window repainted after its texts change.
            {
                const Look look = lookOf(reviewSlot.window());
                QMainWindow *w = showBare<Ui::Form11>(look);
                for (int i = 0; i < 30; ++i) {
                    Look moved = look;
                    for (auto &c : moved.controls)
                        if (!c.second.text.isEmpty())
                            c.second.text += QString::number(i % 2);
                    Section counted(i % 2 ? "bare previous" : "bare next");
                    t.restart();
                    give(w, moved, true);
                    w->repaint();
                    (i % 2 ? previous : next).bare.push_back(t.nsecsElapsed() / 1000.0);
                }
                delete w;
            }
            button(reviewSlot, "cmdEnd")->click();
            QApplication::processEvents();
            win.discardAll();
            QApplication::processEvents();
        }
        print("OK to first question (exam window)", exam);
        print("Show Answer Now (show answer window)", show);
        print("End Exam to score sheet", sheet);
        print("View Answers (wrong answers window)", wrong);
        print("review window: open", review);
        print("review window: Next (target 5 ms)", next);
        print("review window: Previous (target 5 ms)", previous);
        bench::report(QStringLiteral("reset of the ticks vs whole-table statement"), median(resetAlone.real), median(resetAlone.bare));
        bench::report(QStringLiteral("reset of the ticks vs raw ticked-rows update"), median(resetFloor.real), median(resetFloor.bare));
        bench::report(QStringLiteral("score sheet Exit (target 50 ms) vs same"), median(exitReset.real), median(exitReset.bare));
    }
    std::fflush(stdout);
    std::_Exit(0);
}
