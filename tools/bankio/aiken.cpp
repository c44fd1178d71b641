// Aiken: the question text (one or more lines), options "A. text" or
// "A) text" in letter order, then "ANSWER: <letter>". Blank lines are ignored,
// so questions may or may not be separated by them. Aiken has no IDs: every
// question takes the next number, 1 upwards.
#include "bankio.h"
#include "bankio_internal.h"

namespace bankio {

using namespace detail;

namespace {

bool isOption(QStringView t)
{
    return t.size() >= 2 && t[0] >= u'A' && t[0] <= u'Z' && (t[1] == u'.' || t[1] == u')')
        && (t.size() == 2 || t[2].isSpace());
}

const QString kAnswerTag = QStringLiteral("ANSWER:");

struct Pending {
    int startLine = 0;
    QStringList text;
    QStringList options;
    bool broken = false;  // an error was already reported; report nothing more for it
    bool inOptions = false;
};

} // namespace

ReadResult readAiken(const QByteArray &data, const QString &file)
{
    ReadResult result;
    const QStringList lines = decodeText(data, file, result.errors).split(u'\n');
    auto error = [&](int line, const QString &message) { result.errors.append({file, line, message}); };

    Pending cur;
    auto name = [&] { return questionName(std::nullopt, QString(), cur.startLine); };

    auto finish = [&](int line, QStringView t) {
        const QString letterText = t.mid(kAnswerTag.size()).trimmed().toString().toUpper();
        if (letterText.size() != 1 || letterText[0] < u'A' || letterText[0] > u'Z') {
            error(line, QStringLiteral("expected one letter A to D after \"ANSWER:\" in %1, found \"%2\"")
                            .arg(name(), excerpt(t.mid(kAnswerTag.size()))));
            cur.broken = true;
        }
        if (!cur.broken && cur.options.size() != 4) {
            error(cur.startLine, QStringLiteral("%1 has %2 answers; expected exactly 4")
                                     .arg(name(), QString::number(cur.options.size())));
            cur.broken = true;
        }
        const int index = cur.broken ? -1 : letterText[0].unicode() - u'A';
        if (!cur.broken && index >= 4) {
            error(line, QStringLiteral("\"ANSWER: %1\" in %2 names no option; expected a letter A to D")
                            .arg(letterText, name()));
            cur.broken = true;
        }
        if (!cur.broken) {
            Question q;
            q.type = QLatin1StringView(kSingleAnswer);
            q.text = cur.text.join(u'\n');
            for (int k = 0; k < 4; ++k)
                q.answers[k] = cur.options[k];
            q.key[index] = true;
            q.sourceLine = cur.startLine;
            result.bank.questions.append(q);
        }
        cur = Pending();
    };

    int lastLine = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(qMin<qsizetype>(i + 1, std::numeric_limits<int>::max()));
        const QString t = lines[i].trimmed();
        if (t.isEmpty())
            continue;
        lastLine = number;

        if (t.startsWith(kAnswerTag)) {
            if (!cur.inOptions) {
                error(number, QStringLiteral("expected the question text and options A to D before \"ANSWER:\""));
                cur = Pending();
            } else {
                finish(number, t);
            }
            continue;
        }
        if (!cur.inOptions) {
            if (isOption(t) && !cur.text.isEmpty()) {
                cur.inOptions = true;
            } else {
                if (cur.text.isEmpty())
                    cur.startLine = number;
                cur.text.append(t);
                continue;
            }
        }
        if (!isOption(t)) {
            if (!cur.broken)
                error(number, QStringLiteral("expected an option like \"%1.\" or the \"ANSWER:\" line in %2, "
                                             "found \"%3\"")
                                  .arg(QChar(char16_t(u'A' + qMin<qsizetype>(cur.options.size(), 25))), name(), excerpt(t)));
            cur.broken = true;
            continue;
        }
        const QChar expected(char16_t(u'A' + qMin<qsizetype>(cur.options.size(), 25)));
        if (t[0] != expected && !cur.broken) {
            error(number, QStringLiteral("expected option \"%1.\" in %2, found \"%3\"").arg(expected, name(), excerpt(t)));
            cur.broken = true;
        }
        cur.options.append(t.mid(2).trimmed());
    }
    if (cur.inOptions) {
        if (!cur.broken)
            error(lastLine, QStringLiteral("expected an \"ANSWER:\" line to end %1").arg(name()));
    } else if (!cur.text.isEmpty()) {
        error(cur.startLine, QStringLiteral("expected options A to D and an \"ANSWER:\" line after the question "
                                            "text \"%1\"")
                                 .arg(excerpt(cur.text.first())));
    }

    assignIds(result.bank.questions, QList<bool>(result.bank.questions.size(), false));
    return result;
}

} // namespace bankio
