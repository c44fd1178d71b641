/*
 * Records finished attempts in attempt_history and attempt_history_questions and reads them back
 * for the history views. record and recordScored first make sure the journal's four tables exist,
 * then insertRecord writes the attempt row, copies each question of the current draw with its
 * stored ticks and rightness, and sets the counts from the copied rows, all inside one savepoint.
 * recordScored also takes the start and time used from the running journal entry of the same exam
 * and edition and marks that entry finished in an outer savepoint, so both land or neither does.
 * The readers return empty results when a table is absent.
 */
#include "data/history.h"

#include "data/catalogue.h"
#include "data/examdatabase.h"
#include "data/journal.h"
#include "data/sqldialect.h"

#include <algorithm>

using sqldialect::quoteName;

namespace history {

namespace {
// A statement with RETURNING is run to its end, so it is done before the
// next one starts.
void finish(Statement &st)
{
    // step() returns false once the rows run out, so the loop drops any rows after the first and
    // leaves the statement done.
    while (st.step()) {
    }
}

// The record itself, once the tables are known to be there.
void insertRecord(ExamDatabase &db, HistoryAttempt &a)
{
    // The header lists history rows among the writes that leave kept facts true; making them under
    // KeepsKnown stops this insert from making the connection forget what it kept.
    const ExamDatabase::KeepsKnown keeps(db);
    // An unknown exam number throws before anything is written.
    const CatalogueEntry *exam = catalogue::entry(a.examNo);
    if (!exam)
        throw DbError(DbError::Kind::Failed, db.fileName(), QStringLiteral("exam %1 has no tables").arg(a.examNo));
    db.transaction([&] {
        // Kept lets later records on the same connection take this prepared insert back instead of
        // preparing it again.
        Statement insert(db.connection(),
                         QStringLiteral("INSERT INTO attempt_history (edition, exam_no, candidate, started, ended, seconds_used, score, passed, "
                                        "questions, wrong) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0, 0) RETURNING attempt_id"),
                         Statement::Reuse::Kept);
        // Bound as ?1 to ?8: an invalid start goes in as NULL, a missing end becomes the current
        // UTC time, and a negative secondsUsed becomes NULL. questions and wrong go in as 0 and
        // are set further down.
        const QVariantList values{a.edition, a.examNo, a.candidate, a.started.isValid() ? journal::timeText(a.started) : QVariant(),
                                  journal::timeText(a.ended.isValid() ? a.ended : QDateTime::currentDateTimeUtc()),
                                  a.secondsUsed >= 0 ? QVariant(a.secondsUsed) : QVariant(), a.score, a.passed ? 1 : 0};
        for (int i = 0; i < values.size(); ++i)
            insert.bind(i + 1, values[i]);
        // RETURNING hands back the new attempt_id; without a row the id stays 0.
        a.id = insert.step() ? insert.column(0).toLongLong() : 0;
        finish(insert);
        // A question is right when the score did not count it wrong; without
        // the score's list, when all four stored ticks equal the key, as the
        // score counts it. The table keeps its rows in the order of attempt
        // and position, whatever order they go in.
        const QString insertQuestions = QStringLiteral(
            "INSERT INTO attempt_history_questions (attempt_id, position, question_id, tick1, tick2, tick3, tick4, is_right) "
            "SELECT ?1, d.sl_no, d.ID, r.correctanswer1 <> 0, r.correctanswer2 <> 0, r.correctanswer3 <> 0, r.correctanswer4 <> 0, %1 "
            "FROM tblrandom d JOIN %2 r ON r.ID = d.ID %3");
        // tableName throws when the response table is missing, which ends the savepoint with
        // nothing stored.
        const QString response = quoteName(db.tableName(exam->responseTable));
        // With the score's list, each drawn ID not in the list counts as right; for a list of 7
        // and 12, rows for 7 and 12 get is_right 0 and every other row gets 1.
        if (a.wrongIds) {
            db.exec(insertQuestions.arg(QStringLiteral("d.ID NOT IN (SELECT value FROM json_each(?2))"), response, QString()),
                    {a.id, sqldialect::idList(*a.wrongIds)});
        } else {
            // Without the list, the four ticks are compared after each side is turned into 0 or 1.
            // Response 1,0,0,1 against key 1,0,0,1 is right; any single difference makes it wrong.
            // This branch also joins the key table, so a drawn ID missing from either table gets
            // no row.
            db.exec(insertQuestions.arg(QStringLiteral("(r.correctanswer1 <> 0) = (k.correctanswer1 <> 0) AND (r.correctanswer2 <> 0) = (k.correctanswer2 <> 0) "
                                                       "AND (r.correctanswer3 <> 0) = (k.correctanswer3 <> 0) AND (r.correctanswer4 <> 0) = (k.correctanswer4 <> 0)"),
                                        response, QStringLiteral("JOIN %1 k ON k.ID = d.ID").arg(quoteName(db.tableName(exam->keyTable)))),
                    {a.id});
        }
        // Both counts come from the rows actually inserted and not from the size of the draw,
        // because the joins skip drawn IDs that the tables lack.
        Statement counts(db.connection(),
                         QStringLiteral("UPDATE attempt_history SET questions = (SELECT count(*) FROM attempt_history_questions WHERE attempt_id = ?1), "
                                        "wrong = (SELECT count(*) FROM attempt_history_questions WHERE attempt_id = ?1 AND NOT is_right) "
                                        "WHERE attempt_id = ?1 RETURNING questions, wrong"),
                         Statement::Reuse::Kept);
        counts.bind(1, a.id);
        // When RETURNING gives no row, questions and wrong keep the values they had.
        if (counts.step()) {
            a.questions = counts.column(0).toInt();
            a.wrong = counts.column(1).toInt();
        }
        finish(counts);
    });
}
} // namespace

qint64 record(ExamDatabase &db, HistoryAttempt &a)
{
    // Creates any missing tables in a savepoint of its own; the started and secondsUsed values
    // stored are the ones the caller set.
    journal::ensureTables(db);
    insertRecord(db, a);
    return a.id;
}

qint64 recordScored(ExamDatabase &db, HistoryAttempt &a, int totalSeconds)
{
    const ExamDatabase::KeepsKnown keeps(db);
    journal::ensureTables(db);
    db.transaction([&] {
        const std::optional<JournalEntry> run = journal::running(db);
        if (run && run->examNo == a.examNo && run->edition == a.edition) {
            a.started = run->started;
            // Time used is the total minus the time left, held within 0 to total. With a total of
            // 5400 and 1200 left, 4200 is stored; with 6000 left it is 0; with -100 left it is
            // 5400.
            a.secondsUsed = std::clamp(totalSeconds - run->secondsLeft, 0, totalSeconds);
            // Marked finished inside the same savepoint, so a failed insert leaves the journal
            // entry still running.
            journal::finish(db, run->attemptId);
        }
        insertRecord(db, a);
    });
    return a.id;
}

QList<HistoryAttempt> attempts(ExamDatabase &db, const QString &candidate, int examNo)
{
    QList<HistoryAttempt> out;
    if (!db.hasTable(QStringLiteral("attempt_history")))
        return out;
    Statement st(db.connection(), QStringLiteral("SELECT attempt_id, edition, exam_no, candidate, started, ended, seconds_used, score, passed, "
                                                 "questions, wrong FROM attempt_history "
                                                 "WHERE (?1 IS NULL OR candidate = ?1) AND (?2 = 0 OR exam_no = ?2) "
                                                 "ORDER BY ended DESC, attempt_id DESC"));
    // A null candidate binds NULL, which the ?1 IS NULL test turns into no filter; exam 0 does the
    // same through ?2.
    st.bind(1, candidate.isNull() ? QVariant() : QVariant(candidate));
    st.bind(2, examNo);
    while (st.step()) {
        HistoryAttempt a;
        a.id = st.column(0).toLongLong();
        a.edition = st.column(1).toString();
        a.examNo = st.column(2).toInt();
        a.candidate = st.column(3).toString();
        a.started = journal::timeFromText(st.column(4).toString());
        a.ended = journal::timeFromText(st.column(5).toString());
        // A NULL seconds_used comes back as -1, meaning not known.
        a.secondsUsed = st.column(6).isNull() ? -1 : st.column(6).toInt();
        a.score = st.column(7).toInt();
        a.passed = st.column(8).toLongLong() != 0;
        a.questions = st.column(9).toInt();
        a.wrong = st.column(10).toInt();
        out << a;
    }
    return out;
}

QStringList candidates(ExamDatabase &db)
{
    QStringList out;
    if (!db.hasTable(QStringLiteral("attempt_history")))
        return out;
    // Names come back once each, in SQLite's text order.
    Statement st(db.connection(), QStringLiteral("SELECT DISTINCT candidate FROM attempt_history ORDER BY candidate"));
    while (st.step())
        out << st.column(0).toString();
    return out;
}

QList<HistoryQuestion> questions(ExamDatabase &db, qint64 attemptId)
{
    QList<HistoryQuestion> out;
    if (!db.hasTable(QStringLiteral("attempt_history_questions")))
        return out;
    Statement st(db.connection(), QStringLiteral("SELECT position, question_id, tick1, tick2, tick3, tick4, is_right "
                                                 "FROM attempt_history_questions WHERE attempt_id = ?1 ORDER BY position"));
    st.bind(1, attemptId);
    while (st.step()) {
        HistoryQuestion q;
        q.position = st.column(0).toInt();
        q.questionId = st.column(1).toLongLong();
        for (int k = 0; k < 4; ++k)
            q.ticks[size_t(k)] = st.column(2 + k).toLongLong() != 0;
        q.right = st.column(6).toLongLong() != 0;
        out << q;
    }
    return out;
}

KeyedQuestion keyOf(ExamDatabase &db, int examNo, qint64 questionId)
{
    KeyedQuestion out;
    const CatalogueEntry *exam = catalogue::entry(examNo);
    // found stays false for an unknown exam, a missing key table or, below, a question ID with no
    // row.
    if (!exam || !db.hasTable(exam->keyTable))
        return out;
    Statement st(db.connection(), QStringLiteral("SELECT question, answer1, answer2, answer3, answer4, correctanswer1, correctanswer2, "
                                                 "correctanswer3, correctanswer4, explanation, diagram1 FROM %1 WHERE ID = ?1")
                                      .arg(quoteName(db.tableName(exam->keyTable))));
    st.bind(1, questionId);
    if (!st.step())
        return out;
    out.found = true;
    out.question = st.column(0).toString();
    for (int k = 0; k < 4; ++k) {
        out.answers[size_t(k)] = st.column(1 + k).toString();
        out.key[size_t(k)] = st.column(5 + k).toBool();
    }
    out.explanation = st.column(9).toString();
    out.exhibit = st.column(10).toString();
    return out;
}

} // namespace history
