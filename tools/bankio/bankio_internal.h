// Helpers shared by the readers and writers; not part of the library's API.
#pragma once

#include "bankio.h"

#include <optional>

namespace bankio::detail {

// Bytes to text: UTF-8 unless a UTF-16 byte-order mark says otherwise, byte
// order mark dropped, line breaks normalised to "\n". Undecodable input is
// reported once, at the first line where it occurs.
QString decodeText(const QByteArray &data, const QString &file, QList<Error> &errors);

QString normalizeLineBreaks(QString text);

// Markup to plain text: tags dropped, entities decoded, white space collapsed
// as a browser would, line breaks kept where <br>, <p> and their kin put them.
QString htmlToText(QStringView html);

// A title or name that is a positive whole number (digits only, surrounding
// blanks allowed).
std::optional<qint64> parseId(QStringView title);

// Gives every question whose hasId entry is false an ID, per the rule in
// bankio.h. hasId has one entry per question.
void assignIds(QList<Question> &questions, const QList<bool> &hasId);

int rightCount(const Question &q);

// Characters that may stand in an XML 1.0 document.
bool isXmlChar(char32_t c);

// "question 117", "question \"Capitals\"" or "the question at line 12".
QString questionName(const std::optional<qint64> &id, const QString &title, int line);

// Cut to a readable length for quoting in a message.
QString excerpt(QStringView text);

} // namespace bankio::detail
