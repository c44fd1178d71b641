#include "review/reviewwindow.h"

#include "ui/accessiblenames.h"
#include "ui/designfonts.h"
#include "ui/guard.h"
#include "data/programstate.h"
#include "ui/twips.h"
#include "ui/editioncursor.h"
#include "ui/fieldbinder.h"
#include "data/bankcheck.h"
#include "data/boundcursor.h"
#include "data/examdatabase.h"
#include "data/catalogue.h"
#include "exam/answercontrols.h"
#include "exam/clock.h"
#include "exam/displayonly.h"
#include "exam/exhibit.h"
#include "exam/questioncard.h"

#include "ui_reviewwindow.h"

#include <QButtonGroup>

ReviewWindow::ReviewWindow(int examNo, QWidget *parent)
    : ManagedWindow(parent)
    , ui(new Ui::Form11)
    , m_examNo(examNo)
{
    ui->setupUi(this);
    const CatalogueEntry *entry = catalogue::entry(examNo);
    if (entry)
        setObjectName(entry->reviewWindow);
    setWindowTitle(edition().reviewCaption(examNo));
    setBackground(this, rgbHex(0xC0C0C0));

    // One counter label per window, named after its exam.
    m_counter = ui->LblRec_Count11;
    if (entry)
        m_counter->setObjectName(QStringLiteral("LblRec_Count") + QString::number(entry->reviewExamNo));
    ui->Text4->hide();
    ui->Label2->setFont(designFont(font().family(), font().pointSizeF(), true));
    m_counter->setFont(designFont(font().family(), 12, true));
    ui->lblClock->setFont(designFont(font().family(), 12, true));
    fitCaptions(ui->lblClock, {QStringLiteral("ClockDisplay"), FormatClock(0)});
    setTextColour(ui->lblClock, rgbHex(0x800000));
    ui->Text3->setFont(designFont(QStringLiteral("MS Sans Serif"), 9.75));

    if (edition().isDemo) {
        // The demo's exhibit control is a small bitmap, hidden until a move
        // lands on a question with an exhibit.
        delete ui->Picture1;
        ui->Picture1 = nullptr;
        auto *picture = new PictureButton(ui->centralwidget);
        picture->setObjectName(QStringLiteral("Picture1"));
        picture->setPixmap(QPixmap(QStringLiteral(":/art/exhibit_button.png")));
        picture->setGeometry(twipsRect(10320, 600, 1575, 735));
        picture->hide();
        connect(picture, &PictureButton::clicked, this, &ReviewWindow::exhibitClicked);
        m_exhibit = picture;
    } else {
        // Form11 draws its button a little lower than the other review windows.
        const bool lower = objectName() == QLatin1String("Form11");
        placeTwips(this, {{"Picture1", 10440, lower ? 720 : 600, 1335, 735}});
        ui->Picture1->setFont(designFont(font().family(), 12));
        connect(ui->Picture1, &QPushButton::clicked, this, &ReviewWindow::exhibitClicked);
        m_exhibit = ui->Picture1;
    }

    // The key is only shown here; clicks on it go nowhere.
    QuestionCard::Parts parts;
    parts.question = ui->text2_0;
    parts.answers = {ui->text2_1, ui->text2_2, ui->text2_4, ui->text2_5};
    parts.checks = {ui->Check1, ui->Check2, ui->Check3, ui->Check4};
    parts.options = {ui->Option1, ui->Option2, ui->Option3, ui->Option4};
    parts.explanation = ui->Text3;
    parts.textFamily = QStringLiteral("Courier New");
    parts.keyOnly = true;
    m_card = new QuestionCard(this, parts);

    m_clock = new SecondsClock(this);
    connect(m_clock, &SecondsClock::ticked, this, [this](int count) { ui->lblClock->setText(FormatClock(count)); });

    m_iis = new BoundCursor(this);
    m_iis->setObjectName(QStringLiteral("iis"));
    bindings(m_iis)->bind(ui->Text1, QStringLiteral("ID"));
    bindings(m_iis)->bind(ui->Text4, QStringLiteral("question_type"));
    m_card->bind(m_iis);

    connect(ui->CmdNextQ, &QPushButton::clicked, this, [this] { guarded(this, [this] { nextClicked(); }); });
    connect(ui->cmdPrevQ, &QPushButton::clicked, this, [this] { guarded(this, [this] { previousClicked(); }); });
    connect(ui->cmdEnd, &QPushButton::clicked, this, [this] { guarded(this, [this] { endClicked(); }); });

    a11y::name(ui->Text1, QStringLiteral("Question ID"));
    a11y::name(ui->lblClock, QStringLiteral("Time spent reviewing"), QStringLiteral("Hours, minutes and seconds since the review began"));
    a11y::name(m_exhibit, QStringLiteral("Exhibit"), QStringLiteral("Shows the picture this question refers to"));
    a11y::followScreenOrder(this);
}

ReviewWindow::~ReviewWindow() { delete ui; }

void ReviewWindow::prepare(int examNo)
{
    try {
        ExamDatabase db = ExamDatabase::open(edition().databaseFile);
        db.keep();
        bankcheck::require(db, examNo, bankcheck::Use::Review);
        db.rowCount(statements::reviewTable(examNo));
    } catch (const DbError &) {
        // The window checks again when it opens and says what is wrong.
    }
}

void ReviewWindow::loadSteps()
{
    {
        ExamDatabase db = ExamDatabase::open(edition().databaseFile);
        bankcheck::require(db, m_examNo, bankcheck::Use::Review);
    }
    m_clock->start();
    m_recCount = 1;
    showCount();
    // Read-only: nothing clicked or typed here can reach the key table.
    aimAtEdition(m_iis, statements::reviewTable(m_examNo), BoundCursor::Kind::Snapshot);
    m_iis->refresh();
    showCount(); // now that the bank's size is known
    // The exhibit control follows the question on screen from the moment
    // the window opens: a first question with an exhibit shows it at once.
    followExhibit();
}

void ReviewWindow::creationSteps()
{
    showAnswerControls();
}

void ReviewWindow::unloadSteps()
{
    m_clock->stop();
    m_iis->close();
}

void ReviewWindow::closeBoxPressed()
{
    // Closing the window leaves review mode the way End does, so the main
    // window does not stay hidden.
    guarded(this, [this] { endClicked(); });
}

QVariant ReviewWindow::currentValue(const QString &field) const
{
    // An empty key table has no current record to read.
    return m_iis->hasCurrent() ? m_iis->value(field) : QVariant();
}

void ReviewWindow::showAnswerControls()
{
    m_card->showRows(ui->Text4->text());
}

void ReviewWindow::showCount()
{
    m_counter->setText(QString::number(m_recCount));
    a11y::nameQuestion(ui->text2_0, m_recCount, m_iis->isOpen() ? int(m_iis->recordCount()) : 0);
}

void ReviewWindow::followExhibit()
{
    const QVariant diagram = currentValue(QStringLiteral("diagram1"));
    state().gDiagram = diagram.toString();
    m_exhibit->setVisible(hasExhibit(diagram));
}

void ReviewWindow::nextClicked()
{
    m_iis->moveNext();
    showAnswerControls();
    ++m_recCount;
    showCount();
    if (m_iis->eof()) {
        m_iis->movePrevious();
        showAnswerControls();
        --m_recCount;
        showCount();
    }
    followExhibit();
}

void ReviewWindow::previousClicked()
{
    m_iis->movePrevious();
    showAnswerControls();
    --m_recCount;
    showCount();
    if (m_iis->bof()) {
        m_iis->moveNext();
        showAnswerControls();
        ++m_recCount;
        showCount();
    }
    followExhibit();
}

void ReviewWindow::endClicked()
{
    m_iis->moveFirst();
    m_recCount = 1;
    showCount();
    showAnswerControls();
    followExhibit();
    // Stays in memory on its first record; its clock keeps counting.
    emit endRequested();
}

void ReviewWindow::exhibitClicked()
{
    exhibitButtonClicked(this, currentValue(QStringLiteral("diagram1")));
}
