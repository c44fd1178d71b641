#include "app/mainwindow.h"

#include "ui/designfonts.h"
#include "data/programstate.h"
#include "ui/twips.h"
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

    // One Exam and one Review entry per exam of the catalogue, the Exam
    // menu's Exit last.
    for (const CatalogueEntry &entry : catalogue::entries()) {
        const int k = entry.examNo;
        auto *exam = new QAction(e.examMenu.value(k), this);
        exam->setObjectName(entry.examMenuAction);
        ui->mnuExam->insertAction(ui->mnuFileSubExit, exam);
        auto *review = new QAction(e.reviewMenu.value(k), this);
        review->setObjectName(entry.reviewMenuAction);
        ui->mnuFile->addAction(review);
        exam->setEnabled(e.offers(k));
        review->setEnabled(e.offers(k));
        connect(exam, &QAction::triggered, this, [this, k] { startExam(k); });
        connect(review, &QAction::triggered, this, [this, k] { reviewExam(k); });
    }
    connect(ui->mnuFile, &QMenu::aboutToShow, this, [this] { emit reviewsOffered(edition().examsOffered); });
    // After the exams' review entries: the history of scored attempts.
    auto *history = new QAction(QStringLiteral("Score &History..."), this);
    history->setObjectName(QStringLiteral("mnuFileSubHistory"));
    ui->mnuFile->addAction(history);
    connect(history, &QAction::triggered, this, &MainWindow::historyRequested);
    connect(ui->mnuFileSubExit, &QAction::triggered, this, &MainWindow::askExit);

    QAction *help[] = {ui->mnuHelpsubNavigate, ui->mnuHelpSubCer, ui->mnuhelpsubmnureadme, ui->mnuhelpsubmnuorder};
    for (int p = 1; p <= 4; ++p)
        connect(help[p - 1], &QAction::triggered, this, [this, p] { emit helpRequested(p); });
    connect(ui->mnuHelpsubCertification, &QAction::triggered, this, &MainWindow::aboutRequested);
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
    emit examChosen(examNo);
}

void MainWindow::reviewExam(int examNo)
{
    const CatalogueEntry *entry = catalogue::entry(examNo);
    if (!entry || !edition().offers(examNo))
        return;
    state().gExamNo = entry->reviewExamNo;
    emit reviewRequested(examNo);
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
