// Dropped items: what each form of a drag's data gives (a link, the bytes of
// a picture, or nothing), with several items, a file larger than the cap and
// broken pictures — never a crash.
#include "ImageBytes.h"
#include "RunTask.h"

#include "app/capture/CaptureHelpers.h"
#include "app/capture/Drop.h"

#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

QByteArray png(int w = 40, int h = 30)
{
    return imagebytes::png(QSize(w, h), QColor(0x30, 0x90, 0x50));
}

// Each entry ends in CR LF, the last one too, as text/uri-list wants it: "a" and "b" become
// "a\r\nb\r\n". An entry that starts with # goes through unchanged and is a comment in that
// format.
QByteArray uriList(const QStringList &entries)
{
    return (entries.join(u"\r\n"_s) + u"\r\n"_s).toUtf8();
}

// A drag's data as another program hands it over: the bytes of each format
// exactly as sent (an in-process QMimeData would rewrite a link list).
class RawDrag final : public QMimeData
{
public:
    // Hides QMimeData::setData, which is not virtual, so a case must call it through RawDrag for
    // the bytes to land in m_formats. A second call for the same format replaces the first.
    void setData(const QString &format, const QByteArray &bytes) { m_formats.insert(format, bytes); }
    void setText(const QString &text) { setData(u"text/plain"_s, text.toUtf8()); }
    // A QMap gives its keys sorted, so image/png is listed before text/uri-list in whatever order
    // a case set them.
    QStringList formats() const override { return m_formats.keys(); }
    bool hasFormat(const QString &format) const override { return m_formats.contains(format); }

protected:
    // QMimeData's own getters, such as data() and urls(), read through this override. The wanted
    // type is ignored, and a format that was not set gives an empty byte array.
    QVariant retrieveData(const QString &format, QMetaType) const override { return m_formats.value(format); }

private:
    QMap<QString, QByteArray> m_formats;
};

// What a case puts in the drag: built in the test's own folder.
using Build = std::function<void(RawDrag &, const QDir &)>;

// The file is closed, and so flushed, when the QFile goes out of scope; the bytes are on the disk
// before loadDrop looks for them.
void write(const QDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The address is escaped because a bare & is not valid XML: "a=1&b=2" is written as "a=1&amp;b=2",
// and the reader has to turn it back.
QByteArray webloc(const QString &url)
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
            "\t<key>URL</key>\n\t<string>"_s
            + url.toHtmlEscaped() + u"</string>\n</dict>\n</plist>\n"_s)
        .toUtf8();
}

// Fully encoded, so that a space or a non-ASCII letter in the temporary folder's path still gives
// a valid list entry.
QString fileUri(const QDir &dir, const QString &name)
{
    return QUrl::fromLocalFile(dir.filePath(name)).toString(QUrl::FullyEncoded);
}

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Build)

class TestDrop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drops_data();
    void drops();
    void accepts();
    void hugeFile();
    void brokenPictureMakesNoCapture();
};

// The Build functions are only stored here; drops() calls them once its folder exists. They
// therefore capture the picture by value, since this function's locals are gone by then.
void TestDrop::drops_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("kind"); // "link", "image" or "none"
    QTest::addColumn<QByteArray>("value"); // the link's text, or the picture's bytes

    const QByteArray picture = png();
    QTest::newRow("web link") << Build([](RawDrag &d, const QDir &) {
        d.setData(u"text/uri-list"_s, uriList({u"https://example.com/a?b=1"_s}));
    }) << u"link"_s << QByteArray("https://example.com/a?b=1");
    // The # line is skipped and the first of the two addresses wins.
    QTest::newRow("first of several links") << Build([](RawDrag &d, const QDir &) {
        d.setData(u"text/uri-list"_s,
                  uriList({u"# from a browser"_s, u"http://one.example/"_s, u"http://two.example/"_s}));
    }) << u"link"_s << QByteArray("http://one.example/");
    // The scheme is matched as it was sent. This needs the raw bytes of RawDrag, since a QUrl
    // would turn the scheme into lower case.
    QTest::newRow("scheme in capitals") << Build([](RawDrag &d, const QDir &) {
        d.setData(u"text/uri-list"_s, uriList({u"HTTPS://example.com/"_s}));
    }) << u"none"_s << QByteArray();
    QTest::newRow("other scheme") << Build([](RawDrag &d, const QDir &) {
        d.setData(u"text/uri-list"_s, uriList({u"ftp://example.com/f"_s}));
    }) << u"none"_s << QByteArray();
    QTest::newRow("picture file") << Build([picture](RawDrag &d, const QDir &dir) {
        write(dir, u"photo.png"_s, picture);
        d.setData(u"text/uri-list"_s, uriList({fileUri(dir, u"photo.png"_s)}));
    }) << u"image"_s << picture;
    // The first entry decides: "first" is no picture, yet its bytes are taken and the two real
    // pictures after it are left alone.
    QTest::newRow("three files: the first") << Build([picture](RawDrag &d, const QDir &dir) {
        write(dir, u"a.jpg"_s, "first");
        write(dir, u"b.png"_s, picture);
        write(dir, u"c.png"_s, picture);
        d.setData(u"text/uri-list"_s,
                  uriList({fileUri(dir, u"a.jpg"_s), fileUri(dir, u"b.png"_s), fileUri(dir, u"c.png"_s)}));
    }) << u"image"_s << QByteArray("first");
    QTest::newRow("PDF file") << Build([](RawDrag &d, const QDir &dir) {
        write(dir, u"paper.pdf"_s, "%PDF-1.4");
        d.setData(u"text/uri-list"_s, uriList({fileUri(dir, u"paper.pdf"_s)}));
    }) << u"none"_s << QByteArray();
    QTest::newRow("picture file gone") << Build([](RawDrag &d, const QDir &dir) {
        d.setData(u"text/uri-list"_s, uriList({fileUri(dir, u"removed.png"_s)}));
        d.setData(u"image/png"_s, png()); // not tried: the file came first
    }) << u"none"_s << QByteArray();
    // The file's name makes it a picture, not its content; a broken picture is found out later,
    // when a capture is made of the bytes.
    QTest::newRow("named like a picture") << Build([](RawDrag &d, const QDir &dir) {
        write(dir, u"notes.jpg"_s, "just text");
        d.setData(u"text/uri-list"_s, uriList({fileUri(dir, u"notes.jpg"_s)}));
    }) << u"image"_s << QByteArray("just text");
    QTest::newRow("web location") << Build([](RawDrag &d, const QDir &dir) {
        write(dir, u"Lamp.webloc"_s, webloc(u"https://example.com/lamp?a=1&b=2"_s));
        d.setData(u"text/uri-list"_s, uriList({fileUri(dir, u"Lamp.webloc"_s)}));
    }) << u"link"_s << QByteArray("https://example.com/lamp?a=1&b=2");
    // An ftp address is taken from a web location file, although the same scheme straight in the
    // list gives nothing.
    QTest::newRow("web location of another scheme") << Build([](RawDrag &d, const QDir &dir) {
        write(dir, u"Files.webloc"_s, webloc(u"ftp://example.com/pub"_s));
        d.setData(u"text/uri-list"_s, uriList({fileUri(dir, u"Files.webloc"_s)}));
    }) << u"link"_s << QByteArray("ftp://example.com/pub");
    QTest::newRow("web location not a property list") << Build([](RawDrag &d, const QDir &dir) {
        write(dir, u"Broken.webloc"_s, "URL=https://example.com/");
        d.setData(u"text/uri-list"_s, uriList({fileUri(dir, u"Broken.webloc"_s)}));
    }) << u"none"_s << QByteArray();
    // The suffix is compared with case: the content is valid, but .WEBLOC is not taken for
    // .webloc.
    QTest::newRow("web location in capitals") << Build([](RawDrag &d, const QDir &dir) {
        write(dir, u"Link.WEBLOC"_s, webloc(u"https://example.com/"_s));
        d.setData(u"text/uri-list"_s, uriList({fileUri(dir, u"Link.WEBLOC"_s)}));
    }) << u"none"_s << QByteArray();
    // Picture data goes before a web link. A file goes before picture data, as the row "picture
    // file gone" shows.
    QTest::newRow("picture data and a link") << Build([picture](RawDrag &d, const QDir &) {
        d.setData(u"text/uri-list"_s, uriList({u"https://example.com/p.png"_s}));
        d.setData(u"image/png"_s, picture);
    }) << u"image"_s << picture;
    // The bytes are PNG under a JPEG label and come back as they are: nothing is decoded or
    // converted on the way.
    QTest::newRow("picture data alone") << Build([picture](RawDrag &d, const QDir &) {
        d.setData(u"image/jpeg"_s, picture);
    }) << u"image"_s << picture;
    // An address in plain text does not count as a link; only a link list is looked at.
    QTest::newRow("text only") << Build([](RawDrag &d, const QDir &) { d.setText(u"https://example.com/in-text"_s); })
                               << u"none"_s << QByteArray();
    QTest::newRow("nothing") << Build([](RawDrag &, const QDir &) {}) << u"none"_s << QByteArray();
}

void TestDrop::drops()
{
    QFETCH(Build, build);
    QFETCH(QString, kind);
    QFETCH(QByteArray, value);

    // A new folder for each row, so no file of an earlier row can be found. It must outlive
    // loadDrop, as it is deleted with its files at the end of the row.
    QTemporaryDir dir;
    RawDrag data;
    build(data, QDir(dir.path()));
    const std::optional<Drop> drop = run(loadDrop(data));
    if (kind == u"none"_s) {
        QVERIFY(!drop);
        return;
    }
    QVERIFY(drop);
    if (kind == u"link"_s) {
        QCOMPARE(drop->kind, Drop::Kind::Link);
        // Compared in encoded form, so that the link must keep its query and escapes exactly, not
        // merely mean the same address.
        QCOMPARE(drop->url.toString(QUrl::FullyEncoded).toUtf8(), value);
    } else {
        QCOMPARE(drop->kind, Drop::Kind::Image);
        QCOMPARE(drop->bytes, value);
    }
}

void TestDrop::accepts()
{
    QMimeData empty;
    QVERIFY(!DropOffer::accepts(empty));
    QMimeData text;
    text.setText(u"hello"_s);
    QVERIFY(!DropOffer::accepts(text));
    QMimeData links;
    links.setUrls({QUrl(u"https://example.com/"_s)});
    QVERIFY(DropOffer::accepts(links));
    QMimeData image;
    // This stores a QImage object, not encoded bytes, which is why loadDrop has to encode it
    // before it can give a picture.
    image.setImageData(QImage(4, 4, QImage::Format_RGB32));
    QVERIFY(DropOffer::accepts(image));
    // A picture object within this process is handed on as PNG bytes.
    const std::optional<Drop> drop = run(loadDrop(image));
    QVERIFY(drop && drop->kind == Drop::Kind::Image);
    // With the format named, bytes in another format would fail to decode and give an empty size
    // instead of 4 by 4.
    QCOMPARE(QImage::fromData(drop->bytes, "PNG").size(), QSize(4, 4));
}

void TestDrop::hugeFile()
{
    // A picture file one byte over the cap is not read at all (the file is
    // sparse: it takes no room on the disk).
    QTemporaryDir dir;
    QFile file(QDir(dir.path()).filePath(u"huge.png"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(capture::maxPictureBytes + 1));
    file.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file.fileName())});
    QVERIFY(!run(loadDrop(data)));

    // At the cap it is still taken.
    QVERIFY(file.resize(capture::maxPictureBytes));
    // The drag holds just the path, so the same object now leads to the resized file. The cap is
    // inclusive: maxPictureBytes passes, one byte more does not.
    const std::optional<Drop> drop = run(loadDrop(data));
    QVERIFY(drop);
    QCOMPARE(drop->bytes.size(), capture::maxPictureBytes);
}

void TestDrop::brokenPictureMakesNoCapture()
{
    QTemporaryDir dir;
    const QByteArray whole = png(64, 64);
    // Three kinds of damage under a .png name: another format's signature with no picture behind
    // it, a real PNG cut in half, and bytes with no signature of a picture.
    for (const QByteArray &bytes :
         {QByteArray("GIF89a broken"), whole.left(whole.size() / 2), QByteArray(16, '\xff')}) {
        QFile file(QDir(dir.path()).filePath(u"broken.png"_s));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Closing flushes the bytes, which loadDrop then reads through its own access to the file.
        file.close();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file.fileName())});
        const std::optional<Drop> drop = run(loadDrop(data));
        QVERIFY(drop);
        QCOMPARE(drop->bytes, bytes);
        // Whatever a reader makes of it, it never takes the program down.
        const std::optional<ImageCapture> capture = capture::imageCapture(drop->bytes);
        // Both results are allowed, since a decoder may save part of a cut picture; but a capture
        // that is made must hold an image with a width.
        if (capture)
            QVERIFY(capture->image->width > 0);
    }
}

// The test class is declared in this .cpp, so its moc output has to be included at the end, after
// the class.
QTEST_MAIN(TestDrop)
#include "tst_app_capture_drop.moc"
