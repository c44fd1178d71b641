#pragma once

// Keeps the journal of the running attempt and records a marked attempt in
// the history. It listens to the attempt's own signals, so every move,
// pause, restart, clock second, end and marking is journalled whichever
// window caused it; the windows tell it only what the attempt does not see
// (show-answer, exhibit).

#include <QObject>

class Attempt;

class AttemptJournal final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttemptJournal)

public:
    // The program's keeper, watching Attempt::current(); made on first use.
    static AttemptJournal &current();

    // The next start of the attempt takes up this journal instead of
    // beginning a new one.
    void resumeAs(qint64 attemptId) { m_resumeId = attemptId; }
    // Writes where the attempt stands now; nothing when no attempt runs.
    void write();
    qint64 attemptId() const { return m_attemptId; }

private:
    explicit AttemptJournal(Attempt &attempt);
    void begin();
    void record(double score, const QList<qint64> &wrongIds);

    Attempt &m_attempt;
    qint64 m_attemptId = 0;
    qint64 m_resumeId = 0;
};
