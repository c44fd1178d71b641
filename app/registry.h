#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QtGlobal>

// A small stand-in for the system registry the About box reads. It keeps
// keys and values in memory, answers the three calls the program makes with
// the same status codes, and is empty unless something fills it (tests do;
// this platform has no registry of its own).
namespace registry {

using Key = quint32;
constexpr Key kLocalMachine = 0x80000002u; // HKEY_LOCAL_MACHINE
constexpr quint32 kQueryAndChangeAccess = 0x2003Fu; // what GetKeyValue asks for
constexpr quint32 kString = 1;        // REG_SZ
constexpr quint32 kExpandString = 2;  // REG_EXPAND_SZ
constexpr quint32 kDword = 4;         // REG_DWORD

constexpr long kSuccess = 0;
constexpr long kFileNotFound = 2;
constexpr long kAccessDenied = 5;
constexpr long kInvalidHandle = 6;
constexpr long kMoreData = 234;

struct Value
{
    quint32 type = kString;
    QByteArray bytes;
};

class Store
{
public:
    // Key paths are matched without regard to case, as the registry does.
    void setValue(Key root, const QString &keyPath, const QString &valueName, const Value &value);
    // A string value stored the usual way, with its terminating zero.
    void setString(Key root, const QString &keyPath, const QString &valueName, const QString &text);
    // Makes opening the key with these access rights fail (a locked key).
    void denyAccess(Key root, const QString &keyPath, quint32 accessMask);
    void clear();

    long openKey(Key root, const QString &keyPath, quint32 accessMask, Key *handle);
    // Fills at most *size bytes of buffer; on success *size is the number
    // stored. A value larger than the buffer gives kMoreData.
    long queryValue(Key handle, const QString &valueName, quint32 *type, char *buffer, quint32 *size) const;
    long closeKey(Key handle);

    int openHandles() const { return int(m_open.size()); }
    // The access rights of the last open request.
    quint32 lastAccessMask() const { return m_lastMask; }

private:
    static QString keyId(Key root, const QString &keyPath);
    QMap<QString, QMap<QString, Value>> m_keys;
    QMap<QString, quint32> m_denied;
    QMap<Key, QString> m_open;
    Key m_nextHandle = 0x1000;
    quint32 m_lastMask = 0;
};

Store &store();

} // namespace registry

// Reads one value of the registry as text; true only for a string value
// that could be read.
bool GetKeyValue(registry::Key rootKey, const QString &keyPath, const QString &valueName, QString *out);
