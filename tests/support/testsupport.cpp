#include "testsupport.h"

#include "data/programstate.h"
#include "app/windows.h"
#include "exam/attempt.h"
#include "dbwriter.h"
#include "editions/profiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <sqlite3.h>

WorkFolder::WorkFolder(schema::Edition edition, qint64 questions, quint32 seed)
{
    m_previous = QDir::currentPath();
    m_file = (edition == schema::Edition::Demo ? demoEdition() : fullEdition()).databaseFile;
    if (questions < 0)
        questions = schema::questionCount(edition);
    examdb::createGenerated(m_dir.filePath(m_file), edition, questions, seed);
    QDir::setCurrent(m_dir.path());
}

WorkFolder::~WorkFolder()
{
    resetProgram();
    QDir::setCurrent(m_previous);
}

QString WorkFolder::databaseFile() const { return m_dir.filePath(m_file); }

void resetProgram()
{
    windows().discardAll();
    Attempt::current().forget();
    ExamDatabase::releaseKept();
    state() = ProgramState();
}

void useEdition(schema::Edition edition)
{
    resetProgram();
    installEdition(edition == schema::Edition::Demo ? demoEdition() : fullEdition());
}

void whenModal(const std::function<void(QWidget *)> &action)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, action, tries] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            if (++*tries > 2000) // ten seconds: give up rather than hang
                timer->deleteLater();
            return;
        }
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

void answerMessageBox(QMessageBox::StandardButton button, ModalRecord *record)
{
    whenModal([button, record](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (record) {
            record->seen = true;
            record->title = w->windowTitle();
            record->text = box ? box->text() : QString();
        }
        if (box && box->button(button))
            box->button(button)->click();
        else
            QTest::keyClick(w, Qt::Key_Escape);
    });
}

void answerNameBox(const QString &text, bool cancel)
{
    whenModal([text, cancel](QWidget *w) {
        if (cancel) {
            QTest::keyClick(w, Qt::Key_Escape);
            return;
        }
        if (auto *edit = w->findChild<QLineEdit *>()) {
            if (!text.isNull()) {
                edit->selectAll();
                if (text.isEmpty())
                    QTest::keyClick(edit, Qt::Key_Delete);
                else
                    QTest::keyClicks(edit, text);
            }
        }
        QTest::keyClick(w, Qt::Key_Return);
    });
}

QVariant sqlValue(const QString &dbFile, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(dbFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    QVariant out;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        switch (sqlite3_column_type(st, 0)) {
        case SQLITE_INTEGER: out = qint64(sqlite3_column_int64(st, 0)); break;
        case SQLITE_TEXT: out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))); break;
        case SQLITE_FLOAT: out = sqlite3_column_double(st, 0); break;
        default: break;
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

QString storedTicks(const QString &dbFile, const QString &table, qint64 id)
{
    return sqlValue(dbFile, QStringLiteral("SELECT correctanswer1 || correctanswer2 || correctanswer3 || correctanswer4 "
                                           "FROM %1 WHERE ID = %2")
                                .arg(table)
                                .arg(id))
        .toString();
}

void sqlExec(const QString &dbFile, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(dbFile.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    char *err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        qWarning("sqlExec failed: %s", err);
        sqlite3_free(err);
    }
    sqlite3_close(db);
}
