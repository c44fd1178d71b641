// Moodle XML, multichoice questions only.
//
// Read: <quiz> holds <question type="...">; every type but "multichoice" is
// skipped with a warning. Of a multichoice question we take <name> (its ID when
// a positive whole number), <questiontext>, <generalfeedback> (the
// explanation), <single> and the four <answer fraction="..."> (right when the
// fraction is above 0). Texts in format "html" are turned into plain text; any
// other format is taken as it stands. Without <single>true</single> the type
// follows the number of right answers.
//
// Pictures: the first <file encoding="base64"> inside <questiontext> becomes
// the exhibit. Its bytes are returned in ReadResult::files under
// "exhibits/<name>", and the exhibit names that path. Further pictures, and
// pictures in answers or feedback, are left out with a warning: the exam shows
// one exhibit per question.
//
// Our own extension: <exhibit>path</exhibit> inside <question> names an
// exhibit by path without embedding it. Moodle ignores elements it does not
// know, so the file stays importable there.
#include "bankio.h"
#include "bankio_internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace bankio {

using namespace detail;

namespace {

struct Picture {
    QString name;
    QString encoding;
    QString data;
    int line = 0;
};

struct TextPart {
    QString text;
    QString format;
    QList<Picture> pictures;
};

struct RawAnswer {
    QString fraction;
    bool hasFraction = false;
    TextPart text;
    int line = 0;
};

int lineOf(const QXmlStreamReader &xml)
{
    return int(qBound<qint64>(0, xml.lineNumber(), qint64(std::numeric_limits<int>::max())));
}

// Reads the children of the element the reader stands on: its <text> and any
// <file>; everything else inside is skipped.
TextPart readTextPart(QXmlStreamReader &xml)
{
    TextPart part;
    part.format = xml.attributes().value(QLatin1StringView("format")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == u"text") {
            part.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == u"file") {
            Picture picture;
            picture.name = xml.attributes().value(QLatin1StringView("name")).toString();
            picture.encoding = xml.attributes().value(QLatin1StringView("encoding")).toString();
            picture.line = lineOf(xml);
            picture.data = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            part.pictures.append(picture);
        } else {
            xml.skipCurrentElement();
        }
    }
    return part;
}

QString plainText(const TextPart &part)
{
    const QString text = normalizeLineBreaks(part.text);
    if (part.format.compare(u"html", Qt::CaseInsensitive) == 0)
        return htmlToText(text);
    return text.trimmed();
}

// The name a picture may be stored under: no folders, nothing a file system
// could take for something else, never empty.
QString safeFileName(QString name)
{
    name.replace(u'\\', u'/');
    name = name.mid(name.lastIndexOf(u'/') + 1);
    for (QChar &c : name) {
        const auto category = c.category();
        if (c.unicode() < 0x20 || !c.isPrint() || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph || QStringView(u"<>:\"|?*").contains(c))
            c = u'_';
    }
    name = name.trimmed();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1);
    if (name.size() > 100)
        name = name.right(100);
    if (name.isEmpty())
        name = QStringLiteral("picture");
    return name;
}

class FileRegistry {
public:
    explicit FileRegistry(QList<EmbeddedFile> &files) : m_files(files) {}

    // The path under which `data` is stored, reusing an earlier file with the
    // same name and bytes, else a name not yet taken in any letter case.
    QString add(const QString &name, const QByteArray &data)
    {
        const QString safe = safeFileName(name);
        QString candidate = safe;
        for (int n = 2;; ++n) {
            const auto it = m_byName.constFind(candidate.toLower());
            if (it == m_byName.cend()) {
                const QString path = QStringLiteral("exhibits/") + candidate;
                m_byName.insert(candidate.toLower(), m_files.size());
                m_files.append({path, data});
                return path;
            }
            if (m_files[*it].data == data)
                return m_files[*it].path;
            const qsizetype dot = safe.lastIndexOf(u'.');
            candidate = dot > 0 ? safe.left(dot) + QStringLiteral("-%1").arg(n) + safe.mid(dot)
                                : safe + QStringLiteral("-%1").arg(n);
        }
    }

private:
    QList<EmbeddedFile> &m_files;
    QHash<QString, qsizetype> m_byName;
};

class Reader {
public:
    Reader(const QByteArray &data, const QString &file, ReadResult &result)
        : m_xml(data), m_file(file), m_result(result), m_registry(result.files)
    {
    }

    void run();

private:
    void readQuestion();
    void error(int line, const QString &message) { m_result.errors.append({m_file, line, message}); }
    void warning(int line, const QString &message) { m_result.warnings.append({m_file, line, message}); }
    std::optional<QByteArray> decodePicture(const Picture &picture, const QString &name);

    QXmlStreamReader m_xml;
    const QString &m_file;
    ReadResult &m_result;
    FileRegistry m_registry;
    QList<bool> m_hasId;
};

void Reader::run()
{
    if (!m_xml.readNextStartElement()) {
        if (m_xml.hasError())
            error(lineOf(m_xml), QStringLiteral("the file is not well-formed XML: %1").arg(m_xml.errorString()));
        else
            error(0, QStringLiteral("expected a <quiz> element; the file has none"));
        return;
    }
    if (m_xml.name() != u"quiz") {
        error(lineOf(m_xml), QStringLiteral("expected <quiz> as the outermost element, found <%1>")
                                 .arg(excerpt(m_xml.name())));
        return;
    }
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"question")
            readQuestion();
        else
            m_xml.skipCurrentElement();
    }
    if (m_xml.hasError())
        error(lineOf(m_xml), QStringLiteral("the file is not well-formed XML: %1").arg(m_xml.errorString()));
    assignIds(m_result.bank.questions, m_hasId);
}

std::optional<QByteArray> Reader::decodePicture(const Picture &picture, const QString &name)
{
    if (picture.encoding.compare(u"base64", Qt::CaseInsensitive) != 0) {
        error(picture.line, QStringLiteral("expected encoding=\"base64\" for the picture \"%1\" of %2, found \"%3\"")
                                .arg(excerpt(picture.name), name, excerpt(picture.encoding)));
        return std::nullopt;
    }
    QByteArray base64 = picture.data.toLatin1();
    base64.replace(' ', "").replace('\n', "").replace('\t', "").replace('\r', "");
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        error(picture.line, QStringLiteral("the picture \"%1\" of %2 is not valid base64")
                                .arg(excerpt(picture.name), name));
        return std::nullopt;
    }
    if (decoded.decoded.isEmpty()) {
        error(picture.line, QStringLiteral("the picture \"%1\" of %2 is empty").arg(excerpt(picture.name), name));
        return std::nullopt;
    }
    return decoded.decoded;
}

void Reader::readQuestion()
{
    const int line = lineOf(m_xml);
    const QString type = m_xml.attributes().value(QLatin1StringView("type")).toString();
    if (type != u"multichoice") {
        warning(line, QStringLiteral("question of type \"%1\" skipped; only multichoice questions are imported")
                          .arg(excerpt(type)));
        m_xml.skipCurrentElement();
        return;
    }

    QString title;
    TextPart text, feedback;
    std::optional<QString> single, exhibit;
    QList<RawAnswer> answers;
    QList<Picture> ignoredPictures;
    while (m_xml.readNextStartElement()) {
        const QStringView element = m_xml.name();
        if (element == u"name") {
            title = plainText(readTextPart(m_xml));
        } else if (element == u"questiontext") {
            text = readTextPart(m_xml);
        } else if (element == u"generalfeedback") {
            feedback = readTextPart(m_xml);
            ignoredPictures += feedback.pictures;
        } else if (element == u"single") {
            single = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (element == u"exhibit") {
            exhibit = normalizeLineBreaks(m_xml.readElementText(QXmlStreamReader::IncludeChildElements)).trimmed();
        } else if (element == u"answer") {
            RawAnswer answer;
            answer.line = lineOf(m_xml);
            answer.hasFraction = m_xml.attributes().hasAttribute(QLatin1StringView("fraction"));
            answer.fraction = m_xml.attributes().value(QLatin1StringView("fraction")).toString();
            answer.text = readTextPart(m_xml);
            ignoredPictures += answer.text.pictures;
            answers.append(answer);
        } else {
            m_xml.skipCurrentElement();
        }
    }
    if (m_xml.hasError())
        return;

    const std::optional<qint64> id = parseId(title);
    const QString name = questionName(id, title, line);
    bool ok = true;

    Question q;
    q.id = id.value_or(0);
    q.text = plainText(text);
    q.explanation = plainText(feedback);
    q.sourceLine = line;

    if (answers.size() != 4) {
        error(line, QStringLiteral("%1 has %2 answers; expected exactly 4").arg(name, QString::number(answers.size())));
        ok = false;
    }
    int right = 0;
    for (qsizetype k = 0; k < answers.size() && k < 4; ++k) {
        double fraction = 0;
        if (answers[k].hasFraction) {
            bool isNumber = false;
            fraction = answers[k].fraction.trimmed().toDouble(&isNumber);
            if (!isNumber || !std::isfinite(fraction)) {
                error(answers[k].line, QStringLiteral("expected a number in fraction=\"%1\" of answer %2 of %3")
                                           .arg(excerpt(answers[k].fraction), QString::number(k + 1), name));
                ok = false;
            }
        }
        q.answers[k] = plainText(answers[k].text);
        q.key[k] = fraction > 0;
        right += q.key[k] ? 1 : 0;
    }

    bool declaredSingle = false;
    if (single) {
        const QString value = single->trimmed().toLower();
        if (value == u"true" || value == u"1") {
            declaredSingle = true;
        } else if (value != u"false" && value != u"0") {
            error(line, QStringLiteral("expected true or false in <single> of %1, found \"%2\"")
                            .arg(name, excerpt(*single)));
            ok = false;
        }
    }
    q.type = QLatin1StringView(declaredSingle || right == 1 ? kSingleAnswer : kMultipleAnswer);

    std::optional<QByteArray> pictureBytes;
    if (!text.pictures.isEmpty()) {
        pictureBytes = decodePicture(text.pictures.first(), name);
        ok = ok && pictureBytes.has_value();
        ignoredPictures += text.pictures.mid(1);
    } else if (exhibit) {
        q.exhibit = *exhibit;
    }
    for (const Picture &picture : std::as_const(ignoredPictures))
        warning(picture.line, QStringLiteral("picture \"%1\" of %2 left out; only the first picture of the question "
                                             "text is taken, as its exhibit")
                                  .arg(excerpt(picture.name), name));

    if (ok) {
        // Registered only now, so that a refused question leaves no file behind.
        if (pictureBytes)
            q.exhibit = m_registry.add(text.pictures.first().name, *pictureBytes);
        m_result.bank.questions.append(q);
        m_hasId.append(id.has_value());
    }
}

// XML 1.0 cannot carry every character a QString can hold.
QString xmlSafe(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const QString normalized = normalizeLineBreaks(text);
    for (qsizetype i = 0; i < normalized.size(); ++i) {
        const QChar c = normalized[i];
        if (c.isHighSurrogate() && i + 1 < normalized.size() && normalized[i + 1].isLowSurrogate()) {
            out += c;
            out += normalized[++i];
        } else if (c.isSurrogate() || !isXmlChar(c.unicode())) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += c;
        }
    }
    return out;
}

void writeText(QXmlStreamWriter &w, const QString &element, const QString &text)
{
    w.writeStartElement(element);
    w.writeAttribute(QStringLiteral("format"), QStringLiteral("plain_text"));
    w.writeTextElement(QStringLiteral("text"), xmlSafe(text));
    w.writeEndElement();
}

} // namespace

ReadResult readMoodleXml(const QByteArray &data, const QString &file)
{
    ReadResult result;
    if (data.trimmed().isEmpty()) {
        result.errors.append({file, 0, QStringLiteral("the file is empty; expected a <quiz> element")});
        return result;
    }
    Reader(data, file, result).run();
    return result;
}

WriteResult writeMoodleXml(const Bank &bank, const QString &exhibitBaseDir)
{
    WriteResult result;
    QXmlStreamWriter w(&result.data);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("quiz"));
    for (const Question &q : bank.questions) {
        QByteArray picture;
        bool embedded = false;
        if (!q.exhibit.isEmpty() && !exhibitBaseDir.isEmpty()) {
            QFile f(QDir(exhibitBaseDir).filePath(q.exhibit));
            if (f.open(QIODevice::ReadOnly)) {
                picture = f.readAll();
                embedded = true;
            } else {
                result.errors.append({f.fileName(), 0,
                                      QStringLiteral("cannot read the exhibit of question %1 (%2); it is referenced "
                                                     "by path instead of embedded")
                                          .arg(QString::number(q.id), f.errorString())});
            }
        }

        w.writeStartElement(QStringLiteral("question"));
        w.writeAttribute(QStringLiteral("type"), QStringLiteral("multichoice"));
        w.writeStartElement(QStringLiteral("name"));
        w.writeTextElement(QStringLiteral("text"), QString::number(q.id));
        w.writeEndElement();

        w.writeStartElement(QStringLiteral("questiontext"));
        w.writeAttribute(QStringLiteral("format"), QStringLiteral("plain_text"));
        w.writeTextElement(QStringLiteral("text"), xmlSafe(q.text));
        if (embedded) {
            w.writeStartElement(QStringLiteral("file"));
            w.writeAttribute(QStringLiteral("name"), xmlSafe(QFileInfo(q.exhibit).fileName()));
            w.writeAttribute(QStringLiteral("path"), QStringLiteral("/"));
            w.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
            w.writeCharacters(QString::fromLatin1(picture.toBase64()));
            w.writeEndElement();
        }
        w.writeEndElement();

        writeText(w, QStringLiteral("generalfeedback"), q.explanation);
        w.writeTextElement(QStringLiteral("defaultgrade"), QStringLiteral("1"));
        w.writeTextElement(QStringLiteral("penalty"), QStringLiteral("0"));
        w.writeTextElement(QStringLiteral("hidden"), QStringLiteral("0"));
        const bool single = q.type == QLatin1StringView(kSingleAnswer);
        w.writeTextElement(QStringLiteral("single"), single ? QStringLiteral("true") : QStringLiteral("false"));
        // The exam shows the answers in the order of the bank.
        w.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("false"));
        w.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("abc"));

        const int right = rightCount(q);
        const QString rightFraction = single ? QStringLiteral("100") : QString::number(100.0 / qMax(right, 1), 'g', 7);
        const QString wrongFraction = single ? QStringLiteral("0") : QStringLiteral("-100");
        for (int k = 0; k < 4; ++k) {
            w.writeStartElement(QStringLiteral("answer"));
            w.writeAttribute(QStringLiteral("fraction"), q.key[k] ? rightFraction : wrongFraction);
            w.writeAttribute(QStringLiteral("format"), QStringLiteral("plain_text"));
            w.writeTextElement(QStringLiteral("text"), xmlSafe(q.answers[k]));
            w.writeEndElement();
        }
        if (!q.exhibit.isEmpty() && !embedded)
            w.writeTextElement(QStringLiteral("exhibit"), xmlSafe(q.exhibit));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return result;
}

} // namespace bankio
