#pragma once

#include "data/schema.h"

#include <QList>
#include <QString>
#include <QStringList>

class ExamDatabase;

// The one check of an exam's bank before anything is drawn, shown or scored.
// A database that opens but whose content would be marked wrongly (IDs that
// are not whole numbers, duplicates, response and key tables holding other
// questions, yes/no fields holding anything but 0 or 1, a key with no right
// answer) or shown slowly (a field beyond the size limit) is refused with
// its problems in words, before the attempt writes anything. No widgets: the
// programs and `examdb check` share it.
namespace bankcheck {

// A field longer than this many characters is refused: the windows show a
// field of this size at once, and nobody writes a question that long.
inline constexpr qint64 kDefaultMaxFieldChars = 64 * 1024;
// Up to this many questions a table is checked row by row before every
// start (a few milliseconds); a larger bank has its shape checked before the
// draw and the drawn rows after it.
inline constexpr qint64 kDefaultFullCheckRows = 5000;

struct Limits
{
    qint64 maxFieldChars = kDefaultMaxFieldChars;
    qint64 fullCheckRows = kDefaultFullCheckRows;
};

// What is about to read the bank: an exam attempt reads the response and key
// tables, tblrandom and showans; a review reads the key table only.
enum class Use { Exam, Review };

// What require() has checked. Inside one transaction the tables cannot
// change, so requireDrawn() does not look at them again: after the shape
// check it checks only the draw's own rows, after a row-by-row check only
// that the draw stored each question once.
struct Checked
{
    bool shape = false;
    bool everyRow = false;
    // The draw's own questions were checked by rowsSound() before they were
    // stored, with the tables unchanged since.
    bool drawnRows = false;
};

// Every problem of exam examNo's tables that the use depends on, in words,
// the first ones first; empty when the bank can be used. Banks larger than
// limits.fullCheckRows get their tables' shapes checked here and their drawn
// rows by drawnProblems().
QStringList problems(ExamDatabase &db, int examNo, Use use, const Limits &limits = {});

// The rows tblrandom names, in exam examNo's response and key tables: each
// there exactly once, with sound values. Run inside the draw's transaction.
QStringList drawnProblems(ExamDatabase &db, int examNo, qint64 drawn, const Limits &limits = {}, Checked before = {});

// The rows of questions about to be drawn, checked as drawnProblems()
// checks a stored draw (distinct IDs, each once in either table, sound
// values); false on any problem, which the draw's own check words later.
bool rowsSound(ExamDatabase &db, int examNo, const QList<qint64> &ids, const Limits &limits = {}, Checked before = {});

// Throws a DbError of kind Damaged naming the file and the first problems.
Checked require(ExamDatabase &db, int examNo, Use use, const Limits &limits = {});
// `before` is what require() returned in the same transaction, or nothing.
void requireDrawn(ExamDatabase &db, int examNo, qint64 drawn, const Limits &limits = {}, Checked before = {});

// The whole file, every row of every exam whatever its size, with the
// file-level checks of schema::check: what `examdb check` reports.
QStringList checkFile(const QString &fileName, schema::Edition edition, const Limits &limits = {});

} // namespace bankcheck
