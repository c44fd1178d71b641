#pragma once

// Module3: the random draw of an exam's questions into tblrandom.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <exception>

class ExamDatabase;

// The words the candidate sees when the bank is smaller than the draw.
QString drawRefusalMessage();

// Thrown by a window whose opening depends on a draw that refused; the
// candidate has already been told, so nobody reports it again.
class DrawRefused final : public std::exception
{
public:
    const char *what() const noexcept override { return "the draw refused"; }
};

// Empties tblrandom and fills it with n distinct question IDs picked at
// random from the current exam's response table (exam 1 in the demo), with
// their positions 1..n. Returns false, drawing nothing and leaving tblrandom
// empty, when the table holds fewer than n questions. All of it happens in
// one transaction: a database failure (thrown as DbError) leaves tblrandom as
// it was. Always ends: after too many misses in a sparse ID range it picks
// from the table's actual IDs instead.
[[nodiscard]] bool DrawQuestions(qint64 n);

// The draw of DrawQuestions made ahead, writing nothing: n distinct IDs of
// exam examNo's response table picked at random, in the order they are to
// be asked. Empty when the table holds fewer than n questions or its IDs are
// too sparse for guessing to finish soon; DrawQuestions then draws as usual.
QList<qint64> pickQuestions(ExamDatabase &db, int examNo, qint64 n);
