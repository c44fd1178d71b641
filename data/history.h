#pragma once

// The history of finished attempts: recorded when the score sheet is made,
// never touched by the sheet's Exit, which only clears the ticks.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class ExamDatabase;

struct HistoryAttempt
{
    qint64 id = 0;
    QString edition;
    int examNo = 0;
    QString candidate;
    QDateTime started;   // UTC; invalid when not known
    QDateTime ended;     // UTC
    int secondsUsed = -1; // -1 when not known
    int score = 0;       // out of 1000, as the score sheet showed it
    bool passed = false;
    int questions = 0;   // filled in by record()
    int wrong = 0;       // filled in by record()
    // The questions the score counted wrong, when it has been worked out:
    // record() then takes rightness from it instead of comparing the stored
    // ticks with the key again.
    std::optional<QList<qint64>> wrongIds;
};

struct HistoryQuestion
{
    int position = 0;
    qint64 questionId = 0;
    std::array<bool, 4> ticks{};
    bool right = false;
};

// A question as its exam's answer-key table holds it.
struct KeyedQuestion
{
    bool found = false;
    QString question;
    std::array<QString, 4> answers;
    std::array<bool, 4> key{};
    QString explanation;
    QString exhibit;
};

namespace history {

// Records the attempt with every question of the current draw (tblrandom),
// the ticks stored for it and whether they equal the key, all in one
// transaction. Fills in id, questions and wrong; returns the id.
qint64 record(ExamDatabase &db, HistoryAttempt &attempt);

// What the score sheet records: the attempt, with its start and time used
// taken from the running journal of the same exam, which is marked finished
// in the same transaction. Without such a journal they stay unknown.
qint64 recordScored(ExamDatabase &db, HistoryAttempt &attempt, int totalSeconds);

// Newest first. An empty candidate or exam 0 means any.
QList<HistoryAttempt> attempts(ExamDatabase &db, const QString &candidate = QString(), int examNo = 0);
QStringList candidates(ExamDatabase &db);
QList<HistoryQuestion> questions(ExamDatabase &db, qint64 attemptId);
// The key row of a question; found is false when the bank no longer has it.
KeyedQuestion keyOf(ExamDatabase &db, int examNo, qint64 questionId);

} // namespace history
