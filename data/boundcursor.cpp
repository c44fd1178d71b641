/*
 * Gives record-by-record access, with moves, seeks, finds and edits, to either a stored table or a
 * SELECT over an exam database file. open() keeps the file, source and kind, and refresh() reopens
 * the database and reads the columns. A query cursor loads every row at once, adding each source
 * table's rowid when it is updatable. A table cursor fetches one row per move with a LIMIT 1 query
 * ordered by rowid or by a selected index field. Edits wait in m_pending until flush(), which
 * every move, close(), addNew() and update() call first; flush() writes them grouped by stored
 * table and copies them into the held row.
 */
#include "data/boundcursor.h"

#include "data/sqldialect.h"

#include <QRegularExpression>

using sqldialect::quoteName;

namespace {
// Text whose first non-blank word starts with "select", in any case, is run as a query; anything
// else is taken as a table name.
bool isSelect(const QString &source)
{
    return source.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
}

// Field and table names are matched without regard to case.
bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
} // namespace

BoundCursor::BoundCursor(QObject *parent)
    : QObject(parent)
{
}

BoundCursor::~BoundCursor()
{
    try {
        // close() can throw because it stores pending edits through flush().
        close();
    } catch (...) {
        // A window going away cannot report; close() is called explicitly
        // wherever a failure can still be shown.
    }
}

ExamDatabase &BoundCursor::db() { return m_db; }

// The message reads, for example, "moving on a closed cursor".
void BoundCursor::requireOpen(const char *what) const
{
    if (!m_open)
        throw DbError(DbError::Kind::Failed, m_fileName, QStringLiteral("%1 on a closed cursor").arg(QLatin1String(what)));
}

// If refresh() fails, the file, source and kind are still kept, so a later refresh() tries the
// same source again.
void BoundCursor::open(const QString &fileName, const QString &source, Kind kind)
{
    m_fileName = fileName;
    m_source = source;
    m_kind = kind;
    refresh();
}

void BoundCursor::refresh()
{
    // close() first stores the edits of the previous opening.
    close();
    // Prepared statements are dropped so none is reused against the new connection.
    m_statements.clear();
    ExamDatabase database = ExamDatabase::open(m_fileName, m_connect);
    m_db = database;
    m_columns.clear();
    m_rows.clear();
    m_tableRow.reset();
    m_count.reset();
    // Any index selected before is forgotten, and moves go back to rowid order.
    m_order = QStringLiteral("rowid");
    try {
        if (isSelect(m_source))
            openQuery(m_source);
        else
            openTable(m_source);
        // Bound fields are matched to the new columns; a bound field that is gone throws
        // MissingObject, and the cursor stays closed.
        for (Binding &b : m_bindings)
            b.column = requireField(b.field);
    } catch (...) {
        // close() has already cleared m_open, so a failed open leaves a closed cursor with no
        // database.
        m_db = ExamDatabase();
        m_columns.clear();
        m_rows.clear();
        throw;
    }
    m_open = true;
    moveFirst();
}

// Does nothing on a closed cursor. If flush() throws, the pending edits are dropped and the cursor
// closes anyway before the error passes on, so a second close() does not retry them.
void BoundCursor::close()
{
    if (!m_open)
        return;
    try {
        flush();
    } catch (...) {
        m_pending.clear();
        m_open = false;
        m_db = ExamDatabase();
        throw;
    }
    m_open = false;
    m_newRow.reset();
    m_tableRow.reset();
    m_rows.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    m_statements.clear();
    m_db = ExamDatabase();
}

// A zero-row query still gives an empty table's fields. Each column's table and origin are the
// table and the column itself, so every field can be written.
void BoundCursor::openTable(const QString &name)
{
    m_isTable = true;
    m_table = m_db.tableName(name.trimmed());
    Statement st(m_db.connection(), QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoteName(m_table)));
    for (int i = 0; i < st.columnCount(); ++i)
        m_columns.append({st.columnName(i), m_table, st.columnName(i)});
}

// A probe statement gives each column's shown name, source table and origin column. tables
// collects the distinct source tables in the order first met; computed columns have no table and
// add none.
void BoundCursor::openQuery(const QString &source)
{
    m_isTable = false;
    const QString sql = sqldialect::translate(source);
    auto conn = m_db.connection();
    int extraFrom = -1;
    QStringList tables;
    {
        Statement probe(conn, sql);
        for (int i = 0; i < probe.columnCount(); ++i) {
            m_columns.append({probe.columnName(i), probe.columnTable(i), probe.columnOrigin(i)});
            const QString t = probe.columnTable(i);
            if (!t.isEmpty() && !tables.contains(t, Qt::CaseInsensitive))
                tables << t;
        }
    }
    // Example: "SELECT x FROM a" runs as "SELECT x , <quoted a>.rowid FROM a". With no top-level
    // FROM, tables is cleared, so no rowids are read and no field can be changed.
    QString runSql = sql;
    // An updatable result needs the key of every stored row it shows, so the
    // row a change belongs to can be found again.
    if (isUpdatable() && !tables.isEmpty()) {
        QList<sqldialect::Token> tokens = sqldialect::tokenize(sql);
        extraFrom = sqldialect::topLevelFrom(tokens);
        if (extraFrom > 0) {
            QString extra;
            for (const QString &t : tables)
                extra += QStringLiteral(", %1.rowid ").arg(quoteName(t));
            tokens[extraFrom].text = extra + tokens[extraFrom].text;
            runSql.clear();
            for (const auto &tok : tokens)
                runSql += tok.text;
        } else {
            tables.clear();
        }
    }
    // A read-only result reads no rowids.
    if (!isUpdatable())
        tables.clear();
    // Shown columns come first, then one rowid per entry of tables. With 3 shown columns and
    // tables a and b, the rowid of a is column 3 and that of b is column 4, keyed by the
    // lower-case table name.
    Statement st(conn, runSql);
    const int shown = int(m_columns.size());
    while (st.step()) {
        Row row;
        row.values.reserve(shown);
        for (int i = 0; i < shown; ++i)
            row.values.append(st.column(i));
        for (int k = 0; k < tables.size(); ++k)
            row.rowids.insert(tables[k].toLower(), st.column(shown + k).toLongLong());
        m_rows.append(std::move(row));
    }
}

QString BoundCursor::fieldName(int position) const
{
    // Gives an empty string for a position outside the columns.
    return position >= 0 && position < m_columns.size() ? m_columns[position].name : QString();
}

// "table.field" is first matched on source table plus origin or shown name, then as a whole
// against shown names. A name starting with a dot skips the first pass. The first match wins, and
// -1 means none.
int BoundCursor::fieldIndex(const QString &name) const
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) {
        const QString table = name.left(dot);
        const QString field = name.mid(dot + 1);
        for (int i = 0; i < m_columns.size(); ++i) {
            const Column &c = m_columns[i];
            if (sameName(c.table, table) && (sameName(c.origin, field) || sameName(c.name, field)))
                return i;
        }
    }
    for (int i = 0; i < m_columns.size(); ++i)
        if (sameName(m_columns[i].name, name))
            return i;
    return -1;
}

int BoundCursor::requireField(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(DbError::Kind::MissingObject, m_fileName, QStringLiteral("the field \"%1\" is missing").arg(name));
    return i;
}

// A table cursor holds only the one fetched row, while a query cursor indexes m_rows by m_pos.
// Gives null when hasCurrent() is false.
const BoundCursor::Row *BoundCursor::currentRow() const
{
    if (!hasCurrent())
        return nullptr;
    if (m_isTable)
        return m_tableRow ? &*m_tableRow : nullptr;
    return (m_pos >= 0 && m_pos < m_rows.size()) ? &m_rows[m_pos] : nullptr;
}

QVariant BoundCursor::value(int position) const
{
    if (position < 0 || position >= m_columns.size())
        throw DbError(DbError::Kind::MissingObject, m_fileName, QStringLiteral("there is no field %1").arg(position));
    // A record being added answers from its entered values, and a field not set there gives an
    // invalid QVariant. Otherwise a pending edit is shown before the stored value.
    if (m_newRow)
        return m_newRow->value(position);
    if (m_pending.contains(position))
        return m_pending.value(position);
    const Row *row = currentRow();
    if (!row)
        throw DbError(DbError::Kind::Failed, m_fileName, QStringLiteral("no current record"));
    return row->values.value(position);
}

QVariant BoundCursor::value(const QString &name) const { return value(requireField(name)); }

void BoundCursor::setValue(const QString &name, const QVariant &v) { setValue(requireField(name), v); }

// While adding, the value goes into the new record; otherwise it waits in m_pending until flush().
void BoundCursor::setValue(int position, const QVariant &v)
{
    requireOpen("setting a field");
    if (!isUpdatable())
        throw DbError(DbError::Kind::Failed, m_fileName, QStringLiteral("the record is read-only"));
    if (position < 0 || position >= m_columns.size())
        throw DbError(DbError::Kind::MissingObject, m_fileName, QStringLiteral("there is no field %1").arg(position));
    if (m_newRow) {
        m_newRow->insert(position, v);
        return;
    }
    if (!currentRow())
        throw DbError(DbError::Kind::Failed, m_fileName, QStringLiteral("no current record"));
    m_pending.insert(position, v);
}

// ---- moving

void BoundCursor::setNoCurrent(bool bof, bool eof)
{
    m_bof = bof;
    m_eof = eof;
    m_tableRow.reset();
    if (!m_isTable)
        m_pos = bof ? -1 : m_rows.size();
}

// Column 0 is the rowid and column 1 the order key kept in m_orderKey for the next step; the
// fields follow from column 2. Example with order "Score": SELECT rowid, "Score", * FROM t WHERE
// "Score" > ?1 ORDER BY "Score" LIMIT 1. On no row, false is returned with the held row and key
// unchanged.
bool BoundCursor::fetchTable(const QString &where, const QString &order, const QVariantList &values)
{
    QString sql = QStringLiteral("SELECT rowid, %1, * FROM %2").arg(m_order == QLatin1String("rowid") ? QStringLiteral("rowid") : quoteName(m_order), quoteName(m_table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    sql += QStringLiteral(" LIMIT 1");
    // A cursor asks the same few questions over and over; each is prepared once.
    std::unique_ptr<Statement> &cached = m_statements[sql];
    if (!cached)
        cached = std::make_unique<Statement>(m_db.connection(), sql);
    Statement &st = *cached;
    // Bindings and results of the statement's last run are cleared before new values are bound.
    st.reset();
    for (int i = 0; i < values.size(); ++i)
        st.bind(i + 1, values[i]);
    struct Release
    {
        Statement &s;
        ~Release() { s.reset(); } // holds no lock between moves
    } release{st};
    if (!st.step())
        return false;
    Row row;
    // Stored under the lower-case table name, the key flush() looks up.
    row.rowids.insert(m_table.toLower(), st.column(0).toLongLong());
    m_orderKey = st.column(1);
    for (int i = 0; i < m_columns.size(); ++i)
        row.values.append(st.column(i + 2));
    m_tableRow = std::move(row);
    m_bof = m_eof = false;
    return true;
}

void BoundCursor::goToQueryRow(qsizetype index)
{
    m_pos = index;
    m_bof = m_eof = false;
}

// Pending edits of the row being left are stored, and a new record not yet stored by update() is
// discarded. An empty source leaves the cursor both before the first and past the last row.
void BoundCursor::moveFirst()
{
    requireOpen("moving");
    flush();
    m_newRow.reset();
    const QString key = m_order == QLatin1String("rowid") ? QStringLiteral("rowid") : quoteName(m_order);
    if (m_isTable ? !fetchTable(QString(), key, {}) : m_rows.isEmpty())
        setNoCurrent(true, true);
    else if (!m_isTable)
        goToQueryRow(0);
    rowChanged();
}

void BoundCursor::moveLast()
{
    requireOpen("moving");
    flush();
    m_newRow.reset();
    const QString key = m_order == QLatin1String("rowid") ? QStringLiteral("rowid") : quoteName(m_order);
    if (m_isTable ? !fetchTable(QString(), key + QStringLiteral(" DESC"), {}) : m_rows.isEmpty())
        setNoCurrent(true, true);
    else if (!m_isTable)
        goToQueryRow(m_rows.size() - 1);
    rowChanged();
}

// From before the first row this goes to the first row, or only past the end if there is none. A
// table cursor asks the stored table for the next key each time instead of holding the rows.
void BoundCursor::moveNext()
{
    requireOpen("moving");
    if (m_eof)
        return; // already past the end: stays there
    if (m_bof) {
        moveFirst();
        if (!hasCurrent())
            setNoCurrent(false, true);
        return;
    }
    flush();
    const QString key = m_order == QLatin1String("rowid") ? QStringLiteral("rowid") : quoteName(m_order);
    bool found;
    if (m_isTable) {
        found = fetchTable(key + QStringLiteral(" > ?1"), key, {m_orderKey});
    } else {
        found = m_pos + 1 < m_rows.size();
        if (found)
            goToQueryRow(m_pos + 1);
    }
    if (!found)
        setNoCurrent(false, true);
    rowChanged();
}

// Mirrors moveNext(): past the end it goes to the last row, or only before the first if there is
// none.
void BoundCursor::movePrevious()
{
    requireOpen("moving");
    if (m_bof)
        return;
    if (m_eof) {
        moveLast();
        if (!hasCurrent())
            setNoCurrent(true, false);
        return;
    }
    flush();
    const QString key = m_order == QLatin1String("rowid") ? QStringLiteral("rowid") : quoteName(m_order);
    bool found;
    if (m_isTable) {
        found = fetchTable(key + QStringLiteral(" < ?1"), key + QStringLiteral(" DESC"), {m_orderKey});
    } else {
        found = m_pos - 1 >= 0;
        if (found)
            goToQueryRow(m_pos - 1);
    }
    if (!found)
        setNoCurrent(true, false);
    rowChanged();
}

// A table's count is kept until update() inserts a row or the cursor is reopened.
qint64 BoundCursor::recordCount()
{
    requireOpen("counting");
    if (!m_isTable)
        return m_rows.size();
    if (!m_count)
        m_count = m_db.rowCount(m_table);
    return *m_count;
}

// ---- index, seek, find

void BoundCursor::selectIndex(const QString &index)
{
    requireOpen("selecting an index");
    if (!m_isTable || m_kind != Kind::Table)
        throw DbError(DbError::Kind::Failed, m_fileName, QStringLiteral("an index needs a table cursor"));
    m_order = m_db.indexField(m_table, index);
}

// "<" and "<=" search downward for the nearest lower key. With keys 10, 20 and 30, seek("<", 25)
// gives 20 and seek(">=", 25) gives 30. With no match, m_noMatch is set, the row is unchanged and
// no signal is sent.
void BoundCursor::seek(const QString &comparison, const QVariant &key)
{
    requireOpen("seeking");
    static const QStringList ops{QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"),
                                 QStringLiteral("<="), QStringLiteral(">=")};
    if (m_order == QLatin1String("rowid") || !m_isTable)
        throw DbError(DbError::Kind::Failed, m_fileName, QStringLiteral("seek needs a selected index"));
    if (!ops.contains(comparison))
        throw DbError(DbError::Kind::Failed, m_fileName, QStringLiteral("unknown comparison %1").arg(comparison));
    flush();
    const QString k = quoteName(m_order);
    const bool down = comparison.startsWith(QLatin1Char('<'));
    m_noMatch = !fetchTable(k + QLatin1Char(' ') + comparison + QStringLiteral(" ?1"),
                            k + (down ? QStringLiteral(" DESC") : QString()), {key});
    if (!m_noMatch)
        rowChanged();
}

void BoundCursor::findFirst(const QString &criteria)
{
    requireOpen("finding");
    // One field, plain or bracketed, is compared with one number or single-quoted string. Example:
    // "[Last name] = 'O''Neil'" gives field "Last name" and key "O'Neil". A number with a dot
    // becomes a double, otherwise an integer.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\[[^\]]+\]|[A-Za-z_][A-Za-z0-9_]*)\s*(=|<>|<=|>=|<|>)\s*(-?\d+(?:\.\d+)?|'(?:[^']|'')*')\s*$)"));
    const auto m = re.match(criteria);
    if (!m.hasMatch())
        throw DbError(DbError::Kind::Failed, m_fileName, QStringLiteral("cannot understand the criteria \"%1\"").arg(criteria));
    QString field = m.captured(1);
    if (field.startsWith(QLatin1Char('[')))
        field = field.mid(1, field.size() - 2);
    const QString op = m.captured(2);
    QString literal = m.captured(3);
    QVariant key;
    if (literal.startsWith(QLatin1Char('\'')))
        key = literal.mid(1, literal.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    else if (literal.contains(QLatin1Char('.')))
        key = literal.toDouble();
    else
        key = literal.toLongLong();
    const int column = requireField(field);
    flush();
    // The stored table is searched on the field's origin column and gives the first match in the
    // current order; "<>" becomes "!=". With no match, the row and key held before are put back.
    if (m_isTable) {
        const QString key0 = m_order == QLatin1String("rowid") ? QStringLiteral("rowid") : quoteName(m_order);
        const std::optional<Row> before = m_tableRow;
        const QVariant beforeKey = m_orderKey;
        m_noMatch = !fetchTable(quoteName(m_columns[column].origin) + QLatin1Char(' ') + (op == QLatin1String("<>") ? QStringLiteral("!=") : op) + QStringLiteral(" ?1"),
                                key0, {key});
        if (m_noMatch) {
            m_tableRow = before;
            m_orderKey = beforeKey;
        }
    } else {
        // Held rows are scanned from the first. An unordered comparison counts as greater, and a
        // null value never matches.
        m_noMatch = true;
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            const QVariant v = m_rows[i].values.value(column);
            const int c = QVariant::compare(v, key) == QPartialOrdering::Less ? -1 : (QVariant::compare(v, key) == QPartialOrdering::Equivalent ? 0 : 1);
            const bool hit = (op == QLatin1String("=") && c == 0) || (op == QLatin1String("<>") && c != 0)
                             || (op == QLatin1String("<") && c < 0) || (op == QLatin1String(">") && c > 0)
                             || (op == QLatin1String("<=") && c <= 0) || (op == QLatin1String(">=") && c >= 0);
            if (hit && !v.isNull()) {
                goToQueryRow(i);
                m_noMatch = false;
                break;
            }
        }
    }
    if (!m_noMatch)
        rowChanged();
}

// ---- writing

void BoundCursor::addNew()
{
    requireOpen("adding a record");
    if (!isUpdatable() || !m_isTable)
        throw DbError(DbError::Kind::Failed, m_fileName, QStringLiteral("records can only be added to an updatable table"));
    flush();
    m_newRow = QMap<int, QVariant>();
}

// Without a new record this only stores pending edits. Fields go into the INSERT in column order,
// numbered ?1, ?2 and on; with none set, DEFAULT VALUES is used. The cursor stays on the row it
// was on.
void BoundCursor::update()
{
    requireOpen("storing a record");
    if (!m_newRow) {
        flush();
        return;
    }
    const QMap<int, QVariant> fields = *m_newRow;
    QStringList names, marks;
    QVariantList values;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        names << quoteName(m_columns[it.key()].origin);
        marks << QStringLiteral("?%1").arg(values.size() + 1);
        values << it.value();
    }
    const QString sql = names.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(m_table))
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoteName(m_table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    m_db.transaction([&] { m_db.exec(sql, values); });
    m_newRow.reset();
    m_count.reset();
}

// Edits are dropped without writing when there is no current row or the result is read-only. A
// field without a source table, origin or rowid throws before anything is written.
void BoundCursor::flush()
{
    if (m_pending.isEmpty() || !m_open)
        return;
    const Row *row = currentRow();
    if (!row || !isUpdatable()) {
        m_pending.clear();
        return;
    }
    // Group the changed fields by the stored table they belong to.
    QMap<QString, QList<int>> byTable;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        const Column &c = m_columns[it.key()];
        if (c.table.isEmpty() || c.origin.isEmpty() || !row->rowids.contains(c.table.toLower()))
            throw DbError(DbError::Kind::Failed, m_fileName, QStringLiteral("the field \"%1\" cannot be changed").arg(c.name));
        byTable[c.table].append(it.key());
    }
    // All UPDATEs run inside one m_db.transaction call. Example: edits to x and y of table a give
    // UPDATE "a" SET "x" = ?1, "y" = ?2 WHERE rowid = ?3.
    m_db.transaction([&] {
        for (auto it = byTable.cbegin(); it != byTable.cend(); ++it) {
            QStringList sets;
            QVariantList values;
            for (int col : it.value()) {
                values << m_pending.value(col);
                sets << QStringLiteral("%1 = ?%2").arg(quoteName(m_columns[col].origin)).arg(values.size());
            }
            values << row->rowids.value(it.key().toLower());
            m_db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                          .arg(quoteName(it.key()), sets.join(QStringLiteral(", ")))
                          .arg(values.size()),
                      values);
        }
    });
    // Keep the held row in step with what is now stored, including other
    // columns of the result that show the same stored field.
    Row *mutableRow = m_isTable ? &*m_tableRow : &m_rows[m_pos];
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        const Column &changed = m_columns[it.key()];
        for (int i = 0; i < m_columns.size(); ++i)
            if (sameName(m_columns[i].table, changed.table) && sameName(m_columns[i].origin, changed.origin))
                mutableRow->values[i] = it.value();
    }
    m_pending.clear();
}

// ---- bound fields

int BoundCursor::addBoundField(const QString &field)
{
    m_bindings.append({field, m_open ? requireField(field) : -1});
    return int(m_bindings.size() - 1);
}

// A pending edit is shown before the stored value; with no current row or an unmatched field, an
// invalid QVariant is given.
QVariant BoundCursor::boundValue(int handle) const
{
    const Row *row = currentRow();
    const int column = m_bindings.value(handle).column;
    if (!row || column < 0)
        return QVariant();
    return m_pending.contains(column) ? m_pending.value(column) : row->values.value(column);
}

// Edits that cannot be kept are ignored without error: a read-only result, no current row, a bad
// handle, or an unmatched or computed field. A kept edit is written at the next flush().
void BoundCursor::boundFieldEdited(int handle, const QVariant &value)
{
    if (!isUpdatable() || !hasCurrent() || handle < 0 || handle >= m_bindings.size())
        return;
    const int column = m_bindings[handle].column;
    if (column < 0)
        return;
    const Column &c = m_columns[column];
    if (c.table.isEmpty() || c.origin.isEmpty())
        return; // a computed value cannot be stored
    m_pending.insert(column, value);
}

// rowShown is emitted before currentChanged.
void BoundCursor::rowChanged()
{
    emit rowShown();
    emit currentChanged();
}
