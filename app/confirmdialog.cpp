#include "app/confirmdialog.h"

#include "app/guard.h"
#include "app/programstate.h"
#include "app/twips.h"
#include "app/windows.h"
#include "exam/draw.h"

#include "ui_confirmdialog.h"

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

    placeTwips(this, {
                         {"Label1", 240, 240, 5535, 1335},
                         {"OKButton", 1320, 2040, 1455, 495},
                         {"CancelButton", 3240, 2040, 1455, 495},
                     });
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
}

void ConfirmDialog::ok()
{
    const int examNo = state().gExamNo;
    const bool accepted = edition().isDemo ? examNo == 1 : (examNo >= 1 && examNo <= 3);
    if (!accepted)
        return;

    bool refused = false;
    const bool started = guarded(this, [&refused] {
        try {
            windows().form211.show();
        } catch (const DrawRefused &) {
            refused = true; // the candidate has read why
        }
    });
    if (refused) {
        // No exam to take: back to where a new choice can be made.
        windows().frmSplash.hide();
        windows().dialog.hide();
        windows().form1.show();
        return;
    }
    if (!started)
        return;
    windows().frmSplash.hide();
    windows().form1.hide();
    if (edition().isDemo)
        windows().dialog.hide();
}

void ConfirmDialog::cancel()
{
    guarded(this, [] { windows().form1.show(); });
}
