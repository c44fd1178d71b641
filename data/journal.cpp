/*
 * Keeps a journal of the attempt in progress, so an attempt cut short can be found again and
 * either resumed or set aside. begin writes a running row with its numbered list of drawn
 * questions, write moves its position and clock, and finish, abandon or setAside close it.
 * findInterrupted checks the newest running row against the edition's rules and the question bank
 * and reports which kind of attempt it is; setAside acts on that report. ensureTables creates the
 * journal and history tables together, and history relies on it. Times are stored as UTC ISO text
 * through timeText and read back with timeFromText.
 */
#include "data/journal.h"

#include "data/attemptstore.h"
#include "data/catalogue.h"
#include "data/examdatabase.h"
#include "data/schema.h"
#include "data/sqldialect.h"

#include <QSet>

using sqldialect::quoteName;

namespace {

const QString kJournal = QStringLiteral("attempt_journal");
const QString kJournalQuestions = QStringLiteral("attempt_journal_questions");
// The four tables that allTablesThere counts; ensureTables creates all of them when any one is
// missing.
const QStringList kTables{QStringLiteral("attempt_journal"), QStringLiteral("attempt_journal_questions"),
                          QStringLiteral("attempt_history"), QStringLiteral("attempt_history_questions")};

QString now() { return journal::timeText(QDateTime::currentDateTimeUtc()); }

// SQLite compares the names with case-sensitive equality, so only all four exact names make the
// count equal 4.
bool allTablesThere(ExamDatabase &db)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN (?1, ?2, ?3, ?4)"),
                     {kTables[0], kTables[1], kTables[2], kTables[3]})
               .toLongLong()
           == kTables.size();
}

// Clears the exam's ticks the way a new attempt does: only ticked rows, found
// through the response table's partial index.
void clearTicks(ExamDatabase &db, int examNo)
{
    // Returns without writing when the exam is unknown or its response table is missing;
    // tickedCondition limits the update to rows that have a tick.
    const ExamDatabase::KeepsKnown keeps(db);
    const CatalogueEntry *entry = catalogue::entry(examNo);
    if (!entry || !db.hasTable(entry->responseTable))
        return;
    db.exec(QStringLiteral("UPDATE %1 SET correctanswer1 = 0, correctanswer2 = 0, correctanswer3 = 0, correctanswer4 = 0 WHERE %2")
                .arg(quoteName(db.tableName(entry->responseTable)), schema::tickedCondition()));
}

// Tries base_damaged_1, then _2 and so on, and takes the first name with no table; if
// attempt_journal_damaged_1 exists, attempt_journal_damaged_2 is used.
QString freeDamagedName(ExamDatabase &db, const QString &base)
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("%1_damaged_%2").arg(base).arg(n);
        if (!db.hasTable(name))
            return name;
    }
}

// The result carries the entry as far as it was read, so setAside can mark that row by its id.
InterruptedAttempt damaged(const JournalEntry &entry, const QString &problem)
{
    InterruptedAttempt out;
    out.kind = InterruptedAttempt::Kind::Damaged;
    out.entry = entry;
    out.problem = problem;
    return out;
}

} // namespace

namespace journal {

QStringList createStatements()
{
    // IF NOT EXISTS lets these run on a file that already has some of the tables and add only the
    // missing ones; the question tables are keyed on attempt and position.
    return {
        // One row per attempt; at most one is 'running'. The others are kept
        // as 'finished', 'abandoned' or 'set aside' (with the problem).
        QStringLiteral("CREATE TABLE IF NOT EXISTS attempt_journal ("
                       "attempt_id INTEGER PRIMARY KEY AUTOINCREMENT, status TEXT NOT NULL, "
                       "edition TEXT NOT NULL, exam_no INTEGER NOT NULL, candidate TEXT NOT NULL, "
                       "questions INTEGER NOT NULL, position INTEGER NOT NULL, question_id INTEGER, "
                       "seconds_left INTEGER NOT NULL, paused INTEGER NOT NULL, "
                       "started TEXT NOT NULL, written TEXT NOT NULL, problem TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS attempt_journal_questions ("
                       "attempt_id INTEGER NOT NULL, position INTEGER NOT NULL, question_id INTEGER NOT NULL, "
                       "PRIMARY KEY (attempt_id, position)) WITHOUT ROWID"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS attempt_history ("
                       "attempt_id INTEGER PRIMARY KEY AUTOINCREMENT, edition TEXT NOT NULL, exam_no INTEGER NOT NULL, "
                       "candidate TEXT NOT NULL, started TEXT, ended TEXT NOT NULL, seconds_used INTEGER, "
                       "score INTEGER NOT NULL, passed INTEGER NOT NULL, questions INTEGER NOT NULL, wrong INTEGER NOT NULL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS attempt_history_ended ON attempt_history (ended)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS attempt_history_questions ("
                       "attempt_id INTEGER NOT NULL, position INTEGER NOT NULL, question_id INTEGER NOT NULL, "
                       "tick1 INTEGER NOT NULL, tick2 INTEGER NOT NULL, tick3 INTEGER NOT NULL, tick4 INTEGER NOT NULL, "
                       "is_right INTEGER NOT NULL, PRIMARY KEY (attempt_id, position)) WITHOUT ROWID"),
    };
}

void ensureTables(ExamDatabase &db)
{
    // The common case, all four present, costs one query and opens no savepoint.
    if (allTablesThere(db))
        return;
    // Created in one savepoint, so a failure leaves none of the new tables behind.
    db.transaction([&] {
        for (const QString &sql : createStatements())
            db.exec(sql);
    });
}

qint64 begin(ExamDatabase &db, const JournalEntry &entry)
{
    const ExamDatabase::KeepsKnown keeps(db);
    ensureTables(db);
    qint64 id = 0;
    db.transaction([&] {
        // Begin is what keeps at most one row running: any row still running is marked abandoned
        // in the same savepoint as the new insert. Ticks are left as they are.
        db.exec(QStringLiteral("UPDATE attempt_journal SET status = 'abandoned', written = ?1 WHERE status = 'running'"), {now()});
        db.exec(QStringLiteral("INSERT INTO attempt_journal (status, edition, exam_no, candidate, questions, position, question_id, "
                               "seconds_left, paused, started, written) VALUES ('running', ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"),
                {entry.edition, entry.examNo, entry.candidate, qint64(entry.drawn.size()), entry.position, entry.questionId,
                 entry.secondsLeft, entry.paused ? 1 : 0, timeText(entry.started.isValid() ? entry.started : QDateTime::currentDateTimeUtc()),
                 now()});
        // Read straight after the journal insert on the same connection, so it is that row's
        // attempt_id.
        id = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        Statement insert(db.connection(), QStringLiteral("INSERT INTO attempt_journal_questions (attempt_id, position, question_id) VALUES (?1, ?2, ?3)"),
                         Statement::Reuse::Kept);
        // Positions start at 1, so drawn[0] is position 1; reset after each step lets the same
        // prepared insert be bound again for the next row.
        for (int i = 0; i < entry.drawn.size(); ++i) {
            insert.bind(1, id);
            insert.bind(2, i + 1);
            insert.bind(3, entry.drawn[i]);
            insert.step();
            insert.reset();
        }
    });
    return id;
}

// The status test means a row that is no longer running is left unchanged, with no error.
void write(ExamDatabase &db, qint64 attemptId, int position, qint64 questionId, int secondsLeft, bool paused)
{
    const ExamDatabase::KeepsKnown keeps(db);
    // One statement outside any savepoint is one transaction of its own.
    db.exec(QStringLiteral("UPDATE attempt_journal SET position = ?1, question_id = ?2, seconds_left = ?3, paused = ?4, written = ?5 "
                           "WHERE attempt_id = ?6 AND status = 'running'"),
            {position, questionId, secondsLeft, paused ? 1 : 0, now(), attemptId});
}

// The newest running row, without its question list: drawn stays empty. A missing table or no
// running row gives nullopt.
std::optional<JournalEntry> running(ExamDatabase &db)
{
    if (!db.hasTable(kJournal))
        return std::nullopt;
    Statement st(db.connection(), QStringLiteral("SELECT attempt_id, edition, exam_no, candidate, position, question_id, seconds_left, paused, "
                                                 "started FROM attempt_journal WHERE status = 'running' ORDER BY attempt_id DESC LIMIT 1"),
                 Statement::Reuse::Kept);
    if (!st.step())
        return std::nullopt;
    JournalEntry e;
    e.attemptId = st.column(0).toLongLong();
    e.edition = st.column(1).toString();
    e.examNo = st.column(2).toInt();
    e.candidate = st.column(3).toString();
    e.position = st.column(4).toInt();
    e.questionId = st.column(5).toLongLong();
    e.secondsLeft = st.column(6).toInt();
    e.paused = st.column(7).toLongLong() != 0;
    e.started = timeFromText(st.column(8).toString());
    return e;
}

// Checks go from the row's edition, through its figures and question list, to the question bank,
// and the first failure decides the kind. With no table or no running row, out is returned as it
// was constructed.
InterruptedAttempt findInterrupted(ExamDatabase &db, const JournalRules &rules)
{
    InterruptedAttempt out;
    JournalEntry &e = out.entry;
    if (!db.hasTable(kJournal))
        return out;
    bool integers = true;
    QString startedText;
    try {
        Statement st(db.connection(), QStringLiteral(
                                          "SELECT attempt_id, edition, exam_no, candidate, questions, position, question_id, seconds_left, "
                                          "paused, started, typeof(exam_no) = 'integer' AND typeof(questions) = 'integer' "
                                          "AND typeof(position) = 'integer' AND typeof(question_id) = 'integer' "
                                          "AND typeof(seconds_left) = 'integer' AND typeof(paused) = 'integer' "
                                          "FROM attempt_journal WHERE status = 'running' ORDER BY attempt_id DESC LIMIT 1"));
        if (!st.step())
            return out;
        e.attemptId = st.column(0).toLongLong();
        e.edition = st.column(1).toString();
        e.examNo = st.column(2).toInt();
        e.candidate = st.column(3).toString();
        const qint64 questions = st.column(4).toLongLong();
        e.position = st.column(5).toInt();
        e.questionId = st.column(6).toLongLong();
        e.secondsLeft = st.column(7).toInt();
        e.paused = st.column(8).toLongLong() != 0;
        startedText = st.column(9).toString();
        integers = st.column(10).toBool();
        e.started = timeFromText(startedText);

        // Edition comes first, so another edition's row counts as OtherEdition even when its
        // figures would not pass.
        if (e.edition != rules.edition) {
            out.kind = InterruptedAttempt::Kind::OtherEdition;
            out.problem = QStringLiteral("it was taken with the %1 edition of the program, not this one")
                              .arg(e.edition.isEmpty() ? QStringLiteral("an unknown") : e.edition);
            return out;
        }
        if (!integers)
            return damaged(e, QStringLiteral("its figures are not numbers"));
        if (!rules.exams.contains(e.examNo))
            return damaged(e, QStringLiteral("it names exam %1, which this edition does not offer").arg(e.examNo));
        if (questions != rules.questionCount)
            return damaged(e, QStringLiteral("it holds %1 questions where an exam has %2").arg(questions).arg(rules.questionCount));
        // With 40 questions, positions 1 to 40 pass and 41 does not; time left may run from 0 up
        // to the total, both ends included.
        if (e.position < 1 || e.position > questions)
            return damaged(e, QStringLiteral("the question on screen, %1, is not one of its %2").arg(e.position).arg(questions));
        if (e.secondsLeft < 0 || e.secondsLeft > rules.totalSeconds)
            return damaged(e, QStringLiteral("its time left, %1 seconds, is not within the exam's time").arg(e.secondsLeft));
        if (!e.started.isValid())
            return damaged(e, QStringLiteral("its start time cannot be read"));

        Statement q(db.connection(), QStringLiteral("SELECT position, question_id, typeof(question_id) = 'integer' FROM attempt_journal_questions "
                                                    "WHERE attempt_id = ?1 ORDER BY position"));
        q.bind(1, e.attemptId);
        QSet<qint64> seen;
        while (q.step()) {
            // Positions must run 1, 2, 3 without a break: each row is compared with the list's
            // size plus one as the list grows. Positions 1, 2, 4 fail at the third row, which
            // expects 3. A question_id that is not an integer is reported the same way.
            if (q.column(0).toLongLong() != e.drawn.size() + 1 || !q.column(2).toBool())
                return damaged(e, QStringLiteral("its list of questions has gaps"));
            const qint64 id = q.column(1).toLongLong();
            if (seen.contains(id))
                return damaged(e, QStringLiteral("it names question %1 twice").arg(id));
            seen.insert(id);
            e.drawn << id;
        }
        // Fewer rows than the attempt's question count is reported here; the position was checked
        // earlier, so the lookup below stays within the list.
        if (e.drawn.size() != questions)
            return damaged(e, QStringLiteral("its list holds %1 of its %2 questions").arg(e.drawn.size()).arg(questions));
        if (e.drawn.value(e.position - 1) != e.questionId)
            return damaged(e, QStringLiteral("the question on screen does not match its list"));

        const CatalogueEntry *exam = catalogue::entry(e.examNo);
        if (!exam || !db.hasTable(exam->responseTable))
            return damaged(e, QStringLiteral("its exam's questions are missing"));
        // The list holds no ID twice, so this count reaches the question count only when each
        // drawn question is still in the response table. With 40 drawn and 37 found, 3 are
        // reported missing.
        const qint64 present = db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE ID IN "
                                                        "(SELECT question_id FROM attempt_journal_questions WHERE attempt_id = ?1)")
                                             .arg(quoteName(db.tableName(exam->responseTable))),
                                         {e.attemptId})
                                  .toLongLong();
        // The journal itself is sound here, so this gets a kind of its own and is not reported as
        // Damaged.
        if (present < questions) {
            out.kind = InterruptedAttempt::Kind::MissingQuestions;
            out.problem = QStringLiteral("%1 of its questions are no longer in the question bank").arg(questions - present);
            return out;
        }
    } catch (const DbError &err) {
        InterruptedAttempt broken = damaged(e, QStringLiteral("its record cannot be read (%1)").arg(err.detail()));
        broken.unreadable = true;
        return broken;
    }
    // Resumable is reached only after every check above has passed; the entry then holds its full
    // question list.
    out.kind = InterruptedAttempt::Kind::Resumable;
    return out;
}

void abandon(ExamDatabase &db, qint64 attemptId, int examNo)
{
    const ExamDatabase::KeepsKnown keeps(db);
    // Marks the row whatever its status and clears the exam's ticks in the same savepoint.
    db.transaction([&] {
        db.exec(QStringLiteral("UPDATE attempt_journal SET status = 'abandoned', written = ?1 WHERE attempt_id = ?2"), {now(), attemptId});
        clearTicks(db, examNo);
    });
}

void setAside(ExamDatabase &db, const InterruptedAttempt &found)
{
    const ExamDatabase::KeepsKnown keeps(db);
    // Nothing is set aside for no attempt or one that can be resumed.
    if (found.kind == InterruptedAttempt::Kind::None || found.kind == InterruptedAttempt::Kind::Resumable)
        return;
    // First tries to mark the row with its problem in a single statement, which needs a readable
    // record and an id above 0.
    if (!found.unreadable && found.entry.attemptId > 0) {
        try {
            db.exec(QStringLiteral("UPDATE attempt_journal SET status = 'set aside', problem = ?1, written = ?2 WHERE attempt_id = ?3"),
                    {found.problem, now(), found.entry.attemptId});
            return;
        } catch (const DbError &) {
            // Falls through: a table that cannot take the mark is moved aside whole.
        }
    }
    // Otherwise both journal tables are renamed to free _damaged_N names and created again empty
    // in one savepoint; the history tables already exist, so IF NOT EXISTS leaves them as they
    // are.
    db.transaction([&] {
        for (const QString &t : {kJournal, kJournalQuestions})
            if (db.hasTable(t))
                db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteName(t), quoteName(freeDamagedName(db, t))));
        for (const QString &sql : createStatements())
            db.exec(sql);
    });
}

void finish(ExamDatabase &db, qint64 attemptId)
{
    const ExamDatabase::KeepsKnown keeps(db);
    // Sets the status to finished whatever it was before.
    db.exec(QStringLiteral("UPDATE attempt_journal SET status = 'finished', written = ?1 WHERE attempt_id = ?2"), {now(), attemptId});
}

void restoreDraw(ExamDatabase &db, const JournalEntry &entry)
{
    // Needs the drawn list that findInterrupted fills; an entry from running() has an empty list.
    attemptstore::writeDraw(db, entry.drawn);
}

// Converted to UTC before writing, so every stored time is in one zone and text order follows time
// order; Qt::ISODate leaves out milliseconds.
QString timeText(const QDateTime &t) { return t.toUTC().toString(Qt::ISODate); }

QDateTime timeFromText(const QString &text)
{
    // Text that cannot be parsed gives an invalid QDateTime, which findInterrupted reports as a
    // start time that cannot be read.
    QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    if (t.isValid())
        t = t.toUTC();
    return t;
}

} // namespace journal
