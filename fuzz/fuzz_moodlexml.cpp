#include "fuzz_common.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const bankio::ReadResult read = bankio::readMoodleXml(fuzz::bytesOf(data, size), QStringLiteral("fuzz.xml"));
    (void)bankio::validate(read.bank, QStringLiteral("fuzz.xml"));

    // The caller writes these files where the paths say, so a path must stay
    // one plain file name inside exhibits/.
    QSet<QString> seen;
    for (const bankio::EmbeddedFile &f : read.files) {
        const QString name = f.path.mid(9);
        fuzz::require(f.path.startsWith(u"exhibits/") && !name.isEmpty(), "picture paths lie in exhibits/");
        fuzz::require(!name.contains(u'/') && !name.contains(u'\\') && !name.startsWith(u'.'),
                      "picture names hold no folder and do not start with a dot");
        for (QChar c : name)
            fuzz::require(c.unicode() >= 0x20 && c.unicode() != 0x7F, "picture names hold no control characters");
        fuzz::require(!seen.contains(name.toLower()), "picture paths are unique in any letter case");
        seen.insert(name.toLower());
    }

    fuzz::moodleXmlRoundTrip(read.bank);
    fuzz::giftRoundTrip(read.bank);
    return 0;
}
