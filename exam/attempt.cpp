#include "exam/attempt.h"

#include "data/programstate.h"
#include "data/bankcheck.h"
#include "data/catalogue.h"
#include "data/examdatabase.h"
#include "exam/draw.h"
#include "exam/scoring.h"

namespace {
// Where prepare() keeps its draw on the connection, for the exam's tables
// and the number of questions.
QString preparedDrawKey(int examNo, qint64 questions)
{
    const CatalogueEntry *e = catalogue::entry(examNo);
    return QStringLiteral("prepared draw|%1|%2|%3").arg(e ? e->responseTable : QString(), e ? e->keyTable : QString()).arg(questions);
}
} // namespace

Attempt::Attempt(QObject *parent)
    : QObject(parent)
{
}

Attempt::~Attempt()
{
    // A kept connection outlives the attempt that pinned it.
    m_db.setPinned(false);
}

Attempt &Attempt::current()
{
    // Never destroyed, like the windows that talk to it.
    static Attempt *attempt = new Attempt;
    return *attempt;
}

int Attempt::examNo() const
{
    // An edition of one exam takes that exam whatever gExamNo holds.
    const EditionProfile &e = edition();
    if (e.examsOffered.size() == 1)
        return e.examsOffered.first();
    return state().gExamNo;
}

const CatalogueEntry *Attempt::exam() const { return catalogue::entry(examNo()); }

bool Attempt::start()
{
    const int k = examNo();
    const QString file = edition().databaseFile;
    m_db.setPinned(false);
    // The attempt's connection: everything the attempt and its windows read
    // and write until it closes goes through it, so the schema is read once.
    // The connection an earlier attempt left is taken up again only while
    // the path still names the file it reads: a bank copied over the old
    // one between attempts is the one this attempt opens.
    ExamDatabase db = ExamDatabase::open(file);
    // The draw and the clearing are stored together, in one commit:
    // quicker, and the drawn questions are never seen with old ticks.
    bool drawn = false;
    db.transaction([&] {
        // A bank that would be shown or marked wrongly is refused before
        // anything is written; one whose drawn rows fail undoes the draw.
        // Both checks see the tables as the transaction holds them, so the
        // second looks only at what the first could not.
        bankcheck::Checked checked = bankcheck::require(db, k, bankcheck::Use::Exam);
        const qint64 n = edition().questionCount;
        const QString preparedKey = preparedDrawKey(k, n);
        const QVariant prepared = db.known(preparedKey);
        if (prepared.isValid()) {
            // Made while the dialog was read; used once.
            db.setKnown(preparedKey, QVariant());
            attemptstore::writeDraw(db, prepared.value<QList<qint64>>());
            checked.drawnRows = true;
            drawn = true;
        } else {
            drawn = DrawQuestions(n);
        }
        if (drawn) {
            bankcheck::requireDrawn(db, k, n, {}, checked);
            attemptstore::clearLeftoverTicks(db, k);
        }
    });
    if (!drawn)
        return false;
    m_drawnQuestions = attemptstore::drawnQuestions(file, k);
    hold(db);
    open(1, secondsAllowed());
    return true;
}

void Attempt::prepare()
{
    if (isOpen() || !exam())
        return;
    try {
        ExamDatabase db = ExamDatabase::open(edition().databaseFile);
        db.keep();
        const int k = examNo();
        const qint64 n = edition().questionCount;
        db.transaction([&] {
            const bankcheck::Checked checked = bankcheck::require(db, k, bankcheck::Use::Exam);
            // The draw is made now too, and its rows checked; start() stores
            // it as long as the connection knows the tables unchanged.
            const QList<qint64> ids = pickQuestions(db, k, n);
            if (!ids.isEmpty() && bankcheck::rowsSound(db, k, ids, {}, checked))
                db.setKnown(preparedDrawKey(k, n), QVariant::fromValue(ids));
        });
    } catch (const DbError &) {
        // start() checks again and says what is wrong.
    }
}

void Attempt::resume(const QList<qint64> &drawn, int number, int secondsLeft)
{
    const QString file = edition().databaseFile;
    m_db.setPinned(false);
    ExamDatabase db = ExamDatabase::open(file);
    // The resumed draw's rows are checked as a new draw's are: on a large
    // bank the check before it covers only the tables' shape.
    db.transaction([&] {
        const bankcheck::Checked checked = bankcheck::require(db, examNo(), bankcheck::Use::Exam);
        attemptstore::writeDraw(db, drawn);
        bankcheck::requireDrawn(db, examNo(), drawn.size(), {}, checked);
    });
    m_drawnQuestions = attemptstore::drawnQuestions(file, examNo());
    // The exam statement names no order; present the questions in the
    // order of the draw that is resumed.
    std::stable_sort(m_drawnQuestions.begin(), m_drawnQuestions.end(), [&drawn](const DrawnQuestion &a, const DrawnQuestion &b) {
        return drawn.indexOf(a.id) < drawn.indexOf(b.id);
    });
    hold(db);
    open(number, secondsLeft);
}

void Attempt::hold(const ExamDatabase &db)
{
    m_db.setPinned(false);
    m_db = db;
    m_db.setPinned(true);
    m_db.keep();
}

void Attempt::open(int number, int secondsLeft)
{
    m_phase = Phase::Running;
    m_number = m_drawnQuestions.isEmpty() ? 0 : qBound(1, number, int(m_drawnQuestions.size()));
    m_dirty = false;
    m_secondsLeft = qBound(0, secondsLeft, secondsAllowed());
    m_elapsedAtStart = secondsAllowed() - m_secondsLeft;
    m_paused = false;
    m_timeUpReported = false;
    m_marking = Marking();
    state().gRecCount = m_number;
    enterQuestion();
    emit started();
    emit movedTo(m_number);
}

QList<qint64> Attempt::drawnIds() const
{
    QList<qint64> ids;
    for (const DrawnQuestion &q : m_drawnQuestions)
        ids.append(q.id);
    return ids;
}

const DrawnQuestion *Attempt::currentQuestion() const
{
    if (m_number < 1 || m_number > m_drawnQuestions.size())
        return nullptr;
    return &m_drawnQuestions[m_number - 1];
}

void Attempt::tick(int answer, bool on)
{
    if (m_phase != Phase::Running || answer < 1 || answer > 4 || !currentQuestion())
        return;
    DrawnQuestion &q = m_drawnQuestions[m_number - 1];
    if (q.ticks[answer - 1] == on)
        return;
    q.ticks[answer - 1] = on;
    m_dirty = true;
    emit tickGiven(q.id, answer, on);
}

void Attempt::choose(int answer)
{
    // In the order 1 to 4, as the candidate's ticks would be set.
    for (int k = 1; k <= 4; ++k)
        tick(k, k == answer);
}

void Attempt::storeTicks()
{
    const DrawnQuestion *q = currentQuestion();
    if (!m_dirty || !q)
        return;
    attemptstore::storeTicks(edition().databaseFile, examNo(), q->id, q->ticks);
    m_dirty = false;
    emit ticksStored(q->id, q->ticks);
}

void Attempt::moveTo(int number)
{
    if (m_phase != Phase::Running || m_drawnQuestions.isEmpty())
        return;
    storeTicks();
    m_number = qBound(1, number, int(m_drawnQuestions.size()));
    state().gRecCount = m_number;
    enterQuestion();
    emit movedTo(m_number);
}

void Attempt::enterQuestion()
{
    const DrawnQuestion *q = currentQuestion();
    state().gDiagram = q ? q->diagram : QString();
}

int Attempt::secondsAllowed() const { return edition().examMinutes * 60; }

void Attempt::timePassed(int elapsedSeconds)
{
    if (m_phase != Phase::Running)
        return;
    state().gExamMinutes = edition().examMinutes;
    m_secondsLeft = std::max(0, secondsAllowed() - elapsedSeconds);
    emit clockChanged(m_secondsLeft);
    if (m_secondsLeft == 0 && !m_timeUpReported) {
        m_timeUpReported = true;
        emit timeUp();
    }
}

void Attempt::setPaused(bool paused)
{
    if (m_paused == paused)
        return;
    m_paused = paused;
    emit pausedChanged(paused);
}

void Attempt::requestAnswer()
{
    if (const DrawnQuestion *q = currentQuestion())
        attemptstore::requestAnswer(edition().databaseFile, q->id);
}

void Attempt::end()
{
    if (m_phase != Phase::Running)
        return;
    storeTicks();
    m_phase = Phase::Ended;
    emit ended();
}

Marking Attempt::mark()
{
    ProgramState &s = state();
    s.gNumQuestions = edition().questionCount;
    s.gPassScore = edition().passScore;
    const CatalogueEntry *entry = catalogue::entry(s.gExamNo);
    Marking m;
    m.questions = s.gNumQuestions;
    m.passScoreText = scoring::passScoreText(s.gPassScore);
    if (!entry)
        return m; // only an exam is marked
    m.wrongIds = attemptstore::wrongQuestions(edition().databaseFile, entry->examNo);
    // More wrong answers than questions means the tables no longer hold
    // what the attempt wrote: reported, never turned into a score.
    if (!scoring::possible(m.wrongIds.size(), m.questions))
        throw DbError(DbError::Kind::Damaged, edition().databaseFile,
                      QStringLiteral("the answers of this exam cannot be scored: %1 wrong answers were counted for %2 questions")
                          .arg(m.wrongIds.size())
                          .arg(m.questions));
    m.wrongCount = int(m.wrongIds.size());
    m.score = scoring::score(m.wrongCount, m.questions);
    m.scoreText = scoring::scoreText(m.score);
    m.verdict = scoring::verdict(m.score, s.gPassScore, *entry);
    m_marking = m;
    m_phase = Phase::Ended;
    emit marked(m.score, m.wrongIds);
    return m;
}

void Attempt::exit()
{
    ProgramState &s = state();
    if (const CatalogueEntry *entry = catalogue::entry(s.gExamNo))
        attemptstore::resetTicks(edition().databaseFile, entry->examNo);
    s.gRecCount = 0;
    s.gAnswerExamNo = 0;
    s.gExamNo = 0;
    const bool wasOpen = isOpen();
    forget();
    if (wasOpen)
        emit closed();
}

QStringList Attempt::windowsToDiscard() const
{
    QStringList names{QStringLiteral("Form211"), QStringLiteral("Form5"), QStringLiteral("Form2C")};
    for (const CatalogueEntry &e : catalogue::entries())
        names << e.wrongAnswerWindow;
    names << QStringLiteral("Form3");
    return names;
}

void Attempt::forget()
{
    // The connection stays open, with what it knows of the bank, for the
    // next attempt or review of the same file; unpinned, it is shared only
    // while the path still names the file it reads.
    m_db.setPinned(false);
    m_phase = Phase::None;
    m_drawnQuestions.clear();
    m_number = 0;
    m_dirty = false;
    m_secondsLeft = 0;
    m_elapsedAtStart = 0;
    m_paused = false;
    m_timeUpReported = false;
    m_marking = Marking();
}
