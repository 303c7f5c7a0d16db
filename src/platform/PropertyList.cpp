#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PropertyList", text);
}

// The reference date of both forms' dates: 2001-01-01 00:00:00 UTC, in
// seconds since the Unix epoch.
constexpr qint64 referenceDateSeconds = 978307200;

// Dates further than this from the reference date are refused rather than
// turned into a QDateTime (some ten thousand years either way).
constexpr double maxDateSeconds = 3.2e11;

std::optional<QDateTime> dateFromReference(double seconds)
{
    if (!std::isfinite(seconds) || std::fabs(seconds) > maxDateSeconds)
        return std::nullopt;
    const auto msecs = static_cast<qint64>(std::llround(seconds * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(referenceDateSeconds * 1000 + msecs, QTimeZone::utc());
}

// --- The binary form ---------------------------------------------------------

class BinaryReader
{
public:
    explicit BinaryReader(const QByteArray &bytes)
        : m_bytes(bytes)
    { }

    std::optional<QVariant> read(QString *error);

private:
    static constexpr qsizetype headerSize = 8;
    static constexpr qsizetype trailerSize = 32;

    // A big-endian unsigned number of `width` (1…8) bytes at `at`, which the
    // caller has checked lies inside the file.
    quint64 number(qsizetype at, int width) const;
    // Whether [at, at + count * width) lies inside the object area, without
    // overflow.
    bool inObjects(quint64 at, quint64 count, quint64 width) const;
    // The count in an object's marker, or the integer object after it when
    // the marker says 0xF; `at` moves past it.
    std::optional<quint64> count(quint8 marker, quint64 &at);
    // The object at `index`, reached `depth` containers down; `height` is
    // how deep its own containers go (0 for a plain value). Objects are read
    // once and shared, so depth + height must stay under the limit even when
    // a value read before is met again further down.
    std::optional<QVariant> object(quint64 index, int depth, int &height);
    std::optional<QVariant> decode(quint64 index, int depth, int &height);
    std::optional<quint64> reference(quint64 at) const;
    std::optional<QVariant> fail(const char *text)
    {
        if (m_error.isEmpty())
            m_error = tr(text);
        return std::nullopt;
    }

    const QByteArray &m_bytes;
    const uchar *m_data = nullptr;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_offsetTable = 0; // also the end of the object area
    struct Read
    {
        QVariant value;
        int height = 0;
    };
    QHash<quint64, Read> m_done; // objects read, shared by every reference
    std::vector<bool> m_open; // objects being read: a reference back is a cycle
    QString m_error;
};

quint64 BinaryReader::number(qsizetype at, int width) const
{
    quint64 value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | m_data[at + i];
    return value;
}

bool BinaryReader::inObjects(quint64 at, quint64 count, quint64 width) const
{
    if (at > m_offsetTable)
        return false;
    const quint64 room = m_offsetTable - at;
    return width == 0 || count <= room / width;
}

std::optional<QVariant> BinaryReader::read(QString *error)
{
    m_data = reinterpret_cast<const uchar *>(m_bytes.constData());
    const auto size = static_cast<quint64>(m_bytes.size());
    const auto done = [&](std::optional<QVariant> value) {
        if (!value && error)
            *error = m_error;
        return value;
    };
    if (size < headerSize + trailerSize + 1)
        return done(fail("The property list is cut short."));

    const qsizetype trailer = m_bytes.size() - trailerSize;
    m_offsetSize = m_data[trailer + 6];
    m_refSize = m_data[trailer + 7];
    m_objectCount = number(trailer + 8, 8);
    const quint64 top = number(trailer + 16, 8);
    m_offsetTable = number(trailer + 24, 8);

    if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
        return done(fail("The property list is damaged: its offsets have no valid size."));
    // Every object takes at least one byte, so there cannot be more objects
    // than bytes; this also keeps the products below from overflowing.
    if (m_objectCount == 0 || m_objectCount > size)
        return done(fail("The property list is damaged: its object count does not fit the file."));
    if (top >= m_objectCount)
        return done(fail("The property list is damaged: its top object does not exist."));
    const quint64 trailerAt = size - trailerSize;
    if (m_offsetTable < headerSize + 1 || m_offsetTable > trailerAt
        || m_objectCount * static_cast<quint64>(m_offsetSize) > trailerAt - m_offsetTable)
        return done(fail("The property list is damaged: its offset table lies outside the file."));

    m_open.assign(m_objectCount, false);
    int height = 0;
    return done(object(top, 0, height));
}

std::optional<quint64> BinaryReader::reference(quint64 at) const
{
    const quint64 index = number(static_cast<qsizetype>(at), m_refSize);
    if (index >= m_objectCount)
        return std::nullopt;
    return index;
}

std::optional<quint64> BinaryReader::count(quint8 marker, quint64 &at)
{
    const quint64 small = marker & 0x0F;
    if (small != 0x0F)
        return small;
    if (!inObjects(at, 1, 1))
        return std::nullopt;
    const quint8 intMarker = m_data[at];
    if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3)
        return std::nullopt;
    const int width = 1 << (intMarker & 0x0F);
    if (!inObjects(at + 1, 1, static_cast<quint64>(width)))
        return std::nullopt;
    const quint64 value = number(static_cast<qsizetype>(at + 1), width);
    at += 1 + static_cast<quint64>(width);
    return value;
}

std::optional<QVariant> BinaryReader::object(quint64 index, int depth, int &height)
{
    if (depth >= maxPropertyListDepth)
        return fail("The property list is nested too deeply.");
    if (const auto found = m_done.constFind(index); found != m_done.constEnd()) {
        if (depth + found->height >= maxPropertyListDepth)
            return fail("The property list is nested too deeply.");
        height = found->height;
        return found->value;
    }
    if (m_open[index])
        return fail("The property list is damaged: an object contains itself.");
    m_open[index] = true;
    height = 0;
    auto value = decode(index, depth, height);
    m_open[index] = false;
    if (value)
        m_done.insert(index, Read{*value, height});
    return value;
}

std::optional<QVariant> BinaryReader::decode(quint64 index, int depth, int &height)
{
    const quint64 offset
        = number(static_cast<qsizetype>(m_offsetTable + index * static_cast<quint64>(m_offsetSize)), m_offsetSize);
    if (offset < headerSize || offset >= m_offsetTable)
        return fail("The property list is damaged: an object lies outside the file.");
    const quint8 marker = m_data[offset];
    const quint8 low = marker & 0x0F;
    quint64 at = offset + 1;
    const auto outside
        = [this] { return fail("The property list is damaged: an object runs past the end of the file."); };

    switch (marker & 0xF0) {
    case 0x00:
        if (marker == 0x08 || marker == 0x09)
            return QVariant(marker == 0x09);
        if (marker == 0x00)
            return QVariant();
        break;
    case 0x10: { // integer of 2^low bytes
        if (low > 4)
            break;
        const quint64 width = quint64(1) << low;
        if (!inObjects(at, 1, width))
            return outside();
        // Up to 4 bytes unsigned, 8 bytes signed.
        if (width <= 8)
            return QVariant(static_cast<qint64>(number(static_cast<qsizetype>(at), static_cast<int>(width))));
        // 16 bytes: only what 64 bits can hold.
        const quint64 high = number(static_cast<qsizetype>(at), 8);
        const quint64 lowPart = number(static_cast<qsizetype>(at + 8), 8);
        if (high == 0)
            return lowPart > quint64(std::numeric_limits<qint64>::max()) ? QVariant(lowPart)
                                                                         : QVariant(static_cast<qint64>(lowPart));
        if (high == ~quint64(0) && lowPart > quint64(std::numeric_limits<qint64>::max()))
            return QVariant(static_cast<qint64>(lowPart));
        return fail("The property list holds an integer too large to read.");
    }
    case 0x20: { // real of 4 or 8 bytes
        if (low != 2 && low != 3)
            break;
        const quint64 width = quint64(1) << low;
        if (!inObjects(at, 1, width))
            return outside();
        const quint64 bits = number(static_cast<qsizetype>(at), static_cast<int>(width));
        if (width == 4) {
            const auto bits32 = static_cast<quint32>(bits);
            float value;
            std::memcpy(&value, &bits32, sizeof value);
            return QVariant(static_cast<double>(value));
        }
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return QVariant(value);
    }
    case 0x30: { // date: 8-byte real, seconds since the reference date
        if (marker != 0x33)
            break;
        if (!inObjects(at, 1, 8))
            return outside();
        const quint64 bits = number(static_cast<qsizetype>(at), 8);
        double seconds;
        std::memcpy(&seconds, &bits, sizeof seconds);
        const auto date = dateFromReference(seconds);
        if (!date)
            return fail("The property list holds a date out of range.");
        return QVariant(*date);
    }
    case 0x40: // data
    case 0x50: // ASCII string
    case 0x60: { // UTF-16 string, big-endian
        const auto length = count(marker, at);
        if (!length)
            return outside();
        const quint64 unit = (marker & 0xF0) == 0x60 ? 2 : 1;
        if (!inObjects(at, *length, unit))
            return outside();
        const auto start = reinterpret_cast<const char *>(m_data + at);
        const auto bytes = static_cast<qsizetype>(*length * unit);
        if ((marker & 0xF0) == 0x40)
            return QVariant(QByteArray(start, bytes));
        if ((marker & 0xF0) == 0x50)
            return QVariant(QString::fromLatin1(start, bytes));
        QString text(static_cast<qsizetype>(*length), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(static_cast<char16_t>(number(static_cast<qsizetype>(at) + 2 * i, 2)));
        return QVariant(text);
    }
    case 0x80: // uid: 1 to 16 bytes; kept only as a placeholder
        if (!inObjects(at, 1, quint64(low) + 1))
            return outside();
        return QVariant();
    case 0xA0: // array
    case 0xC0: { // set, read as an array
        const auto length = count(marker, at);
        if (!length || !inObjects(at, *length, static_cast<quint64>(m_refSize)))
            return outside();
        QVariantList list;
        height = 1;
        list.reserve(static_cast<qsizetype>(*length));
        for (quint64 i = 0; i < *length; ++i) {
            const auto ref = reference(at + i * static_cast<quint64>(m_refSize));
            if (!ref)
                return fail("The property list is damaged: a reference leads nowhere.");
            int itemHeight = 0;
            auto item = object(*ref, depth + 1, itemHeight);
            if (!item)
                return std::nullopt;
            height = std::max(height, itemHeight + 1);
            list.append(std::move(*item));
        }
        return QVariant(list);
    }
    case 0xD0: { // dictionary: all key references, then all value references
        const auto length = count(marker, at);
        if (!length || !inObjects(at, *length, 2 * static_cast<quint64>(m_refSize)))
            return outside();
        QVariantMap map;
        height = 1;
        const quint64 values = at + *length * static_cast<quint64>(m_refSize);
        for (quint64 i = 0; i < *length; ++i) {
            const auto keyRef = reference(at + i * static_cast<quint64>(m_refSize));
            const auto valueRef = reference(values + i * static_cast<quint64>(m_refSize));
            if (!keyRef || !valueRef)
                return fail("The property list is damaged: a reference leads nowhere.");
            int keyHeight = 0;
            const auto key = object(*keyRef, depth + 1, keyHeight);
            if (!key)
                return std::nullopt;
            if (key->typeId() != QMetaType::QString)
                return fail("The property list is damaged: a dictionary key is not text.");
            int valueHeight = 0;
            auto value = object(*valueRef, depth + 1, valueHeight);
            if (!value)
                return std::nullopt;
            height = std::max(height, valueHeight + 1);
            map.insert(key->toString(), std::move(*value));
        }
        return QVariant(map);
    }
    default: break;
    }
    return fail("The property list holds an object of an unknown kind.");
}

// --- The XML form ------------------------------------------------------------

class XmlReader
{
public:
    explicit XmlReader(const QByteArray &bytes)
        : m_xml(bytes)
    { }

    std::optional<QVariant> read(QString *error);

private:
    // The next start or end element, past whitespace, comments and
    // processing instructions; false (with m_error set) on anything else.
    bool nextElement();
    // The value whose start element the reader is on, up to its end element.
    std::optional<QVariant> value(int depth);
    std::optional<QString> text();
    std::optional<QVariant> fail(const char *what)
    {
        if (m_error.isEmpty())
            m_error = tr(what);
        return std::nullopt;
    }

    QXmlStreamReader m_xml;
    QString m_error;
};

bool XmlReader::nextElement()
{
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::EndElement: return true;
        case QXmlStreamReader::Characters:
            if (!m_xml.isWhitespace()) {
                fail("The property list is damaged: it has text outside its values.");
                return false;
            }
            break;
        case QXmlStreamReader::DTD:
            // A document type naming an outside definition is fine (it is
            // never fetched); one that declares anything itself, entities
            // above all, is not accepted.
            if (m_xml.text().contains(u'[') || !m_xml.entityDeclarations().isEmpty()) {
                fail("The property list declares entities of its own.");
                return false;
            }
            break;
        case QXmlStreamReader::EntityReference:
            fail("The property list refers to an entity it does not define.");
            return false;
        case QXmlStreamReader::Invalid: fail("The property list is not well-formed XML."); return false;
        default: // StartDocument, EndDocument, Comment, ProcessingInstruction
            break;
        }
    }
    if (m_xml.hasError())
        fail("The property list is not well-formed XML.");
    return false;
}

std::optional<QString> XmlReader::text()
{
    QString collected;
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::Characters: collected += m_xml.text(); break;
        case QXmlStreamReader::EndElement: return collected;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction: break;
        case QXmlStreamReader::StartElement:
            fail("The property list is damaged: a text value holds an element.");
            return std::nullopt;
        case QXmlStreamReader::EntityReference:
            fail("The property list refers to an entity it does not define.");
            return std::nullopt;
        default: fail("The property list is not well-formed XML."); return std::nullopt;
        }
    }
    fail("The property list is not well-formed XML.");
    return std::nullopt;
}

std::optional<QVariant> XmlReader::value(int depth)
{
    if (depth >= maxPropertyListDepth)
        return fail("The property list is nested too deeply.");
    const QString name = m_xml.name().toString();

    if (name == u"dict") {
        QVariantMap map;
        while (nextElement()) {
            if (m_xml.isEndElement())
                return QVariant(map);
            if (m_xml.name() != u"key")
                return fail("The property list is damaged: a dictionary entry has no key.");
            const auto key = text();
            if (!key)
                return std::nullopt;
            if (!nextElement() || !m_xml.isStartElement())
                return fail("The property list is damaged: a dictionary key has no value.");
            auto item = value(depth + 1);
            if (!item)
                return std::nullopt;
            map.insert(*key, std::move(*item));
        }
        return fail("The property list is cut short.");
    }
    if (name == u"array") {
        QVariantList list;
        while (nextElement()) {
            if (m_xml.isEndElement())
                return QVariant(list);
            auto item = value(depth + 1);
            if (!item)
                return std::nullopt;
            list.append(std::move(*item));
        }
        return fail("The property list is cut short.");
    }
    if (name == u"true" || name == u"false") {
        const auto inside = text();
        if (!inside)
            return std::nullopt;
        if (!inside->trimmed().isEmpty())
            return fail("The property list is damaged: a truth value holds text.");
        return QVariant(name == u"true");
    }

    const auto inside = text();
    if (!inside)
        return std::nullopt;
    if (name == u"string")
        return QVariant(*inside);
    if (name == u"integer") {
        const QString digits = inside->trimmed();
        bool ok = false;
        const qint64 signedValue = digits.toLongLong(&ok, 10);
        if (ok)
            return QVariant(signedValue);
        const quint64 unsignedValue = digits.toULongLong(&ok, 10);
        if (ok)
            return QVariant(unsignedValue);
        return fail("The property list holds an integer it cannot read.");
    }
    if (name == u"real") {
        const QString digits = inside->trimmed().toLower();
        if (digits == u"nan")
            return QVariant(std::numeric_limits<double>::quiet_NaN());
        if (digits == u"inf" || digits == u"+inf" || digits == u"infinity" || digits == u"+infinity")
            return QVariant(std::numeric_limits<double>::infinity());
        if (digits == u"-inf" || digits == u"-infinity")
            return QVariant(-std::numeric_limits<double>::infinity());
        bool ok = false;
        const double real = digits.toDouble(&ok);
        if (!ok)
            return fail("The property list holds a number it cannot read.");
        return QVariant(real);
    }
    if (name == u"data") {
        QByteArray base64 = inside->toLatin1();
        base64.replace(' ', QByteArray()).replace('\t', QByteArray());
        base64.replace('\n', QByteArray()).replace('\r', QByteArray());
        auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return fail("The property list holds data it cannot read.");
        return QVariant(*decoded);
    }
    if (name == u"date") {
        auto date = QDateTime::fromString(inside->trimmed(), Qt::ISODate);
        if (!date.isValid())
            return fail("The property list holds a date it cannot read.");
        return QVariant(date.toUTC());
    }
    return fail("The property list holds an element of an unknown kind.");
}

std::optional<QVariant> XmlReader::read(QString *error)
{
    const auto done = [&](std::optional<QVariant> value) {
        if (!value && error)
            *error = m_error.isEmpty() ? tr("The property list is not well-formed XML.") : m_error;
        return value;
    };
    if (!nextElement() || !m_xml.isStartElement())
        return done(fail("The file is not a property list."));
    std::optional<QVariant> top;
    if (m_xml.name() == u"plist") {
        if (!nextElement() || !m_xml.isStartElement())
            return done(fail("The property list is empty."));
        top = value(0);
        if (!top)
            return done(std::nullopt);
        if (!nextElement() || !m_xml.isEndElement())
            return done(fail("The property list holds more than one top value."));
    } else {
        // Some writers leave out the plist element around the one value.
        top = value(0);
        if (!top)
            return done(std::nullopt);
    }
    // Nothing but whitespace and comments may follow.
    if (nextElement())
        return done(fail("The property list is damaged: it goes on after its end."));
    if (m_xml.hasError())
        return done(fail("The property list is not well-formed XML."));
    return done(top);
}

} // namespace

std::optional<QVariant> readPropertyList(const QByteArray &bytes, QString *error)
{
    if (bytes.size() > maxPropertyListSize) {
        if (error)
            *error = tr("The file is too large to be a property list.");
        return std::nullopt;
    }
    if (bytes.startsWith("bplist00"))
        return BinaryReader(bytes).read(error);
    if (bytes.startsWith("bplist")) {
        if (error)
            *error = tr("The property list is of a binary version this application cannot read.");
        return std::nullopt;
    }
    return XmlReader(bytes).read(error);
}

std::optional<QUrl> readWebloc(const QByteArray &bytes, QString *error)
{
    QString reason;
    const auto top = readPropertyList(bytes, &reason);
    const auto refuse = [&](const QString &why) -> std::optional<QUrl> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!top)
        return refuse(tr("This file is not a saved link.") + u' ' + reason);
    if (top->typeId() != QMetaType::QVariantMap)
        return refuse(tr("This file is not a saved link: it holds no dictionary."));
    const QVariant entry = top->toMap().value(QStringLiteral("URL"));
    if (!entry.isValid())
        return refuse(tr("This file is not a saved link: it has no “URL” entry."));
    if (entry.typeId() != QMetaType::QString)
        return refuse(tr("This file is not a saved link: its “URL” entry is not text."));
    const QUrl url(entry.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return refuse(tr("This file is not a saved link: its “URL” entry is not an address."));
    return url;
}
