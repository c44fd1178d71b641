#include "exam/showanswerwindow.h"

#include "app/guard.h"
#include "app/programstate.h"
#include "app/twips.h"
#include "app/windows.h"
#include "buildsettings.h"
#include "data/boundcursor.h"
#include "data/catalogue.h"
#include "exam/clock.h"
#include "exam/displayonly.h"
#include "exam/exhibit.h"

#include "ui_showanswerwindow.h"

#include <QFontMetrics>
#include <QHideEvent>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>

namespace {
QFont fontOf(const QString &family, qreal points, bool bold = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}
} // namespace

ShowAnswerWindow::ShowAnswerWindow(QWidget *parent)
    : ManagedWindow(parent)
    , ui(new Ui::Form5)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("Form5"));
    const bool demo = edition().isDemo;
    setWindowTitle(edition().showAnswerCaption);
    setBackground(this, rgbHex(0xE0E0E0));

    placeTwips(this, {{"lblID", 0, 0, 1215, 495},
                      {"text2_1", 1320, 0, 1215, 495},
                      {"Label2", 2760, 120, 6015, 375},
                      {"lblClock", 8880, 120, 1455, 465},
                      {"text2_0", 120, 600, 10215, demo ? 1695 : 1935},
                      {"Check1", 120, 2760, 495, 495},
                      {"text2_2", 600, 2880, 9735, 615},
                      {"Check2", 120, 3555, 495, 495},
                      {"text2_3", 600, 3720, 9735, 615},
                      {"Check3", 120, 4485, 495, 495},
                      {"text2_4", 600, 4680, 9735, 615},
                      {"Check4", 120, 5520, 495, 495},
                      {"text2_5", 600, 5640, 9735, 615},
                      {"Label1", 600, 6240, 1215, 255},
                      {"Text3", 600, 6480, 9735, 1695},
                      {"cmdEnd", 10440, 6960, 1335, 735}});
    if (demo) {
        delete ui->Picture1;
        ui->Picture1 = nullptr;
    } else {
        placeTwips(this, {{"Picture1", 10440, 600, 1335, 735}});
        ui->Picture1->setFont(fontOf(font().family(), 12));
        connect(ui->Picture1, &QPushButton::clicked, this, &ShowAnswerWindow::exhibitClicked);
    }

    // The layout was drawn for a narrower face than most systems have; let
    // the note shrink a little rather than lose its last words.
    ui->Label2->setFont(fontOf(font().family(), 12));
    fitCaptions(ui->Label2, {ui->Label2->text()}, 8);
    setTextColour(ui->Label2, rgbHex(0xFF0000));
    ui->lblClock->setFont(fontOf(font().family(), 12, true));
    fitCaptions(ui->lblClock, {QStringLiteral("ClockDisplay"), FormatClock(0)});
    setTextColour(ui->lblClock, rgbHex(0x800000));
    ui->cmdEnd->setFont(fontOf(font().family(), 12, true));
    for (QPlainTextEdit *box : {ui->text2_0, ui->text2_2, ui->text2_3, ui->text2_4, ui->text2_5})
        box->setFont(fontOf(QStringLiteral("Courier New"), 9.75));
    ui->Text3->setFont(fontOf(QStringLiteral("MS Sans Serif"), 9.75));
    // The ticks show the key; the candidate must not seem able to change it.
    for (QCheckBox *box : {ui->Check1, ui->Check2, ui->Check3, ui->Check4})
        makeDisplayOnly(box);

    m_clock = new SecondsClock(this);
    connect(m_clock, &SecondsClock::ticked, this, [this](int count) { ui->lblClock->setText(FormatClock(count)); });

    m_data1 = new BoundCursor(this);
    m_data1->setObjectName(QStringLiteral("Data1"));
    m_data1->bind(ui->text2_1, QStringLiteral("ID"));
    m_data1->bind(ui->text2_0, QStringLiteral("question"));
    m_data1->bind(ui->Check1, QStringLiteral("correctanswer1"));
    m_data1->bind(ui->text2_2, QStringLiteral("answer1"));
    m_data1->bind(ui->Check2, QStringLiteral("correctanswer2"));
    m_data1->bind(ui->text2_3, QStringLiteral("answer2"));
    m_data1->bind(ui->Check3, QStringLiteral("correctanswer3"));
    m_data1->bind(ui->text2_4, QStringLiteral("answer3"));
    m_data1->bind(ui->Check4, QStringLiteral("correctanswer4"));
    m_data1->bind(ui->text2_5, QStringLiteral("answer4"));
    m_data1->bind(ui->Text3, QStringLiteral("explanation"));

    connect(ui->cmdEnd, &QPushButton::clicked, this, &ShowAnswerWindow::returnClicked);
}

ShowAnswerWindow::~ShowAnswerWindow() { delete ui; }

void ShowAnswerWindow::restartClock()
{
    m_clock->stop();
    m_clock->resetCount();
    ui->lblClock->setText(QStringLiteral("ClockDisplay"));
    m_clock->start();
}

void ShowAnswerWindow::loadSteps()
{
    restartClock();
    // The demo has exam 1's tables only.
    int examNo = 1;
    if (!edition().isDemo) {
        if (state().gExamNo == 1)
            examNo = 1;
        if (state().gExamNo == 2)
            examNo = 2;
        if (state().gExamNo == 3)
            examNo = 3;
    }
    m_data1->setDatabaseName(edition().databaseFile);
    // This cursor was always given the password without its "pwd=" prefix.
    m_data1->setConnect(QString::fromUtf8(PREPWISE_DB_CONNECT).remove(QStringLiteral("pwd=")));
    m_data1->setRecordSource(statements::answerRow(examNo));
    // A read-only cursor: nothing done in this window can reach the key.
    m_data1->setKind(BoundCursor::Kind::Snapshot);
    m_data1->refresh();
    m_hiddenWhileLoaded = false;
}

void ShowAnswerWindow::unloadSteps()
{
    m_clock->stop();
    m_data1->close();
}

void ShowAnswerWindow::showEvent(QShowEvent *event)
{
    ManagedWindow::showEvent(event);
    if (event->spontaneous() || !isLoaded() || !m_hiddenWhileLoaded)
        return;
    // Shown again without a fresh load (it was left hidden behind an
    // exhibit): showans may name another question by now, so read it again
    // rather than show a stale answer, and time this look from zero.
    m_hiddenWhileLoaded = false;
    guarded(this, [this] {
        m_data1->refresh();
        restartClock();
    });
}

void ShowAnswerWindow::hideEvent(QHideEvent *event)
{
    ManagedWindow::hideEvent(event);
    if (!event->spontaneous() && isLoaded())
        m_hiddenWhileLoaded = true;
}

void ShowAnswerWindow::closeBoxPressed() { returnClicked(); }

void ShowAnswerWindow::returnClicked()
{
    windows().form5.close();
    // An exam that ran out of time while this window was in front is over:
    // its window is closed, and showing it would start a new exam.
    if (windows().form211.isLoaded())
        guarded(this, [] { windows().form211.show(); });
    // The next "Show Answer Now !" builds this window afresh. Deleting it has
    // to wait until its own button has finished delivering the click.
    QPointer<ManagedWindow> self(this);
    QTimer::singleShot(0, [self] {
        WindowSlot &slot = windows().form5;
        if (self && slot.window() == self && !slot.isLoaded())
            slot.discard();
    });
}

void ShowAnswerWindow::exhibitClicked()
{
    const QVariant diagram = m_data1->hasCurrent() ? m_data1->value(QStringLiteral("diagram1")) : QVariant();
    exhibitButtonClicked(this, diagram);
}
