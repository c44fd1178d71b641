#pragma once

// Module3: the random draw of an exam's questions into tblrandom.

#include <QString>
#include <QtGlobal>
#include <exception>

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
