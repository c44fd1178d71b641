// Properties every fuzz target checks beyond "does not crash": whatever a
// reader accepted must survive a trip through a writer unchanged.
#pragma once

#include "bankio.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void require(bool condition, const char *property)
{
    if (!condition) {
        std::fprintf(stderr, "property violated: %s\n", property);
        std::abort();
    }
}

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// XML 1.0 cannot carry control characters, so the XML writer replaces them;
// a bank holding one cannot come back unchanged.
inline bool fitsXml(const bankio::Bank &bank)
{
    auto clean = [](const QString &s) {
        for (QChar c : s) {
            if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n') || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF
                || c.isSurrogate())
                return false;
        }
        return true;
    };
    for (const bankio::Question &q : bank.questions) {
        if (!clean(q.text) || !clean(q.explanation) || !clean(q.exhibit))
            return false;
        for (const QString &a : q.answers) {
            if (!clean(a))
                return false;
        }
    }
    return true;
}

// A GIFT exhibit comment is one line.
inline bool fitsGift(const bankio::Bank &bank)
{
    for (const bankio::Question &q : bank.questions) {
        if (q.exhibit.contains(u'\n'))
            return false;
    }
    return true;
}

inline void giftRoundTrip(const bankio::Bank &bank)
{
    if (!fitsGift(bank))
        return;
    const QByteArray written = bankio::writeGift(bank);
    const bankio::ReadResult back = bankio::readGift(written, QStringLiteral("written.gift"));
    require(back.errors.isEmpty() && back.warnings.isEmpty(), "GIFT from writeGift reads back cleanly");
    require(back.bank == bank, "GIFT round trip keeps the bank");
    require(bankio::writeGift(back.bank) == written, "writeGift is stable");
}

inline void moodleXmlRoundTrip(const bankio::Bank &bank)
{
    if (!fitsXml(bank))
        return;
    const bankio::WriteResult written = bankio::writeMoodleXml(bank);
    require(written.errors.isEmpty(), "writeMoodleXml without a base folder reports nothing");
    const bankio::ReadResult back = bankio::readMoodleXml(written.data, QStringLiteral("written.xml"));
    require(back.errors.isEmpty() && back.warnings.isEmpty(), "Moodle XML from writeMoodleXml reads back cleanly");
    require(back.bank == bank, "Moodle XML round trip keeps the bank");
}

} // namespace fuzz
