#include "exam/draw.h"

#include "data/programstate.h"
#include "data/attemptstore.h"
#include "data/catalogue.h"
#include "data/examdatabase.h"
#include "data/sqldialect.h"

#include <QList>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <limits>
#include <random>
#include <set>

using sqldialect::quoteName;

namespace {

// How many fruitless tries (an ID no question has, or one already drawn) the
// draw allows per question before it stops guessing in the ID range.
constexpr qint64 kMissesPerQuestion = 20;

std::mt19937_64 clockSeededGenerator()
{
    // Seeded afresh at every draw; the counter keeps two draws within one
    // clock tick apart.
    static quint64 draws = 0;
    const quint64 now = quint64(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seq{quint32(now), quint32(now >> 32), quint32(++draws)};
    return std::mt19937_64(seq);
}

// Picks `wanted` IDs, uniformly and in random order, among the questions of
// `table` that tblrandom does not hold yet. One walk over the primaryKey
// index, so it ends however the IDs are spread.
QList<qint64> pickUndrawn(ExamDatabase &db, const QString &table, qint64 wanted, std::mt19937_64 &rng)
{
    const QString undrawn = QStringLiteral("ID IS NOT NULL AND ID NOT IN (SELECT ID FROM tblrandom WHERE ID IS NOT NULL)");
    const qint64 available = db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, undrawn)).toLongLong();
    wanted = std::min(wanted, available);

    // Floyd's selection of distinct ranks among the undrawn IDs.
    std::set<qint64> ranks;
    for (qint64 j = available - wanted; j < available; ++j) {
        const qint64 t = std::uniform_int_distribution<qint64>(0, j)(rng);
        if (!ranks.insert(t).second)
            ranks.insert(j);
    }

    Statement next(db.connection(), QStringLiteral("SELECT ID FROM %1 WHERE ID >= ?1 AND %2 ORDER BY ID LIMIT 1 OFFSET ?2").arg(table, undrawn));
    QList<qint64> picked;
    qint64 from = std::numeric_limits<qint64>::min();
    qint64 previousRank = -1;
    for (qint64 rank : ranks) {
        next.reset();
        next.bind(1, from);
        next.bind(2, rank - previousRank - 1);
        if (!next.step())
            break;
        const qint64 id = next.column(0).toLongLong();
        picked.append(id);
        if (id == std::numeric_limits<qint64>::max())
            break;
        from = id + 1; // a later rank exists only if a larger ID does
        previousRank = rank;
    }
    next.reset();
    std::shuffle(picked.begin(), picked.end(), rng);
    return picked;
}

// Where the exam's IDs lie, in the order of the primaryKey index, and whether
// the table holds n questions at all.
struct Range
{
    QString table; // quoted stored name
    bool empty = true;
    qint64 firstId = 0;
    qint64 lastId = 0;
    bool enough = false;
};

Range rangeOf(ExamDatabase &db, int examNo, qint64 n)
{
    Range r;
    // The ends of the ID range in the order of the primaryKey index,
    // whatever order the rows were stored in: the first and the last row by
    // the field the index covers.
    r.table = quoteName(db.tableName(statements::drawExamTable(examNo)));
    const QString order = quoteName(db.indexField(statements::drawExamTable(examNo), QStringLiteral("primaryKey")));
    Statement end(db.connection(), QStringLiteral("SELECT ID FROM %1 ORDER BY %2 LIMIT 1").arg(r.table, order), Statement::Reuse::Kept);
    r.empty = !end.step();
    r.firstId = r.empty ? 0 : end.column(0).toLongLong();
    end.reset();
    Statement otherEnd(db.connection(), QStringLiteral("SELECT ID FROM %1 ORDER BY %2 DESC LIMIT 1").arg(r.table, order),
                       Statement::Reuse::Kept);
    r.lastId = otherEnd.step() ? otherEnd.column(0).toLongLong() : 0;
    otherEnd.reset();
    // Only whether the bank holds n questions matters, so counting stops
    // there instead of walking a large bank.
    const qint64 count =
        db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE ID IS NOT NULL LIMIT ?1)").arg(r.table), {n}).toLongLong();
    r.enough = count >= n;
    return r;
}

// Guesses IDs in the range until n distinct ones the table holds are found
// or the misses allowed run out. Each try is one lookup on the primaryKey
// index and one look at the IDs already found, kept in memory.
QList<qint64> guess(ExamDatabase &db, const Range &range, qint64 n, std::mt19937_64 &rng)
{
    QList<qint64> picked;
    if (range.empty || range.lastId < range.firstId)
        return picked;
    Statement seek(db.connection(), QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?1").arg(range.table), Statement::Reuse::Kept);
    QSet<qint64> alreadyDrawn;
    std::uniform_int_distribution<qint64> inRange(range.firstId, range.lastId);
    qint64 misses = 0;
    const qint64 allowedMisses = kMissesPerQuestion * std::max<qint64>(n, 1);
    while (picked.size() < n && misses <= allowedMisses) {
        const qint64 candidate = inRange(rng);
        seek.reset();
        seek.bind(1, candidate);
        const bool exists = seek.step();
        if (!exists || alreadyDrawn.contains(candidate)) {
            ++misses;
            continue;
        }
        alreadyDrawn.insert(candidate);
        picked.append(candidate);
    }
    seek.reset();
    return picked;
}

} // namespace

QString drawRefusalMessage() { return QStringLiteral("Request is greated than the total number of records."); }

bool DrawQuestions(qint64 n)
{
    const int examNo = edition().isDemo ? 1 : state().gExamNo;
    const QString file = edition().databaseFile;
    ExamDatabase db = ExamDatabase::open(file);
    const ExamDatabase::KeepsKnown keeps(db);
    bool drawn = false;

    // One transaction around it all makes the draw all or nothing.
    db.transaction([&] {
        db.execute(statements::emptyDrawTable());
        const Range range = rangeOf(db, examNo, n);
        if (!range.enough)
            return;
        std::mt19937_64 rng = clockSeededGenerator();
        QList<qint64> ids = guess(db, range, n, rng);
        if (ids.size() < n) {
            // The range is too sparse (or out of order) for guessing to finish
            // soon: the rest come from the IDs the table really holds, less
            // those tblrandom already names.
            attemptstore::writeDraw(db, ids);
            ids += pickUndrawn(db, range.table, n - ids.size(), rng);
        }
        attemptstore::writeDraw(db, ids);
        drawn = true;
    });
    return drawn;
}

QList<qint64> pickQuestions(ExamDatabase &db, int examNo, qint64 n)
{
    QList<qint64> picked;
    db.transaction([&] {
        const Range range = rangeOf(db, examNo, n);
        if (!range.enough)
            return;
        std::mt19937_64 rng = clockSeededGenerator();
        picked = guess(db, range, n, rng);
    });
    if (picked.size() < n)
        picked.clear();
    return picked;
}
