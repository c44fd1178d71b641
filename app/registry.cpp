#include "app/registry.h"

#include <cstring>

namespace registry {

QString Store::keyId(Key root, const QString &keyPath)
{
    QString path = keyPath;
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return QString::number(root, 16) + QLatin1Char(':') + path.toLower();
}

void Store::setValue(Key root, const QString &keyPath, const QString &valueName, const Value &value)
{
    m_keys[keyId(root, keyPath)][valueName.toLower()] = value;
}

void Store::setString(Key root, const QString &keyPath, const QString &valueName, const QString &text)
{
    QByteArray bytes = text.toLocal8Bit();
    bytes.append('\0');
    setValue(root, keyPath, valueName, {kString, bytes});
}

void Store::denyAccess(Key root, const QString &keyPath, quint32 accessMask)
{
    m_denied[keyId(root, keyPath)] = accessMask;
}

void Store::clear()
{
    m_keys.clear();
    m_denied.clear();
    m_open.clear();
    m_lastMask = 0;
}

long Store::openKey(Key root, const QString &keyPath, quint32 accessMask, Key *handle)
{
    m_lastMask = accessMask;
    *handle = 0;
    const QString id = keyId(root, keyPath);
    if (!m_keys.contains(id))
        return kFileNotFound;
    if (m_denied.contains(id) && (m_denied.value(id) & accessMask))
        return kAccessDenied;
    *handle = m_nextHandle++;
    m_open.insert(*handle, id);
    return kSuccess;
}

long Store::queryValue(Key handle, const QString &valueName, quint32 *type, char *buffer, quint32 *size) const
{
    if (!m_open.contains(handle))
        return kInvalidHandle;
    const auto values = m_keys.value(m_open.value(handle));
    const auto it = values.constFind(valueName.toLower());
    if (it == values.cend())
        return kFileNotFound;
    *type = it->type;
    const quint32 needed = quint32(it->bytes.size());
    if (needed > *size) {
        *size = needed;
        return kMoreData;
    }
    if (needed)
        std::memcpy(buffer, it->bytes.constData(), needed);
    *size = needed;
    return kSuccess;
}

long Store::closeKey(Key handle)
{
    return m_open.remove(handle) ? kSuccess : kInvalidHandle;
}

Store &store()
{
    static Store s;
    return s;
}

} // namespace registry

bool GetKeyValue(registry::Key rootKey, const QString &keyPath, const QString &valueName, QString *out)
{
    using namespace registry;
    Store &reg = store();
    Key key = 0;
    bool ok = false;
    QString text;
    if (reg.openKey(rootKey, keyPath, kQueryAndChangeAccess, &key) == kSuccess) {
        QByteArray buffer(1024, '\0');
        quint32 size = quint32(buffer.size());
        quint32 type = 0;
        if (reg.queryValue(key, valueName, &type, buffer.data(), &size) == kSuccess) {
            // A string is stored with its terminating zero; drop it.
            qsizetype kept = qsizetype(size);
            if (kept > 0 && buffer.at(kept - 1) == '\0')
                --kept;
            if (type == kString) {
                text = QString::fromLocal8Bit(buffer.constData(), kept);
                ok = true;
            }
        }
    }
    if (key)
        reg.closeKey(key);
    if (out)
        *out = ok ? text : QString();
    return ok;
}
