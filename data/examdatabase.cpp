#include "data/examdatabase.h"

#include "data/sqldialect.h"

#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace {
int g_extraFlags = 0;
int g_busyTimeoutMs = 3000;

std::shared_ptr<examdb_detail::Connection> &keptConnection()
{
    static std::shared_ptr<examdb_detail::Connection> kept;
    return kept;
}

QHash<QString, std::weak_ptr<examdb_detail::Connection>> &openConnections()
{
    static QHash<QString, std::weak_ptr<examdb_detail::Connection>> map;
    return map;
}

// The file a path names now: device and inode, or nothing when it names none.
std::optional<std::pair<quint64, quint64>> fileIdentity(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return std::pair<quint64, quint64>(quint64(st.st_dev), quint64(st.st_ino));
}

QString describeMissing(const QString &message)
{
    static const QLatin1String table("no such table: ");
    static const QLatin1String column("no such column: ");
    if (message.startsWith(table))
        return QStringLiteral("the table \"%1\" is missing").arg(message.mid(table.size()));
    if (message.startsWith(column))
        return QStringLiteral("the field \"%1\" is missing").arg(message.mid(column.size()));
    // What SQLite says of an INSERT naming a field the table lacks.
    static const QLatin1String insertColumn(" has no column named ");
    if (message.startsWith(QLatin1String("table ")) && message.contains(insertColumn))
        return QStringLiteral("the field \"%1\" is missing").arg(message.mid(message.indexOf(insertColumn) + insertColumn.size()));
    return QString();
}
} // namespace

namespace examdb_detail {
Connection::~Connection()
{
    for (sqlite3_stmt *st : std::as_const(idle))
        sqlite3_finalize(st);
    if (db)
        sqlite3_close_v2(db);
}

void Connection::fail(int rc, const QString &context) const
{
    const int primary = rc & 0xff;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const QString detail = context.isEmpty() ? message : context + QStringLiteral(": ") + message;
    switch (primary) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        throw DbError(DbError::Kind::NotADatabase, fileName, detail);
    case SQLITE_READONLY:
        throw DbError(DbError::Kind::ReadOnly, fileName, detail);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw DbError(DbError::Kind::Locked, fileName, detail);
    case SQLITE_CANTOPEN:
        // Once the file is open, what cannot be opened is the journal SQLite
        // makes beside it before any write: the folder refuses new files.
        if (opened && QFileInfo::exists(path))
            throw DbError(DbError::Kind::FolderNotWritable, fileName, detail);
        if (QFileInfo::exists(path))
            throw DbError(DbError::Kind::Failed, fileName, detail);
        throw DbError(DbError::Kind::MissingFile, fileName, detail);
    default:
        break;
    }
    const QString missing = describeMissing(message);
    if (!missing.isEmpty())
        throw DbError(DbError::Kind::MissingObject, fileName, missing);
    throw DbError(DbError::Kind::Failed, fileName, detail);
}
} // namespace examdb_detail

// ---- Statement

Statement::Statement(std::shared_ptr<examdb_detail::Connection> conn, const QString &sql, Reuse reuse)
    : m_conn(std::move(conn))
    , m_sql(sql)
    , m_kept(reuse == Reuse::Kept)
{
    if (m_kept) {
        if (sqlite3_stmt *st = m_conn->idle.take(sql)) {
            m_stmt = st;
            return;
        }
    }
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(m_conn->db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                      &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        m_conn->fail(rc, QString());
}

Statement::~Statement()
{
    // Enough for the texts an attempt repeats; others are prepared anew.
    constexpr qsizetype kIdleStatements = 48;
    if (m_kept && m_stmt && m_conn->idle.size() < kIdleStatements && !m_conn->idle.contains(m_sql)) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_conn->idle.insert(m_sql, m_stmt);
        return;
    }
    sqlite3_finalize(m_stmt);
}

void Statement::bind(int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::Short:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            rc = sqlite3_bind_blob64(m_stmt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray s = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, index, s.constData(), sqlite3_uint64(s.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        m_conn->fail(rc, QString());
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        return false;
    }
    sqlite3_reset(m_stmt);
    m_conn->fail(rc, QString());
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

QVariant Statement::column(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(m_stmt, i);
        const char *decl = sqlite3_column_decltype(m_stmt, i);
        if (decl && sqlite3_stricmp(decl, "BOOLEAN") == 0)
            return QVariant(v != 0);
        return QVariant(v);
    }
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)),
                                          sqlite3_column_bytes(m_stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, i)),
                                   sqlite3_column_bytes(m_stmt, i)));
    default:
        return QVariant();
    }
}

static QString fromC(const char *s) { return s ? QString::fromUtf8(s) : QString(); }

QString Statement::columnName(int i) const { return fromC(sqlite3_column_name(m_stmt, i)); }
QString Statement::columnTable(int i) const { return fromC(sqlite3_column_table_name(m_stmt, i)); }
QString Statement::columnOrigin(int i) const { return fromC(sqlite3_column_origin_name(m_stmt, i)); }
QString Statement::columnDeclType(int i) const { return fromC(sqlite3_column_decltype(m_stmt, i)); }

// ---- ExamDatabase

void ExamDatabase::setOpenFlagsForTesting(int extraFlags) { g_extraFlags = extraFlags; }
void ExamDatabase::setBusyTimeoutForTesting(int ms) { g_busyTimeoutMs = ms; }

ExamDatabase ExamDatabase::open(const QString &fileName, const QString &connect)
{
    Q_UNUSED(connect) // SQLite files carry no password; a file that opens without one opens with any connect text.
    const QFileInfo info(fileName);
    if (!info.exists() || !info.isFile())
        throw DbError(DbError::Kind::MissingFile, fileName, QStringLiteral("no such file"));
    const QString path = info.canonicalFilePath();

    auto &map = openConnections();
    if (auto existing = map.value(path).lock()) {
        if (existing->pinned || ExamDatabase(existing).readsFileOnDisk())
            return ExamDatabase(existing);
        // The path names another file now (a bank copied over the old one):
        // whoever holds the old connection keeps it, this open reads the new.
    }

    auto conn = std::make_shared<examdb_detail::Connection>();
    conn->fileName = fileName;
    conn->path = path;
    const int flags = (g_extraFlags & SQLITE_OPEN_READONLY) ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &conn->db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        conn->fail(rc, QString());
    sqlite3_busy_timeout(conn->db, g_busyTimeoutMs);
    sqlite3_extended_result_codes(conn->db, 1);
    // Reading the schema is what tells a database from any other file.
    {
        Statement probe(conn, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        probe.step();
    }
    conn->opened = true;
    if (const auto id = fileIdentity(path)) {
        conn->device = id->first;
        conn->inode = id->second;
    }
    map.insert(path, conn);
    return ExamDatabase(conn);
}

bool ExamDatabase::readsFileOnDisk() const
{
    const auto id = fileIdentity(m_conn->path);
    return id && id->first == m_conn->device && id->second == m_conn->inode;
}

void ExamDatabase::keep() { keptConnection() = m_conn; }

void ExamDatabase::releaseKept() { keptConnection().reset(); }

void ExamDatabase::setPinned(bool pinned)
{
    if (m_conn)
        m_conn->pinned = pinned;
}

QVariant ExamDatabase::known(const QString &key)
{
    // SQLite's data_version moves when another connection commits to the
    // file, whatever it wrote; schema_version moves with any change of
    // tables or fields, from any connection; the count of changed rows
    // covers this connection's own writes, less those that keep the facts.
    const qint64 data = scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    const qint64 schemaVersion = scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
    const qint64 changes = sqlite3_total_changes64(m_conn->db) - m_conn->changesKeepingKnown;
    if (data != m_conn->knownDataVersion || schemaVersion != m_conn->knownSchemaVersion || changes != m_conn->knownChanges) {
        m_conn->known.clear();
        m_conn->knownDataVersion = data;
        m_conn->knownSchemaVersion = schemaVersion;
        m_conn->knownChanges = changes;
    }
    return m_conn->known.value(key);
}

void ExamDatabase::setKnown(const QString &key, const QVariant &value)
{
    known(key); // brings the state the facts hold for up to date
    m_conn->known.insert(key, value);
}

qint64 ExamDatabase::rowCount(const QString &table)
{
    qint64 rows = 0;
    // One read transaction: the count is kept for the file as it counted.
    transaction([&] {
        const QString stored = tableName(table);
        const QString key = QStringLiteral("rows|") + stored;
        const QVariant kept = known(key);
        if (kept.isValid()) {
            rows = kept.toLongLong();
            return;
        }
        rows = scalar(QStringLiteral("SELECT count(*) FROM %1").arg(sqldialect::quoteName(stored))).toLongLong();
        setKnown(key, rows);
    });
    return rows;
}

ExamDatabase::KeepsKnown::KeepsKnown(ExamDatabase &db)
    : m_conn(db.connection())
{
    if (m_conn && m_conn->keepsKnownDepth++ == 0)
        m_changesBefore = sqlite3_total_changes64(m_conn->db);
}

ExamDatabase::KeepsKnown::~KeepsKnown()
{
    if (m_conn && --m_conn->keepsKnownDepth == 0)
        m_conn->changesKeepingKnown += sqlite3_total_changes64(m_conn->db) - m_changesBefore;
}

QString ExamDatabase::fileName() const { return m_conn ? m_conn->fileName : QString(); }
sqlite3 *ExamDatabase::handle() const { return m_conn ? m_conn->db : nullptr; }

void ExamDatabase::fail(int rc, const QString &context) const { m_conn->fail(rc, context); }

void ExamDatabase::exec(const QString &sql, const QVariantList &values)
{
    Statement st(m_conn, sql, Statement::Reuse::Kept);
    for (int i = 0; i < values.size(); ++i)
        st.bind(i + 1, values[i]);
    while (st.step()) {
    }
}

QVariant ExamDatabase::scalar(const QString &sql, const QVariantList &values)
{
    Statement st(m_conn, sql, Statement::Reuse::Kept);
    for (int i = 0; i < values.size(); ++i)
        st.bind(i + 1, values[i]);
    return st.step() ? st.column(0) : QVariant();
}

void ExamDatabase::execute(const QString &statement)
{
    const QString sql = sqldialect::translate(statement);
    transaction([&] { exec(sql); });
}

void ExamDatabase::transaction(const std::function<void()> &work)
{
    const QString name = QStringLiteral("pw%1").arg(m_conn->savepointDepth);
    exec(QStringLiteral("SAVEPOINT ") + name);
    ++m_conn->savepointDepth;
    try {
        work();
    } catch (...) {
        --m_conn->savepointDepth;
        sqlite3_exec(m_conn->db, QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(name).toUtf8().constData(),
                     nullptr, nullptr, nullptr);
        throw;
    }
    --m_conn->savepointDepth;
    try {
        exec(QStringLiteral("RELEASE ") + name);
    } catch (...) {
        sqlite3_exec(m_conn->db, QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(name).toUtf8().constData(),
                     nullptr, nullptr, nullptr);
        throw;
    }
}

QString ExamDatabase::tableName(const QString &name) const
{
    Statement st(m_conn, QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                                        "AND name = ?1 COLLATE NOCASE"),
                 Statement::Reuse::Kept);
    st.bind(1, name);
    if (st.step())
        return st.column(0).toString();
    throw DbError(DbError::Kind::MissingObject, fileName(), QStringLiteral("the table \"%1\" is missing").arg(name));
}

bool ExamDatabase::hasTable(const QString &name) const
{
    try {
        tableName(name);
        return true;
    } catch (const DbError &e) {
        if (e.kind() == DbError::Kind::MissingObject)
            return false;
        throw;
    }
}

QStringList ExamDatabase::fieldNames(const QString &table) const
{
    Statement st(m_conn, QStringLiteral("SELECT name FROM pragma_table_info(?1)"), Statement::Reuse::Kept);
    st.bind(1, tableName(table));
    QStringList out;
    while (st.step())
        out << st.column(0).toString();
    return out;
}

QString ExamDatabase::indexField(const QString &table, const QString &index) const
{
    const QString stored = tableName(table);
    Statement st(m_conn, QStringLiteral("SELECT ii.name FROM sqlite_master m, pragma_index_info(m.name) ii "
                                        "WHERE m.type = 'index' AND m.tbl_name = ?1 AND m.name = ?2 COLLATE NOCASE"),
                 Statement::Reuse::Kept);
    st.bind(1, stored);
    st.bind(2, stored + QLatin1Char('.') + index);
    if (st.step())
        return st.column(0).toString();
    throw DbError(DbError::Kind::MissingObject, fileName(),
                  QStringLiteral("the index \"%1\" of the table \"%2\" is missing").arg(index, stored));
}
