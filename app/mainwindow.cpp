#include "app/mainwindow.h"

#include "app/guard.h"
#include "app/programstate.h"
#include "app/twips.h"
#include "app/windows.h"
#include "data/catalogue.h"

#include "ui_mainwindow.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QInputDialog>
#include <QMessageBox>

MainWindow::MainWindow(QWidget *parent)
    : ManagedWindow(parent)
    , ui(new Ui::Form1)
{
    ui->setupUi(this);
    const EditionProfile &e = edition();
    setWindowTitle(e.appTitle);
    setWindowIcon(QIcon(QStringLiteral(":/art/logo.png")));
    setBackground(ui->centralwidget, systemColour(0x80000001u));

    QAction *exams[] = {ui->mnuExamsub1, ui->mnuExamsub2, ui->mnuExamsub3};
    QAction *reviews[] = {ui->menuFileSubExam1, ui->menuFileSubExam2, ui->menuFileSubExam3};
    for (int k = 1; k <= 3; ++k) {
        exams[k - 1]->setText(e.examMenu[k - 1]);
        reviews[k - 1]->setText(e.reviewMenu[k - 1]);
        exams[k - 1]->setEnabled(e.offers(k));
        reviews[k - 1]->setEnabled(e.offers(k));
        connect(exams[k - 1], &QAction::triggered, this, [this, k] { startExam(k); });
        connect(reviews[k - 1], &QAction::triggered, this, [this, k] { reviewExam(k); });
    }
    connect(ui->mnuFileSubExit, &QAction::triggered, this, &MainWindow::askExit);

    QAction *help[] = {ui->mnuHelpsubNavigate, ui->mnuHelpSubCer, ui->mnuhelpsubmnureadme, ui->mnuhelpsubmnuorder};
    for (int p = 1; p <= 4; ++p)
        connect(help[p - 1], &QAction::triggered, this, [this, p] { guarded(this, [p] { windows().help[p - 1].show(); }); });
    connect(ui->mnuHelpsubCertification, &QAction::triggered, this,
            [this] { guarded(this, [] { windows().frmAbout.show(); }); });
}

MainWindow::~MainWindow() { delete ui; }

std::function<void()> &MainWindow::programEnd()
{
    static std::function<void()> end = [] { QCoreApplication::exit(0); };
    return end;
}

void MainWindow::startExam(int examNo)
{
    if (!edition().offers(examNo))
        return;
    state().gExamNo = examNo;
    QInputDialog box(this);
    box.setObjectName(QStringLiteral("nameBox"));
    box.setWindowTitle(QStringLiteral("Type_Name"));
    box.setLabelText(QStringLiteral("Please Type your Name"));
    box.setTextValue(QStringLiteral("Name1"));
    box.setInputMode(QInputDialog::TextInput);
    state().gCandName = box.exec() == QDialog::Accepted ? box.textValue() : QString();
    guarded(this, [] { windows().frmSplash.show(); });
}

void MainWindow::reviewExam(int examNo)
{
    WindowSlot *slot = windows().reviewFor(examNo);
    if (!slot)
        return;
    const CatalogueEntry *entry = catalogue::entry(examNo);
    state().gExamNo = entry->reviewExamNo;
    if (guarded(this, [slot] { slot->show(); }))
        windows().form1.hide();
}

void MainWindow::askExit()
{
    QMessageBox box(QMessageBox::Warning, edition().appTitle, QStringLiteral("Do you really want to Quit?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("quitBox"));
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() == QMessageBox::Yes)
        programEnd()();
}

void MainWindow::closeBoxPressed()
{
    // The close box asks like Exit does, so a stray click loses nothing.
    askExit();
}

void useMetricCompatibleFonts()
{
    // The layouts were drawn for these families; where they are missing, fonts
    // of the same widths keep captions from being cut off.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Liberation Serif"));
    QFont base = QApplication::font();
    base.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    QApplication::setFont(base);
}

void Main()
{
    useMetricCompatibleFonts();
    windows().form1.show();
}
