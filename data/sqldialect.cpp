#include "data/sqldialect.h"

#include <QHash>

namespace sqldialect {

QString Token::name() const
{
    if (kind == Quoted)
        return text.mid(1, text.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    if (kind == Bracketed)
        return text.mid(1, text.size() - 2);
    return text;
}

static bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
static bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

QList<Token> tokenize(const QString &sql)
{
    QList<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto push = [&](Token::Kind kind, qsizetype from) { out.append({kind, sql.mid(from, i - from)}); };
    while (i < n) {
        const qsizetype from = i;
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            while (i < n && sql.at(i).isSpace())
                ++i;
            push(Token::Space, from);
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(sql.at(i)))
                ++i;
            push(Token::Word, from);
        } else if (c.isDigit()) {
            while (i < n && (sql.at(i).isDigit() || sql.at(i) == u'.'))
                ++i;
            push(Token::Number, from);
        } else if (c == u'\'' || c == u'"') {
            ++i;
            while (i < n) {
                if (sql.at(i) == c) {
                    if (i + 1 < n && sql.at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(c == u'\'' ? Token::String : Token::Quoted, from);
        } else if (c == u'[') {
            while (i < n && sql.at(i) != u']')
                ++i;
            if (i < n)
                ++i;
            push(Token::Bracketed, from);
        } else {
            ++i;
            if (i < n && ((c == u'<' && (sql.at(i) == u'>' || sql.at(i) == u'=')) || (c == u'>' && sql.at(i) == u'=')))
                ++i;
            push(Token::Symbol, from);
        }
    }
    return out;
}

static bool isWord(const Token &t, const char *word)
{
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

static bool isName(const Token &t)
{
    return t.kind == Token::Word || t.kind == Token::Quoted || t.kind == Token::Bracketed;
}

// Next non-space token index after i, or -1.
static int nextSolid(const QList<Token> &t, int i)
{
    for (int j = i + 1; j < t.size(); ++j)
        if (t[j].kind != Token::Space)
            return j;
    return -1;
}

static int prevSolid(const QList<Token> &t, int i)
{
    for (int j = i - 1; j >= 0; --j)
        if (t[j].kind != Token::Space)
            return j;
    return -1;
}

int topLevelFrom(const QList<Token> &tokens)
{
    int depth = 0;
    for (int i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        if (t.kind == Token::Symbol && t.text == QLatin1String("("))
            ++depth;
        else if (t.kind == Token::Symbol && t.text == QLatin1String(")"))
            --depth;
        else if (depth == 0 && isWord(t, "from"))
            return i;
    }
    return -1;
}

namespace {
QString translateText(const QString &sql)
{
    QList<Token> t = tokenize(sql);

    const int first = nextSolid(t, -1);
    if (first >= 0 && isWord(t[first], "delete")) {
        const int star = nextSolid(t, first);
        if (star >= 0 && t[star].kind == Token::Symbol && t[star].text == QLatin1String("*")) {
            t[star].text.clear();
            if (star + 1 < t.size() && t[star + 1].kind == Token::Space)
                t[star + 1].text.clear();
        }
    }

    // In "UPDATE tbl SET tbl.col = v, ..." strip "tbl." from the assigned names.
    if (first >= 0 && isWord(t[first], "update")) {
        const int table = nextSolid(t, first);
        const QString target = table >= 0 ? t[table].name() : QString();
        bool inSet = false;
        int depth = 0;
        for (int i = 0; i < t.size(); ++i) {
            if (t[i].kind == Token::Symbol && t[i].text == QLatin1String("("))
                ++depth;
            if (t[i].kind == Token::Symbol && t[i].text == QLatin1String(")"))
                --depth;
            if (depth == 0 && isWord(t[i], "set"))
                inSet = true;
            else if (depth == 0 && isWord(t[i], "where"))
                inSet = false;
            if (!inSet || depth != 0 || !isName(t[i]) || t[i].name().compare(target, Qt::CaseInsensitive) != 0)
                continue;
            const int dot = nextSolid(t, i);
            const int before = prevSolid(t, i);
            if (dot < 0 || t[dot].text != QLatin1String(".") || before < 0)
                continue;
            if (!(t[before].text == QLatin1String(",") || isWord(t[before], "set")))
                continue;
            for (int k = i; k <= dot; ++k)
                t[k].text.clear();
        }
    }

    for (int i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::Word)
            continue;
        const int before = prevSolid(t, i);
        const int after = nextSolid(t, i);
        const bool qualified = (before >= 0 && t[before].text == QLatin1String("."))
                               || (after >= 0 && t[after].text == QLatin1String("."));
        if (qualified)
            continue;
        if (isWord(t[i], "yes") || isWord(t[i], "true"))
            t[i].text = QStringLiteral("1");
        else if (isWord(t[i], "no") || isWord(t[i], "false"))
            t[i].text = QStringLiteral("0");
    }

    QString out;
    for (const Token &tok : t)
        out += tok.text;
    return out;
}
} // namespace

QString translate(const QString &sql)
{
    // The same few statements are translated again and again (every
    // marking, every reset); the translation depends on the text alone.
    thread_local QHash<QString, QString> done;
    if (const auto it = done.constFind(sql); it != done.constEnd())
        return *it;
    QString out = translateText(sql);
    if (done.size() < 64)
        done.insert(sql, out);
    return out;
}

QString quoteName(const QString &name)
{
    QString n = name;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString idList(const QList<qint64> &ids)
{
    QStringList items;
    for (qint64 id : ids)
        items << QString::number(id);
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace sqldialect
