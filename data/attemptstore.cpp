#include "data/attemptstore.h"

#include "data/catalogue.h"
#include "data/examdatabase.h"
#include "data/schema.h"
#include "data/sqldialect.h"

using sqldialect::quoteName;

int DrawnQuestion::answerCount() const
{
    int n = 4;
    while (n > 0 && answers[n - 1].isEmpty())
        --n;
    return n;
}

namespace attemptstore {

namespace {
QString responseTableOf(ExamDatabase &db, int examNo)
{
    const CatalogueEntry *entry = catalogue::entry(examNo);
    if (!entry)
        throw DbError(DbError::Kind::Failed, db.fileName(), QStringLiteral("there is no exam %1").arg(examNo));
    return quoteName(db.tableName(entry->responseTable));
}
} // namespace

QList<DrawnQuestion> drawnQuestions(const QString &file, int examNo)
{
    ExamDatabase db = ExamDatabase::open(file);
    Statement rows(db.connection(), sqldialect::translate(statements::examRows(examNo)), Statement::Reuse::Kept);
    if (!rows.step())
        return {};
    // Fields are found by name once, not in every row: the first column of
    // that name, as a cursor finds it.
    auto field = [&](const QString &name) {
        for (int i = 0; i < rows.columnCount(); ++i)
            if (rows.columnName(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        throw DbError(DbError::Kind::MissingObject, file, QStringLiteral("the field \"%1\" is missing").arg(name));
    };
    const int question = field(QStringLiteral("question"));
    int answer[4], tick[4];
    for (int k = 0; k < 4; ++k) {
        answer[k] = field(QStringLiteral("answer%1").arg(k + 1));
        tick[k] = field(QStringLiteral("correctanswer%1").arg(k + 1));
    }
    const int type = field(QStringLiteral("question_type"));
    const int diagram = field(QStringLiteral("diagram1"));
    QList<DrawnQuestion> out;
    do {
        DrawnQuestion q;
        q.id = rows.column(0).toLongLong();
        q.question = rows.column(question).toString();
        for (int k = 0; k < 4; ++k) {
            q.answers[k] = rows.column(answer[k]).toString();
            q.ticks[k] = rows.column(tick[k]).toBool();
        }
        q.type = rows.column(type).toString();
        q.diagram = rows.column(diagram).toString();
        out.append(q);
    } while (rows.step());
    return out;
}

QList<qint64> drawnIds(const QString &file)
{
    ExamDatabase db = ExamDatabase::open(file);
    Statement s(db.connection(), QStringLiteral("SELECT ID FROM tblrandom WHERE ID IS NOT NULL ORDER BY sl_no"));
    QList<qint64> ids;
    while (s.step())
        ids.append(s.column(0).toLongLong());
    return ids;
}

void writeDraw(ExamDatabase &db, const QList<qint64> &ids)
{
    const ExamDatabase::KeepsKnown keeps(db);
    db.transaction([&] {
        db.execute(statements::emptyDrawTable());
        Statement insert(db.connection(), QStringLiteral("INSERT INTO tblrandom (sl_no, ID) VALUES (?1, ?2)"), Statement::Reuse::Kept);
        qint64 position = 0;
        for (qint64 id : ids) {
            insert.reset();
            insert.bind(1, ++position);
            insert.bind(2, id);
            insert.step();
        }
        insert.reset();
    });
}

void clearLeftoverTicks(ExamDatabase &db, int examNo)
{
    const ExamDatabase::KeepsKnown keeps(db);
    db.exec(QStringLiteral("UPDATE %1 SET correctanswer1 = 0, correctanswer2 = 0, correctanswer3 = 0, correctanswer4 = 0 "
                           "WHERE %2")
                .arg(responseTableOf(db, examNo), schema::tickedCondition()));
}

void storeTicks(const QString &file, int examNo, qint64 id, const AnswerTicks &ticks)
{
    ExamDatabase db = ExamDatabase::open(file);
    const ExamDatabase::KeepsKnown keeps(db);
    db.transaction([&] {
        db.exec(QStringLiteral("UPDATE %1 SET correctanswer1 = ?1, correctanswer2 = ?2, correctanswer3 = ?3, "
                               "correctanswer4 = ?4 WHERE ID = ?5")
                    .arg(responseTableOf(db, examNo)),
                {ticks[0], ticks[1], ticks[2], ticks[3], id});
    });
}

void requestAnswer(const QString &file, qint64 id)
{
    ExamDatabase db = ExamDatabase::open(file);
    const ExamDatabase::KeepsKnown keeps(db);
    db.transaction([&] {
        db.execute(statements::emptyAnswerRequest());
        db.exec(QStringLiteral("INSERT INTO showans (id) VALUES (?1)"), {id});
    });
}

QList<qint64> wrongQuestions(const QString &file, int examNo)
{
    // Only the questions drawn for this attempt count: a bank larger than
    // the draw would otherwise mark every question never asked as wrong.
    ExamDatabase db = ExamDatabase::open(file);
    Statement wrong(db.connection(), sqldialect::translate(statements::drawnOnly(statements::score(examNo), examNo)),
                    Statement::Reuse::Kept);
    QList<qint64> ids;
    while (wrong.step())
        ids.append(wrong.column(0).toLongLong());
    return ids;
}

void resetTicks(const QString &file, int examNo)
{
    ExamDatabase db = ExamDatabase::open(file);
    const ExamDatabase::KeepsKnown keeps(db);
    // A response table with the partial index "<table>.ticked" was made with
    // ticks that are 0 or 1 and never empty, so its unticked rows already
    // hold what the reset writes: touching only the ticked rows, found
    // through that index, leaves the table as the whole-table statement
    // does, at the cost of the ticked rows instead of the bank (and with as
    // little journal space). A file without the index gets the statement.
    const CatalogueEntry *entry = catalogue::entry(examNo);
    if (entry && db.hasTable(entry->responseTable)) {
        const QString table = db.tableName(entry->responseTable);
        const bool indexed = db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' "
                                                      "AND name = ?1 AND tbl_name = ?2"),
                                       {table + QStringLiteral(".ticked"), table})
                                 .toLongLong()
                             > 0;
        if (indexed) {
            clearLeftoverTicks(db, examNo);
            return;
        }
    }
    db.execute(statements::reset(examNo));
}

} // namespace attemptstore
