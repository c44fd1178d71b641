#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The statements the program runs were written for an engine with its own
// SQL flavour; this turns them into SQL that SQLite runs with the same effect.
namespace sqldialect {

struct Token
{
    enum Kind { Space, Word, Number, String, Quoted, Bracketed, Symbol } kind;
    QString text;
    // For Word, Quoted and Bracketed: the name without its quoting.
    QString name() const;
};

QList<Token> tokenize(const QString &sql);

// "delete * from t" becomes "DELETE FROM t"; the literals Yes/No/True/False
// become 1/0; "SET t.col = ..." in an UPDATE loses its table prefix, which
// SQLite does not accept there. Names in square brackets and names in other
// letter cases are left alone: SQLite takes both.
QString translate(const QString &sql);

// Index of the top-level FROM keyword in the token list, or -1.
int topLevelFrom(const QList<Token> &tokens);

// Quotes a table or field name for SQLite.
QString quoteName(const QString &name);
// IDs as a JSON array, bound as one value and read back with json_each().
QString idList(const QList<qint64> &ids);

} // namespace sqldialect
