// Reading property lists and saved links from bytes that may come from
// anywhere: both forms read the same values, and damaged or hostile files are
// refused with a reason, never crash, hang or eat memory.
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtTest>

#include <cstring>
#include <utility>

namespace {

// Writes binary property lists object by object, so a test can build exactly
// the file it needs, broken ones included. Each add returns the object's index.
class BinaryPlist
{
public:
    explicit BinaryPlist(int refSize = 1, int offsetSize = 2)
        : m_refSize(refSize)
        , m_offsetSize(offsetSize)
    { }

    int raw(const QByteArray &object)
    {
        m_objects.append(object);
        return int(m_objects.size() - 1);
    }
    int ascii(const QByteArray &text) { return raw(marker(0x50, text.size()) + text); }
    int utf16(const QString &text)
    {
        QByteArray units;
        for (const QChar c : text)
            units += big(c.unicode(), 2);
        return raw(marker(0x60, text.size()) + units);
    }
    int integer(qint64 value) { return raw(QByteArray(1, char(0x13)) + big(quint64(value), 8)); }
    int boolean(bool value) { return raw(QByteArray(1, value ? char(0x09) : char(0x08))); }
    int real(double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        return raw(QByteArray(1, char(0x23)) + big(bits, 8));
    }
    int date(double secondsSince2001)
    {
        quint64 bits;
        std::memcpy(&bits, &secondsSince2001, sizeof bits);
        return raw(QByteArray(1, char(0x33)) + big(bits, 8));
    }
    int data(const QByteArray &bytes) { return raw(marker(0x40, bytes.size()) + bytes); }
    int array(const QList<int> &items) { return raw(arrayObject(items)); }
    // Entries as (key, value) pairs of object indexes.
    int dict(const QList<std::pair<int, int>> &entries)
    {
        QByteArray keys, values;
        for (const auto &[key, value] : entries) {
            keys += big(quint64(key), m_refSize);
            values += big(quint64(value), m_refSize);
        }
        return raw(marker(0xD0, entries.size()) + keys + values);
    }
    // An object that is added now and filled in later: for cycles.
    int reserve() { return raw({}); }
    void set(int index, const QByteArray &object) { m_objects[index] = object; }
    QByteArray arrayObject(const QList<int> &items)
    {
        QByteArray object = marker(0xA0, items.size());
        for (int item : items)
            object += big(quint64(item), m_refSize);
        return object;
    }

    QByteArray write(int top) const
    {
        QByteArray file = "bplist00";
        QByteArray table;
        for (const QByteArray &object : m_objects) {
            table += big(quint64(file.size()), m_offsetSize);
            file += object;
        }
        const auto tableAt = quint64(file.size());
        file += table;
        file += QByteArray(6, '\0');
        file += char(m_offsetSize);
        file += char(m_refSize);
        file += big(quint64(m_objects.size()), 8);
        file += big(quint64(top), 8);
        file += big(tableAt, 8);
        return file;
    }

    static QByteArray big(quint64 value, int width)
    {
        QByteArray bytes(width, '\0');
        for (int i = width - 1; i >= 0; --i, value >>= 8)
            bytes[i] = char(value & 0xFF);
        return bytes;
    }

private:
    static QByteArray marker(int kind, qsizetype count)
    {
        if (count < 15)
            return QByteArray(1, char(kind | int(count)));
        return QByteArray(1, char(kind | 0x0F)) + char(0x11) + big(quint64(count), 2);
    }

    int m_refSize;
    int m_offsetSize;
    QList<QByteArray> m_objects;
};

// Trailer fields, counted from the end of the file.
enum class Trailer { OffsetSize = 26, RefSize = 25, ObjectCount = 24, TopObject = 16, OffsetTable = 8 };

QByteArray patched(QByteArray file, Trailer field, quint64 value)
{
    const int at = int(file.size()) - int(field);
    const int width = (field == Trailer::OffsetSize || field == Trailer::RefSize) ? 1 : 8;
    file.replace(at, width, BinaryPlist::big(value, width));
    return file;
}

const QByteArray savedLink = "https://example.com/saved?from=desktop";

QByteArray xmlPlist(const QByteArray &body, const QByteArray &prolog = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prolog + "<plist version=\"1.0\">\n" + body
        + "\n</plist>\n";
}

// The simplest saved link in binary form: { URL: <url> }.
QByteArray binaryLinkFile(const QByteArray &url)
{
    BinaryPlist plist;
    const int key = plist.ascii("URL");
    const int value = plist.ascii(url);
    return plist.write(plist.dict({{key, value}}));
}

// A chain of `levels` arrays, each holding the next, around a string.
QByteArray nestedArrays(int levels)
{
    BinaryPlist plist;
    int inner = plist.ascii("deep");
    for (int i = 0; i < levels; ++i)
        inner = plist.array({inner});
    return plist.write(inner);
}

} // namespace

class TestPropertyList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void xmlWebloc_data();
    void xmlWebloc();
    void binaryWebloc_data();
    void binaryWebloc();
    void everyKind_data();
    void everyKind();
    void sharedObjectsAreNotExpanded();
    void nestingLimit_data();
    void nestingLimit();
};

void TestPropertyList::xmlWebloc_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("url"); // empty: refused
    QTest::addColumn<QString>("reason"); // part of the refusal's text

    const QByteArray entry = "<dict>\n<key>URL</key>\n<string>" + savedLink + "</string>\n</dict>";
    QTest::newRow("plain") << xmlPlist(entry) << QString::fromLatin1(savedLink) << QString();
    QTest::newRow("outside document type") << xmlPlist(
        entry,
        "<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" \"http://example.invalid/PropertyList-1.0.dtd\">\n")
                                           << QString::fromLatin1(savedLink) << QString();
    QTest::newRow("other keys, nested values, comments")
        << xmlPlist("<dict><!-- saved --><key>Title</key><string>A page</string>"
                    "<key>Extra</key><dict><key>Tags</key><array><string>a</string><integer>3</integer></array>"
                    "<key>URL</key><string>https://inner.example/</string></dict>"
                    "<key>URL</key><string>https://example.com/?a=1&amp;b=2</string></dict>")
        << QStringLiteral("https://example.com/?a=1&b=2") << QString();
    QTest::newRow("any scheme") << xmlPlist("<dict><key>URL</key><string>mailto:someone@example.com</string></dict>")
                                << QStringLiteral("mailto:someone@example.com") << QString();
    QTest::newRow("text in several pieces")
        << xmlPlist("<dict><key>URL</key><string>https://exa<!-- x -->mple.com/<![CDATA[p]]></string></dict>")
        << QStringLiteral("https://example.com/p") << QString();

    const QString refused;
    QTest::newRow("no URL entry") << xmlPlist("<dict><key>Title</key><string>A page</string></dict>") << refused
                                  << QStringLiteral("no “URL” entry");
    QTest::newRow("URL only in a nested dict")
        << xmlPlist("<dict><key>Inner</key><dict><key>URL</key><string>" + savedLink + "</string></dict></dict>")
        << refused << QStringLiteral("no “URL” entry");
    QTest::newRow("URL not text") << xmlPlist("<dict><key>URL</key><integer>7</integer></dict>") << refused
                                  << QStringLiteral("not text");
    QTest::newRow("URL not an address") << xmlPlist("<dict><key>URL</key><string>hello world</string></dict>")
                                        << refused << QStringLiteral("not an address");
    QTest::newRow("URL relative") << xmlPlist("<dict><key>URL</key><string>example.com/page</string></dict>") << refused
                                  << QStringLiteral("not an address");
    QTest::newRow("top is an array") << xmlPlist("<array><string>" + savedLink + "</string></array>") << refused
                                     << QStringLiteral("no dictionary");
    QTest::newRow("key without value") << xmlPlist("<dict><key>URL</key></dict>") << refused
                                       << QStringLiteral("key has no value");
    QTest::newRow("value without key") << xmlPlist("<dict><string>" + savedLink + "</string></dict>") << refused
                                       << QStringLiteral("entry has no key");
    QTest::newRow("unknown element") << xmlPlist("<dict><key>URL</key><link>" + savedLink + "</link></dict>") << refused
                                     << QStringLiteral("unknown kind");
    QTest::newRow("two top values") << xmlPlist(entry + entry) << refused << QStringLiteral("more than one top value");
    QTest::newRow("cut short") << xmlPlist(entry).left(60) << refused << QStringLiteral("not well-formed");
    QTest::newRow("not XML") << QByteArray("URL=") + savedLink << refused << QStringLiteral("not well-formed");
    QTest::newRow("empty") << QByteArray() << refused << QStringLiteral("not well-formed");
    QTest::newRow("declared entity") << xmlPlist("<dict><key>URL</key><string>&a;</string></dict>",
                                                 "<!DOCTYPE plist [<!ENTITY a \"" + savedLink + "\">]>\n")
                                     << refused << QStringLiteral("declares entities");
    QTest::newRow("outside entity") << xmlPlist("<dict><key>URL</key><string>&e;</string></dict>",
                                                "<!DOCTYPE plist [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>\n")
                                    << refused << QStringLiteral("declares entities");
    QTest::newRow("entity expansion") << xmlPlist(
        "<dict><key>URL</key><string>&c;</string></dict>",
        "<!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>\n")
                                      << refused << QStringLiteral("declares entities");
    QTest::newRow("undeclared entity") << xmlPlist("<dict><key>URL</key><string>&e;</string></dict>",
                                                   "<!DOCTYPE plist SYSTEM \"http://example.invalid/plist.dtd\">\n")
                                       << refused << QStringLiteral("refers to an entity");
}

void TestPropertyList::xmlWebloc()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, url);
    QFETCH(QString, reason);
    QString error;
    const auto read = readWebloc(file, &error);
    if (url.isEmpty()) {
        QVERIFY2(!read, qPrintable(read ? read->toString() : QString()));
        QVERIFY2(error.startsWith(QStringLiteral("This file is not a saved link")), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    } else {
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(*read, QUrl(url));
    }
}

void TestPropertyList::binaryWebloc_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("url"); // empty: refused
    QTest::addColumn<QString>("reason"); // part of the refusal's text

    QTest::newRow("plain") << binaryLinkFile(savedLink) << QString::fromLatin1(savedLink) << QString();
    {
        BinaryPlist plist;
        const int key = plist.ascii("URL");
        const int value = plist.utf16(QStringLiteral("https://bücher.example/straße"));
        QTest::newRow("UTF-16 text") << plist.write(plist.dict({{key, value}}))
                                     << QStringLiteral("https://bücher.example/straße") << QString();
    }
    {
        // Wide references and offsets, other keys, nested values and a key
        // object shared by two dictionaries.
        BinaryPlist plist(2, 4);
        const int urlKey = plist.ascii("URL");
        const int inner = plist.dict({{urlKey, plist.ascii("https://inner.example/")}});
        const int list = plist.array({plist.integer(-5), plist.boolean(true), inner});
        const int top = plist.dict({{plist.ascii("Extra"), list}, {urlKey, plist.ascii(savedLink)}});
        QTest::newRow("nested, wide references") << plist.write(top) << QString::fromLatin1(savedLink) << QString();
    }

    const QString refused;
    {
        BinaryPlist plist;
        QTest::newRow("no URL entry") << plist.write(plist.dict({{plist.ascii("Title"), plist.ascii("Page")}}))
                                      << refused << QString();
    }
    {
        BinaryPlist plist;
        QTest::newRow("URL not text") << plist.write(plist.dict({{plist.ascii("URL"), plist.integer(1)}})) << refused
                                      << QString();
    }
    {
        BinaryPlist plist;
        QTest::newRow("key not text") << plist.write(plist.dict({{plist.integer(1), plist.ascii(savedLink)}}))
                                      << refused << QStringLiteral("key is not text");
    }
    QTest::newRow("URL not an address") << binaryLinkFile("https://exa mple.com/") << refused << QString();
    {
        BinaryPlist plist;
        QTest::newRow("top is a string") << plist.write(plist.ascii(savedLink)) << refused
                                         << QStringLiteral("no dictionary");
    }

    const QByteArray good = binaryLinkFile(savedLink);
    QTest::newRow("wrong magic") << QByteArray("xplist00" + good.mid(8)) << refused
                                 << QStringLiteral("not well-formed");
    QTest::newRow("other version") << QByteArray("bplist15" + good.mid(8)) << refused
                                   << QStringLiteral("binary version");
    QTest::newRow("header only") << QByteArray("bplist00") << refused << QStringLiteral("cut short");
    QTest::newRow("trailer cut off") << good.chopped(1) << refused << QStringLiteral("damaged");
    QTest::newRow("objects cut off") << good.left(20) + good.right(32) << refused
                                     << QStringLiteral("offset table lies outside");
    QTest::newRow("offset table past the end") << patched(good, Trailer::OffsetTable, quint64(good.size())) << refused
                                               << QStringLiteral("offset table lies outside");
    QTest::newRow("offset table at huge offset") << patched(good, Trailer::OffsetTable, 0xFFFFFFFFFFFFFFF0ull)
                                                 << refused << QStringLiteral("offset table lies outside");
    QTest::newRow("offset table in the header")
        << patched(good, Trailer::OffsetTable, 2) << refused << QStringLiteral("offset table lies outside");
    QTest::newRow("huge object count") << patched(good, Trailer::ObjectCount, 0x4000000000000000ull) << refused
                                       << QStringLiteral("object count");
    QTest::newRow("more objects than the table holds")
        << patched(good, Trailer::ObjectCount, 40) << refused << QStringLiteral("offset table lies outside");
    QTest::newRow("no objects") << patched(good, Trailer::ObjectCount, 0) << refused << QStringLiteral("object count");
    QTest::newRow("top object missing") << patched(good, Trailer::TopObject, 3) << refused
                                        << QStringLiteral("top object");
    QTest::newRow("offset size zero") << patched(good, Trailer::OffsetSize, 0) << refused
                                      << QStringLiteral("no valid size");
    QTest::newRow("offset size nine") << patched(good, Trailer::OffsetSize, 9) << refused
                                      << QStringLiteral("no valid size");
    QTest::newRow("reference size zero") << patched(good, Trailer::RefSize, 0) << refused
                                         << QStringLiteral("no valid size");
    {
        // The URL string's entry in the offset table points into the table.
        QByteArray file = good;
        const auto tableAt = qsizetype(file.size() - 32 - 3 * 2);
        file.replace(tableAt + 2, 2, BinaryPlist::big(quint64(tableAt), 2));
        QTest::newRow("object offset out of range") << file << refused << QStringLiteral("object lies outside");
    }
    {
        BinaryPlist plist;
        const int top = plist.dict({{plist.ascii("URL"), 9}});
        QTest::newRow("reference out of range") << plist.write(top) << refused << QStringLiteral("leads nowhere");
    }
    {
        BinaryPlist plist;
        const int key = plist.ascii("URL");
        const int value = plist.raw(QByteArray("\x5F\x13", 2) + BinaryPlist::big(0x7FFFFFFFFFFFFFFFull, 8));
        QTest::newRow("string longer than the file")
            << plist.write(plist.dict({{key, value}})) << refused << QStringLiteral("runs past the end");
    }
    {
        BinaryPlist plist;
        const int key = plist.ascii("URL");
        const int value = plist.raw(QByteArray("\x6F\x12", 2) + BinaryPlist::big(0x40000000, 4) + "abcd");
        QTest::newRow("UTF-16 text longer than the file")
            << plist.write(plist.dict({{key, value}})) << refused << QStringLiteral("runs past the end");
    }
    {
        BinaryPlist plist;
        const int huge = plist.raw(QByteArray("\xAF\x13", 2) + BinaryPlist::big(0x1000000000000000ull, 8));
        QTest::newRow("array count past the file")
            << plist.write(plist.dict({{plist.ascii("URL"), plist.ascii(savedLink)}, {plist.ascii("X"), huge}}))
            << refused << QStringLiteral("runs past the end");
    }
    {
        BinaryPlist plist;
        const int self = plist.reserve();
        plist.set(self, plist.arrayObject({self}));
        const int top = plist.dict({{plist.ascii("URL"), plist.ascii(savedLink)}, {plist.ascii("Loop"), self}});
        QTest::newRow("array holding itself") << plist.write(top) << refused << QStringLiteral("contains itself");
    }
    {
        // The top dictionary's own value leads back to it.
        BinaryPlist plist;
        const int top = plist.reserve();
        const int middle = plist.array({top});
        const int key = plist.ascii("URL");
        const int value = plist.ascii(savedLink);
        const int loopKey = plist.ascii("Loop");
        plist.set(top, QByteArray(1, char(0xD2)) + char(key) + char(loopKey) + char(value) + char(middle));
        QTest::newRow("cycle through the top") << plist.write(top) << refused << QStringLiteral("contains itself");
    }
    {
        BinaryPlist plist;
        const int key = plist.ascii("URL");
        const int value = plist.raw(QByteArray(1, char(0x70)) + "x");
        QTest::newRow("unknown object kind")
            << plist.write(plist.dict({{key, value}})) << refused << QStringLiteral("unknown kind");
    }
}

void TestPropertyList::binaryWebloc()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, url);
    QFETCH(QString, reason);
    QString error;
    const auto read = readWebloc(file, &error);
    if (url.isEmpty()) {
        QVERIFY2(!read, qPrintable(read ? read->toString() : QString()));
        QVERIFY2(error.startsWith(QStringLiteral("This file is not a saved link")), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    } else {
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(*read, QUrl(url));
    }
}

void TestPropertyList::everyKind_data()
{
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("XML") << xmlPlist("<dict>"
                                     "<key>text</key><string>Grüße &lt;3</string>"
                                     "<key>count</key><integer>-42</integer>"
                                     "<key>big</key><integer>18446744073709551615</integer>"
                                     "<key>real</key><real>2.5</real>"
                                     "<key>yes</key><true/>"
                                     "<key>no</key><false/>"
                                     "<key>data</key><data>\n  AAEC\n  /w==\n</data>"
                                     "<key>date</key><date>2021-01-01T00:00:00Z</date>"
                                     "<key>list</key><array><integer>1</integer><array/><dict/></array>"
                                     "</dict>");

    BinaryPlist plist;
    QList<std::pair<int, int>> entries;
    entries.append({plist.ascii("text"), plist.utf16(QStringLiteral("Grüße <3"))});
    entries.append({plist.ascii("count"), plist.integer(-42)});
    entries.append({plist.ascii("big"),
                    plist.raw(QByteArray(1, char(0x14)) + BinaryPlist::big(0, 8) + BinaryPlist::big(~quint64(0), 8))});
    entries.append({plist.ascii("real"), plist.real(2.5)});
    entries.append({plist.ascii("yes"), plist.boolean(true)});
    entries.append({plist.ascii("no"), plist.boolean(false)});
    entries.append({plist.ascii("data"), plist.data(QByteArray("\x00\x01\x02\xFF", 4))});
    entries.append({plist.ascii("date"), plist.date(631152000.0)});
    entries.append({plist.ascii("list"), plist.array({plist.raw("\x10\x01"), plist.array({}), plist.dict({})})});
    QTest::newRow("binary") << plist.write(plist.dict(entries));
}

void TestPropertyList::everyKind()
{
    QFETCH(QByteArray, file);
    QString error;
    const auto read = readPropertyList(file, &error);
    QVERIFY2(read, qPrintable(error));

    const QVariantMap expected{
        {QStringLiteral("text"), QStringLiteral("Grüße <3")},
        {QStringLiteral("count"), qint64(-42)},
        {QStringLiteral("big"), ~quint64(0)},
        {QStringLiteral("real"), 2.5},
        {QStringLiteral("yes"), true},
        {QStringLiteral("no"), false},
        {QStringLiteral("data"), QByteArray("\x00\x01\x02\xFF", 4)},
        {QStringLiteral("date"), QDateTime(QDate(2021, 1, 1), QTime(0, 0), QTimeZone::utc())},
        {QStringLiteral("list"), QVariantList{qint64(1), QVariantList(), QVariantMap()}},
    };
    const QVariantMap map = read->toMap();
    QCOMPARE(map.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QCOMPARE(map.value(it.key()).typeId(), it.value().typeId());
        QCOMPARE(map.value(it.key()), it.value());
    }
}

void TestPropertyList::sharedObjectsAreNotExpanded()
{
    // Forty levels of arrays that each hold the next level twice: read as a
    // tree it has 2^40 leaves, written it has forty objects. It must read in
    // the time and memory of the file, and with the link beside it intact.
    BinaryPlist plist;
    int level = plist.ascii("leaf");
    for (int i = 0; i < 40; ++i)
        level = plist.array({level, level});
    const QByteArray file
        = plist.write(plist.dict({{plist.ascii("URL"), plist.ascii(savedLink)}, {plist.ascii("X"), level}}));
    QString error;
    const auto url = readWebloc(file, &error);
    QVERIFY2(url, qPrintable(error));
    QCOMPARE(*url, QUrl(QString::fromLatin1(savedLink)));
}

void TestPropertyList::nestingLimit_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("binary, at the limit") << nestedArrays(maxPropertyListDepth - 1) << true;
    QTest::newRow("binary, past the limit") << nestedArrays(maxPropertyListDepth) << false;
    {
        // A deep chain read first, then met again under another deep chain:
        // sharing it must not let the whole exceed the limit.
        BinaryPlist plist;
        int deep = plist.ascii("deep");
        for (int i = 0; i < 40; ++i)
            deep = plist.array({deep});
        int again = deep;
        for (int i = 0; i < 40; ++i)
            again = plist.array({again});
        QTest::newRow("binary, shared chain past the limit") << plist.write(plist.array({deep, again})) << false;
    }
    const auto xmlNested = [](int levels) {
        return xmlPlist(QByteArray("<array>").repeated(levels) + "<string>deep</string>"
                        + QByteArray("</array>").repeated(levels));
    };
    QTest::newRow("XML, at the limit") << xmlNested(maxPropertyListDepth - 1) << true;
    QTest::newRow("XML, past the limit") << xmlNested(maxPropertyListDepth) << false;
    QTest::newRow("XML, far past the limit") << xmlNested(100000) << false;
    QTest::newRow("over the size cap") << xmlPlist("<string>" + QByteArray(maxPropertyListSize, 'a') + "</string>")
                                       << false;
}

void TestPropertyList::nestingLimit()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, accepted);
    QString error;
    const auto read = readPropertyList(file, &error);
    QCOMPARE(read.has_value(), accepted);
    QCOMPARE(error.isEmpty(), accepted);
}

QTEST_GUILESS_MAIN(TestPropertyList)
#include "tst_platform_propertylist.moc"
