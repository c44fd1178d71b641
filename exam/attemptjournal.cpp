#include "exam/attemptjournal.h"

#include "data/programstate.h"
#include "data/examdatabase.h"
#include "data/history.h"
#include "data/journal.h"
#include "exam/attempt.h"

#include <QDateTime>

AttemptJournal &AttemptJournal::current()
{
    // Never destroyed, like the attempt it watches.
    static AttemptJournal *keeper = new AttemptJournal(Attempt::current());
    return *keeper;
}

AttemptJournal::AttemptJournal(Attempt &attempt)
    : m_attempt(attempt)
{
    connect(&attempt, &Attempt::started, this, &AttemptJournal::begin);
    connect(&attempt, &Attempt::movedTo, this, &AttemptJournal::write);
    connect(&attempt, &Attempt::pausedChanged, this, &AttemptJournal::write);
    connect(&attempt, &Attempt::ended, this, &AttemptJournal::write);
    // Every fifth second: a crash loses at most five seconds of the clock.
    connect(&attempt, &Attempt::clockChanged, this, [this](int secondsLeft) {
        if ((m_attempt.secondsAllowed() - secondsLeft) % 5 == 0)
            write();
    });
    connect(&attempt, &Attempt::marked, this, &AttemptJournal::record);
    connect(&attempt, &Attempt::closed, this, [this] { m_attemptId = 0; });
}

void AttemptJournal::begin()
{
    m_attemptId = 0;
    const qint64 resumed = std::exchange(m_resumeId, 0);
    // A journal that cannot be written costs the attempt its resumability,
    // never the attempt itself.
    try {
        ExamDatabase db = ExamDatabase::open(edition().databaseFile);
        if (resumed) {
            m_attemptId = resumed;
            write();
            return;
        }
        JournalEntry entry;
        entry.edition = edition().name;
        entry.examNo = m_attempt.examNo();
        entry.candidate = state().gCandName;
        entry.drawn = m_attempt.drawnIds();
        if (entry.drawn.isEmpty())
            return;
        entry.position = m_attempt.number();
        entry.questionId = m_attempt.currentQuestion() ? m_attempt.currentQuestion()->id : 0;
        entry.secondsLeft = m_attempt.secondsLeft();
        entry.paused = m_attempt.isPaused();
        entry.started = QDateTime::currentDateTimeUtc();
        m_attemptId = journal::begin(db, entry);
    } catch (const DbError &err) {
        qWarning("The attempt's journal could not be started: %s", qPrintable(err.userMessage()));
    }
}

void AttemptJournal::write()
{
    const DrawnQuestion *q = m_attempt.currentQuestion();
    if (!m_attemptId || !q || m_attempt.phase() == Attempt::Phase::None)
        return;
    try {
        ExamDatabase db = ExamDatabase::open(edition().databaseFile);
        journal::write(db, m_attemptId, m_attempt.number(), q->id, m_attempt.secondsLeft(), m_attempt.isPaused());
    } catch (const DbError &err) {
        qWarning("The attempt's journal could not be written: %s", qPrintable(err.userMessage()));
    }
}

void AttemptJournal::record(double score, const QList<qint64> &wrongIds)
{
    // The history keeps the attempt; the score sheet's Exit, which clears
    // the ticks, leaves it alone. A history that cannot be written never
    // costs the candidate the sheet.
    try {
        ExamDatabase db = ExamDatabase::open(edition().databaseFile);
        HistoryAttempt attempt;
        attempt.edition = edition().name;
        attempt.examNo = state().gExamNo;
        attempt.candidate = state().gCandName;
        attempt.score = int(score);
        attempt.passed = score >= edition().passScore;
        attempt.wrongIds = wrongIds;
        history::recordScored(db, attempt, m_attempt.secondsAllowed());
    } catch (const DbError &err) {
        qWarning("The attempt could not be recorded in the history: %s", qPrintable(err.userMessage()));
    }
    m_attemptId = 0;
}
