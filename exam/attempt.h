#pragma once

// The one owner of an exam attempt, from the draw to the score sheet's Exit.
// Windows ask it what to show and tell it what the candidate did; it keeps
// ProgramState (gExamNo, gRecCount, gDiagram, gExamMinutes, gNumQuestions,
// gPassScore, gAnswerExamNo) as the rest of the program reads it, and it
// reads and writes the database only through data/attemptstore.h.
//
// Life of an attempt:
//   start(k) or resume(...)  Running: questions drawn, question 1 (or k) current
//   tick(), moveTo()/next()/previous(), setPaused(), timePassed()
//   end()                    Ended: the ticks on screen stored
//   mark()                   the score and the wrong set
//   exit()                   None: ticks cleared, program state reset
//
// Nothing here touches a widget, so an attempt can be driven in a test.

#include "data/attemptstore.h"
#include "data/examdatabase.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

struct CatalogueEntry;

struct Marking
{
    int questions = 0;
    int wrongCount = 0;
    double score = 0;
    QString scoreText;     // "862/1000"
    QString passScoreText; // "700/1000"
    QString verdict;       // "Congratulations!" or the catalogue's fail text
    QList<qint64> wrongIds;
};

class Attempt final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Attempt)

public:
    enum class Phase { None, Running, Ended };

    explicit Attempt(QObject *parent = nullptr);
    ~Attempt() override;

    // The program's attempt; windows reach the attempt only through this.
    static Attempt &current();

    Phase phase() const { return m_phase; }
    bool isOpen() const { return m_phase != Phase::None; }
    // The exam being taken: gExamNo, or exam 1 in an edition of one exam.
    int examNo() const;
    const CatalogueEntry *exam() const;

    // Draws the edition's question count for gExamNo and clears the exam's
    // leftover ticks, together in one commit; question 1 becomes current.
    // False, with nothing drawn and no attempt open, when the bank holds too
    // few questions. A database failure throws DbError and opens nothing.
    [[nodiscard]] bool start();
    // Opens an attempt on a draw made earlier (question IDs in order) at
    // question `number` (1-based) with `secondsLeft` on the clock. The
    // stored ticks are kept. gExamNo must name the exam.
    void resume(const QList<qint64> &drawn, int number, int secondsLeft);

    // The drawn questions in the order they are presented.
    const QList<DrawnQuestion> &questions() const { return m_drawnQuestions; }
    QList<qint64> drawnIds() const;
    int questionCount() const { return int(m_drawnQuestions.size()); }
    // 1-based number of the question on screen (gRecCount); 0 when none.
    int number() const { return m_number; }
    const DrawnQuestion *currentQuestion() const;

    // The candidate ticks or clears answer `answer` (1..4) of the current
    // question. The tick is held until storeTicks() or the next move.
    void tick(int answer, bool on);
    // Chooses answer `answer` of a single-answer question: that tick on,
    // every other off.
    void choose(int answer);
    // Writes the current question's ticks into the response table when they
    // changed since they were last stored.
    void storeTicks();
    bool hasUnstoredTicks() const { return m_dirty; }

    // Moves stop at the ends; the ticks of the question left are stored
    // first. The move is reported even at an end (the number then stays),
    // so windows follow the current question's exhibit in every case.
    void moveTo(int number);
    void next() { moveTo(m_number + 1); }
    void previous() { moveTo(m_number - 1); }

    // The clock: seconds allowed, seconds left, and the elapsed seconds at
    // which a resumed attempt's clock starts.
    int secondsAllowed() const;
    int secondsLeft() const { return m_secondsLeft; }
    int elapsedAtStart() const { return m_elapsedAtStart; }
    // The window's clock reports elapsed seconds; at zero left the attempt
    // reports timeUp() once.
    void timePassed(int elapsedSeconds);
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);

    // Names the current question for the show-answer window.
    void requestAnswer();

    // Stores the ticks on screen; the attempt waits to be marked. Once.
    void end();
    // Counts the drawn questions whose ticks differ from the key. Reads
    // gExamNo, so a sheet made for an attempt this object did not start is
    // marked the same way.
    Marking mark();
    const Marking &marking() const { return m_marking; }

    // The score sheet's Exit: clears every tick of the exam's response table,
    // sets gRecCount, gAnswerExamNo and gExamNo to 0 and closes the attempt.
    // A database failure throws and leaves the attempt as it was.
    void exit();
    // The windows an ended attempt leaves behind, by object name; Exit
    // discards them so the next attempt creates them afresh.
    QStringList windowsToDiscard() const;

    // Forgets everything without touching the database (tests, program end).
    void forget();

    // Opens the bank of the exam about to be started and checks it while
    // the candidate reads the dialog before it, keeping the connection and
    // the verdict for start(). Does nothing while an attempt is open; a
    // problem is left for start() to report.
    void prepare();

signals:
    void started();
    void tickGiven(qint64 questionId, int answer, bool on);
    void ticksStored(qint64 questionId, const AnswerTicks &ticks);
    void movedTo(int number);
    void clockChanged(int secondsLeft);
    void timeUp();
    void pausedChanged(bool paused);
    void ended();
    void marked(double score, const QList<qint64> &wrongIds);
    void closed();

private:
    void open(int number, int secondsLeft);
    void enterQuestion();
    void hold(const ExamDatabase &db);

    Phase m_phase = Phase::None;
    // Pinned from start() or resume() until the attempt closes: every handle
    // on the same file opened meanwhile shares this one connection. Kept
    // unpinned after that.
    ExamDatabase m_db;
    QList<DrawnQuestion> m_drawnQuestions;
    int m_number = 0;
    bool m_dirty = false;
    int m_secondsLeft = 0;
    int m_elapsedAtStart = 0;
    bool m_paused = false;
    bool m_timeUpReported = false;
    Marking m_marking;
};
