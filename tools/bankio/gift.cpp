// GIFT, as far as multiple-choice questions go.
//
// The dialect read here:
//  - Questions are separated by blank lines. Lines starting with "//" are
//    comments wherever they stand; "// exhibit: <path>" inside a question's
//    block gives its exhibit, "// question: N" is ignored.
//  - "::title::" may open a question and must close on its own line.
//  - The question text runs up to the first "{"; text after the closing "}"
//    makes a missing-word question, whose gap shows as "_____".
//  - A leading [html], [moodle], [markdown] or [plain] names the format of the
//    question text; only [html] changes anything (markup becomes plain text).
//  - In the answer block every answer starts with "=" (right) or "~" (wrong),
//    and may carry a weight right after its mark ("~%50%"), positive meaning
//    right. An answer may have its own feedback after "#", which is dropped.
//    Everything after "####" is the general feedback, kept as the explanation.
//    Several answers may share a line; an answer may not run onto a second line.
//  - Escapes: \~ \= \# \{ \} \: \\ stand for the character itself, \n for a
//    line break; a backslash before any other character is kept as written.
//  - Without weights the question is "single_answer" however many answers are
//    marked "=" (validate() refuses more than one). With weights it is
//    "single_answer" when exactly one answer is right, else "multiple_answer".
#include "bankio.h"
#include "bankio_internal.h"

#include <cmath>

namespace bankio {

using namespace detail;

namespace {

struct Line {
    int number;
    QString text;
};

bool isEscapable(QChar c)
{
    return QStringView(u"~=#{}:\\").contains(c);
}

QString unescape(QStringView raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == u'\\' && i + 1 < raw.size()) {
            const QChar next = raw[i + 1];
            if (isEscapable(next))
                out += next;
            else if (next == u'n')
                out += u'\n';
            else {
                out += c;
                out += next;
            }
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString escape(QStringView text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        if (isEscapable(c)) {
            out += u'\\';
            out += c;
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

constexpr QStringView kFormatMarkers[] = {u"[html]", u"[moodle]", u"[markdown]", u"[plain]"};

bool startsWithFormatMarker(QStringView text)
{
    for (QStringView marker : kFormatMarkers) {
        if (text.startsWith(marker, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// One question's block of lines, comments taken out, flattened into a single
// string that remembers the line each character came from.
class BlockParser {
public:
    BlockParser(const QString &file, ReadResult &result) : m_file(file), m_result(result) {}

    // Returns true and fills q when the block holds a question without errors.
    bool parse(const QList<Line> &lines, Question &q, bool &hasId);

private:
    qsizetype nextUnit(qsizetype i) const { return (m_s[i] == u'\\' && i + 1 < m_s.size()) ? i + 2 : i + 1; }
    template <typename Pred>
    qsizetype find(qsizetype from, qsizetype to, Pred pred) const
    {
        for (qsizetype i = from; i < to; i = nextUnit(i)) {
            if (pred(i))
                return i;
        }
        return -1;
    }
    qsizetype skipSpace(qsizetype from, qsizetype to) const
    {
        while (from < to && m_s[from].isSpace())
            ++from;
        return from;
    }
    int lineAt(qsizetype i) const { return m_lineOf[qBound<qsizetype>(0, i, m_lineOf.size() - 1)]; }
    QString restOfLine(qsizetype i, qsizetype limit) const
    {
        qsizetype end = m_s.indexOf(u'\n', i);
        if (end < 0 || end > limit)
            end = limit;
        return excerpt(QStringView(m_s).mid(i, end - i));
    }
    void error(int line, const QString &message) { m_result.errors.append({m_file, line, message}); }
    void warning(int line, const QString &message) { m_result.warnings.append({m_file, line, message}); }

    const QString &m_file;
    ReadResult &m_result;
    QString m_s;
    QList<int> m_lineOf;
};

bool BlockParser::parse(const QList<Line> &lines, Question &q, bool &hasId)
{
    QString exhibit;
    int exhibitLine = 0;
    bool ok = true;
    QList<const Line *> content;
    for (const Line &line : lines) {
        const QString t = line.text.trimmed();
        if (!t.startsWith(u"//")) {
            content.append(&line);
            continue;
        }
        const QString directive = t.mid(2).trimmed();
        if (directive.startsWith(u"exhibit:", Qt::CaseInsensitive)) {
            if (exhibitLine > 0) {
                error(line.number, QStringLiteral("a second exhibit comment for the same question (the first is at "
                                                  "line %1); expected at most one")
                                       .arg(exhibitLine));
                ok = false;
            } else {
                exhibit = directive.mid(8).trimmed();
                exhibitLine = line.number;
            }
        }
    }
    if (content.isEmpty()) {
        if (exhibitLine > 0)
            warning(exhibitLine, QStringLiteral("this exhibit comment is not followed by a question; expected it "
                                                "directly above the question it belongs to"));
        return false;
    }

    m_s.clear();
    m_lineOf.clear();
    for (const Line *line : content) {
        if (!m_s.isEmpty()) {
            m_s += u'\n';
            m_lineOf.append(line->number);
        }
        m_s += line->text;
        m_lineOf.insert(m_lineOf.size(), line->text.size(), line->number);
    }
    m_lineOf.append(content.last()->number);
    const qsizetype n = m_s.size();
    const int lastLine = content.last()->number;

    qsizetype i = skipSpace(0, n);
    const int startLine = lineAt(i);

    QString title;
    bool hasTitle = false;
    if (QStringView(m_s).mid(i, 2) == u"::") {
        qsizetype lineEnd = m_s.indexOf(u'\n', i);
        if (lineEnd < 0)
            lineEnd = n;
        const qsizetype close =
            find(i + 2, lineEnd, [&](qsizetype k) { return m_s[k] == u':' && k + 1 < lineEnd && m_s[k + 1] == u':'; });
        if (close < 0) {
            error(startLine, QStringLiteral("expected \"::\" to close the title \"%1\" on the same line")
                                 .arg(excerpt(QStringView(m_s).mid(i + 2, lineEnd - i - 2))));
            return false;
        }
        title = unescape(QStringView(m_s).mid(i + 2, close - i - 2)).trimmed();
        hasTitle = true;
        i = close + 2;
    }
    const std::optional<qint64> id = hasTitle ? parseId(title) : std::nullopt;
    const QString name = questionName(id, title, startLine);

    if (!hasTitle && QStringView(m_s).mid(i).startsWith(u"$CATEGORY:")) {
        warning(startLine, QStringLiteral("category line ignored; categories are not imported"));
        return false;
    }

    const qsizetype open = find(i, n, [&](qsizetype k) { return m_s[k] == u'{'; });
    if (open < 0) {
        error(lastLine, QStringLiteral("expected \"{\" to open the answers of %1").arg(name));
        return false;
    }
    const int openLine = lineAt(open);
    const qsizetype close = find(open + 1, n, [&](qsizetype k) { return m_s[k] == u'}' || m_s[k] == u'{'; });
    if (close < 0) {
        error(lastLine, QStringLiteral("expected \"}\" to close the answers of %1 (opened at line %2)")
                            .arg(name, QString::number(openLine)));
        return false;
    }
    if (m_s[close] == u'{') {
        error(lineAt(close), QStringLiteral("expected \"}\" to close the answers of %1 (opened at line %2) "
                                            "before another \"{\"")
                                 .arg(name, QString::number(openLine)));
        return false;
    }
    if (const qsizetype second = find(close + 1, n, [&](qsizetype k) { return m_s[k] == u'{'; }); second >= 0) {
        error(lineAt(second), QStringLiteral("expected one answer block in %1, found a second \"{\"").arg(name));
        return false;
    }

    // Question text, with the format marker taken off first.
    // Only the leading blanks go here: trailing ones separate the text from a
    // missing-word gap.
    QStringView before = QStringView(m_s).mid(skipSpace(i, open), open - skipSpace(i, open));
    bool html = false;
    for (QStringView marker : kFormatMarkers) {
        if (before.startsWith(marker, Qt::CaseInsensitive)) {
            html = marker == u"[html]";
            before = before.mid(marker.size());
            break;
        }
    }
    QString text = unescape(before);
    const QStringView after = QStringView(m_s).mid(close + 1);
    if (!after.trimmed().isEmpty())
        text += QStringLiteral("_____") + unescape(after);
    text = text.trimmed();
    // The format named for the question text holds for its answers and
    // feedback too.
    auto inFormat = [html](const QString &s) { return html ? htmlToText(s) : s; };
    text = inFormat(text);

    // The answer block.
    const qsizetype blockStart = open + 1;
    const qsizetype generalFeedback = find(blockStart, close, [&](qsizetype k) {
        return QStringView(m_s).mid(k, qMin<qsizetype>(4, close - k)) == u"####";
    });
    const qsizetype answersEnd = generalFeedback < 0 ? close : generalFeedback;
    const QString explanation =
        generalFeedback < 0
            ? QString()
            : inFormat(unescape(QStringView(m_s).mid(generalFeedback + 4, close - generalFeedback - 4)).trimmed());

    auto notAnAnswer = [&](qsizetype at) {
        error(lineAt(at), QStringLiteral("expected an answer starting with \"=\" or \"~\" in %1, found \"%2\"")
                              .arg(name, restOfLine(at, answersEnd)));
    };
    auto isMark = [&](qsizetype k) { return m_s[k] == u'=' || m_s[k] == u'~'; };

    struct Answer {
        QString text;
        bool right;
    };
    QList<Answer> answers;
    bool weighted = false;
    qsizetype p = skipSpace(blockStart, answersEnd);
    if (p < answersEnd && !isMark(p)) {
        notAnAnswer(p);
        return false;
    }
    while (p < answersEnd) {
        const QChar mark = m_s[p];
        const int number = int(answers.size()) + 1;
        qsizetype t = p + 1;
        const qsizetype next = find(t, answersEnd, isMark);
        const qsizetype pieceEnd = next < 0 ? answersEnd : next;

        bool right = mark == u'=';
        if (t < pieceEnd && m_s[t] == u'%') {
            qsizetype closePercent = -1;
            for (qsizetype k = t + 1; k < pieceEnd && m_s[k] != u'\n'; ++k) {
                if (m_s[k] == u'%') {
                    closePercent = k;
                    break;
                }
            }
            if (closePercent < 0) {
                error(lineAt(t), QStringLiteral("expected \"%\" to close the weight of answer %1 of %2")
                                     .arg(QString::number(number), name));
                return false;
            }
            const QString weightText = m_s.mid(t + 1, closePercent - t - 1).trimmed();
            bool isNumber = false;
            const double weight = weightText.toDouble(&isNumber);
            if (!isNumber || !std::isfinite(weight)) {
                error(lineAt(t), QStringLiteral("expected a number as the weight of answer %1 of %2, found \"%%3%\"")
                                     .arg(number)
                                     .arg(name, excerpt(weightText)));
                return false;
            }
            if (weight < -100 || weight > 100) {
                error(lineAt(t), QStringLiteral("expected a weight between -100 and 100 for answer %1 of %2, "
                                                "found %3")
                                     .arg(number)
                                     .arg(name, weightText));
                return false;
            }
            right = weight > 0;
            weighted = true;
            t = closePercent + 1;
        }

        // A second line inside one answer is text that lost its mark.
        for (qsizetype k = t; k < pieceEnd; ++k) {
            if (m_s[k] != u'\n')
                continue;
            const qsizetype stray = skipSpace(k + 1, pieceEnd);
            if (stray < pieceEnd) {
                notAnAnswer(stray);
                return false;
            }
            break;
        }

        const qsizetype feedback = find(t, pieceEnd, [&](qsizetype k) { return m_s[k] == u'#'; });
        const qsizetype textEnd = feedback < 0 ? pieceEnd : feedback;
        answers.append({inFormat(unescape(QStringView(m_s).mid(t, textEnd - t)).trimmed()), right});
        p = pieceEnd;
    }

    if (answers.size() != 4) {
        error(startLine, QStringLiteral("%1 has %2 answers; expected exactly 4").arg(name, QString::number(answers.size())));
        return false;
    }
    if (!ok)
        return false;

    q = Question();
    q.id = id.value_or(0);
    hasId = id.has_value();
    q.text = text;
    int right = 0;
    for (int k = 0; k < 4; ++k) {
        q.answers[k] = answers[k].text;
        q.key[k] = answers[k].right;
        right += answers[k].right ? 1 : 0;
    }
    q.type = QLatin1StringView(!weighted || right == 1 ? kSingleAnswer : kMultipleAnswer);
    q.explanation = explanation;
    q.exhibit = exhibit;
    q.sourceLine = startLine;
    return true;
}

} // namespace

ReadResult readGift(const QByteArray &data, const QString &file)
{
    ReadResult result;
    const QString text = decodeText(data, file, result.errors);
    const QStringList rawLines = text.split(u'\n');

    BlockParser parser(file, result);
    QList<bool> hasIds;
    QList<Line> block;
    auto flush = [&] {
        if (block.isEmpty())
            return;
        Question q;
        bool hasId = false;
        if (parser.parse(block, q, hasId)) {
            result.bank.questions.append(q);
            hasIds.append(hasId);
        }
        block.clear();
    };
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        if (rawLines[i].trimmed().isEmpty())
            flush();
        else
            block.append({int(qMin<qsizetype>(i + 1, std::numeric_limits<int>::max())), rawLines[i]});
    }
    flush();
    assignIds(result.bank.questions, hasIds);
    return result;
}

QByteArray writeGift(const Bank &bank)
{
    auto answerText = [](const QString &answer) {
        const QString escaped = escape(normalizeLineBreaks(answer));
        // A leading "%" right after the mark would read as a weight.
        return escaped.startsWith(u'%') ? QStringLiteral(" ") + escaped : escaped;
    };

    QString out;
    for (const Question &q : bank.questions) {
        if (!out.isEmpty())
            out += u'\n';
        out += QStringLiteral("// question: %1\n").arg(q.id);
        if (!q.exhibit.isEmpty()) {
            QString exhibit = normalizeLineBreaks(q.exhibit);
            exhibit.replace(u'\n', u' ');
            out += QStringLiteral("// exhibit: %1\n").arg(exhibit);
        }
        const QString text = normalizeLineBreaks(q.text);
        out += QStringLiteral("::%1:: ").arg(q.id);
        if (startsWithFormatMarker(text))
            out += QStringLiteral("[plain]");
        if (!text.isEmpty())
            out += escape(text) + u' ';
        out += QStringLiteral("{\n");

        const int right = rightCount(q);
        const bool weighted = q.type != QLatin1StringView(kSingleAnswer);
        const QString rightWeight = QString::number(100.0 / qMax(right, 1), 'g', 7);
        for (int k = 0; k < 4; ++k) {
            if (!weighted)
                out += q.key[k] ? u'=' : u'~';
            else if (q.key[k])
                out += QStringLiteral("~%") + rightWeight + u'%';
            else
                out += QStringLiteral("~%-100%");
            out += answerText(q.answers[k]);
            out += u'\n';
        }
        if (!q.explanation.isEmpty())
            out += QStringLiteral("####") + escape(normalizeLineBreaks(q.explanation)) + u'\n';
        out += QStringLiteral("}\n");
    }
    return out.toUtf8();
}

} // namespace bankio
