#pragma once

#include "data/dberror.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace examdb_detail {
struct Connection;
}

// One prepared statement; reset (so it holds no lock) when it goes away.
class Statement
{
public:
    // Kept: the prepared statement goes back to its connection when this
    // goes away, and the next Statement of the same text takes it instead of
    // preparing again. For texts a connection runs again and again.
    enum class Reuse { Prepare, Kept };
    Statement(std::shared_ptr<examdb_detail::Connection> conn, const QString &sql, Reuse reuse = Reuse::Prepare);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int index, const QVariant &value); // 1-based
    bool step();                                 // true while a row is there
    void reset();
    int columnCount() const;
    QVariant column(int i) const;
    QString columnName(int i) const;
    QString columnTable(int i) const;  // stored table the column comes from, or empty
    QString columnOrigin(int i) const; // stored field name, or empty
    QString columnDeclType(int i) const;
    sqlite3_stmt *raw() const { return m_stmt; }

private:
    std::shared_ptr<examdb_detail::Connection> m_conn;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
    bool m_kept = false;
};

// A handle on the edition's database file. Handles on the same file share one
// SQLite connection, released when the last handle goes.
class ExamDatabase
{
public:
    ExamDatabase() = default;
    // Opens an existing file by name, relative to the working folder; never
    // creates one. The connect text carries no meaning for SQLite files.
    static ExamDatabase open(const QString &fileName, const QString &connect = QString());

    bool isOpen() const { return bool(m_conn); }
    QString fileName() const;
    sqlite3 *handle() const;
    std::shared_ptr<examdb_detail::Connection> connection() const { return m_conn; }

    // Runs an action statement written in the original dialect; it either
    // completes or changes nothing.
    void execute(const QString &statement);
    // Runs plain SQLite SQL with bound values.
    void exec(const QString &sql, const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {});

    // Runs work inside a savepoint: all of it is stored or none of it.
    void transaction(const std::function<void()> &work);

    // The stored name of a table matched without regard to case; throws
    // MissingObject when there is none.
    QString tableName(const QString &name) const;
    bool hasTable(const QString &name) const;
    QStringList fieldNames(const QString &table) const;
    // The field a named index covers ("primaryKey" on IIS_Exam1 is stored
    // as the SQLite index "IIS_Exam1.primaryKey"); throws when absent.
    QString indexField(const QString &table, const QString &index) const;

    [[noreturn]] void fail(int rc, const QString &context = QString()) const;

    // Facts a reader worked out about the file's content (a check's verdict,
    // a count), kept with the connection while that content cannot have
    // changed: no other connection has committed to the file, its schema is
    // the same, and nothing but writes under KeepsKnown has written through
    // this one. known() is invalid when the fact is not kept.
    QVariant known(const QString &key);
    void setKnown(const QString &key, const QVariant &value);
    // The rows of a table, counted once and kept as such a fact.
    qint64 rowCount(const QString &table);

    // Writes that leave every kept fact true (an attempt's ticks, which are
    // 0 or 1, its draw, journal and history) are made under this; any other
    // write through the connection forgets what was kept.
    class KeepsKnown
    {
    public:
        explicit KeepsKnown(ExamDatabase &db);
        ~KeepsKnown();
        KeepsKnown(const KeepsKnown &) = delete;
        KeepsKnown &operator=(const KeepsKnown &) = delete;

    private:
        std::shared_ptr<examdb_detail::Connection> m_conn;
        qint64 m_changesBefore = 0;
    };

    // A pinned connection is shared by every open of its file, even once the
    // path names another file (an attempt keeps writing where it started).
    // Unpinned, an open shares it only while the path still names the file
    // it opened; otherwise the open gets a connection of its own to the new
    // file.
    void setPinned(bool pinned);
    // The path still names the file this connection opened.
    bool readsFileOnDisk() const;
    // Keeps this connection open once its last handle goes, so the next open
    // of the file finds it with its prepared statements and kept facts. One
    // connection is kept at a time: the program works on one file.
    void keep();
    // Lets go of the kept connection (tests, and the end of a program).
    static void releaseKept();

    // Tests use these to reach states a root account cannot make with chmod.
    static void setOpenFlagsForTesting(int extraFlags);
    static void setBusyTimeoutForTesting(int ms);

private:
    explicit ExamDatabase(std::shared_ptr<examdb_detail::Connection> conn) : m_conn(std::move(conn)) {}
    std::shared_ptr<examdb_detail::Connection> m_conn;
};

namespace examdb_detail {
struct Connection
{
    sqlite3 *db = nullptr;
    QString fileName;
    QString path;
    int savepointDepth = 0;
    bool opened = false; // the file itself opened; later "cannot open" is about files beside it
    // Prepared statements not in use, by text (Statement::Reuse::Kept); they
    // hold no lock and go with the connection.
    QHash<QString, sqlite3_stmt *> idle;
    // The file opened, as the file system names it.
    quint64 device = 0;
    quint64 inode = 0;
    bool pinned = false;
    // ExamDatabase::known(): the facts, and the state of the file they hold
    // for. Changes through this connection count only outside KeepsKnown.
    QHash<QString, QVariant> known;
    qint64 knownDataVersion = -1;
    qint64 knownSchemaVersion = -1;
    qint64 knownChanges = -1;
    qint64 changesKeepingKnown = 0;
    int keepsKnownDepth = 0;
    ~Connection();
    [[noreturn]] void fail(int rc, const QString &context) const;
};
} // namespace examdb_detail
