#include "app/confirmdialog.h"

#include "data/programstate.h"
#include "ui/twips.h"
#include "exam/attempt.h"

#include "ui_confirmdialog.h"

#include <QTimer>

ConfirmDialog::ConfirmDialog(QWidget *parent)
    : ManagedWindow(parent)
    , ui(new Ui::Dialog)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(QStringLiteral("Please Note..."));
    // A fixed frame with only the close box, and no task bar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QFont base = font();
    base.setPointSizeF(8.25);
    setFont(base);
    QFont text = ui->Label1->font();
    text.setFamily(QStringLiteral("MS Sans Serif"));
    text.setPointSizeF(9.75);
    text.setBold(true);
    ui->Label1->setFont(text);
    ui->Label1->setTextFormat(Qt::PlainText);
    setBackground(ui->centralwidget, rgbHex(0xC0C0C0));

    setTabOrder(ui->OKButton, ui->CancelButton);

    connect(ui->OKButton, &QPushButton::clicked, this, &ConfirmDialog::ok);
    connect(ui->CancelButton, &QPushButton::clicked, this, &ConfirmDialog::cancel);
}

ConfirmDialog::~ConfirmDialog() { delete ui; }

void ConfirmDialog::loadSteps()
{
    ui->Label1->setText(edition().dialogText);
    ui->OKButton->setFocus();
}

void ConfirmDialog::present()
{
    setFixedSize(twips(6030), twips(3195));
    move(twips(2760), twips(3750));
    show();
    // The bank is opened and checked once the dialog is on screen, while the
    // candidate reads it; OK then finds it ready.
    QTimer::singleShot(0, this, [] { Attempt::current().prepare(); });
}

void ConfirmDialog::ok()
{
    if (!edition().offers(state().gExamNo))
        return;
    // The full edition keeps this dialog open behind the exam. While an
    // attempt is open its OK brings that attempt forward; starting another
    // would draw anew and clear the ticks still being reviewed.
    if (Attempt::current().isOpen())
        emit openAttemptRequested();
    else
        emit examRequested();
}

void ConfirmDialog::cancel() { emit cancelled(); }
