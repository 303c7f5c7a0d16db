// The web link in a text (links found and refused, hostile and look-alike
// text) and pictures made ready for a capture: upright, at most 2048 pixels
// a side, JPEG at quality 80, and nothing of the source's metadata in the
// bytes that go out.
#include "ImageBytes.h"

#include "app/capture/CaptureHelpers.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using imagebytes::encode;

// Red on the left half, blue on the right.
QImage halves(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h, QColor(0xd0, 0x30, 0x20));
    // The right part is w - w / 2 wide so that an odd width leaves no column bare: of 5 columns, 2
    // turn red and 3 blue. A QImage made from a size starts with undefined pixels, so the two
    // rectangles have to cover all of it.
    p.fillRect(w / 2, 0, w - w / 2, h, QColor(0x20, 0x40, 0xd0));
    return image;
}

// The limits are loose because JPEG shifts colours a little. The painted red has 208 of red and 32
// of blue, well inside "over 150" and "under 110"; bluish() mirrors this for the other half.
bool reddish(QRgb p)
{
    return qRed(p) > 150 && qBlue(p) < 110;
}
bool bluish(QRgb p)
{
    return qBlue(p) > 150 && qRed(p) < 110;
}

// The marker segments of a JPEG before its image data: marker → contents.
QList<QPair<quint8, QByteArray>> segments(const QByteArray &jpeg)
{
    QList<QPair<quint8, QByteArray>> out;
    // Bytes that do not begin with the JPEG start marker give an empty list. Callers therefore
    // check for emptiness first, as a loop over no segments would pass without testing anything.
    if (!jpeg.startsWith("\xFF\xD8"))
        return out;
    qsizetype at = 2;
    // Four bytes must be left, two for the marker and two for the length, or the read below would
    // run past the end.
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF) {
        const quint8 marker = quint8(jpeg[at + 1]);
        // The stored length counts its own two bytes but not the marker. With a length of 16, the
        // contents are the 14 bytes from at + 4, and the next marker stands at + 18.
        const int length = qFromBigEndian<quint16>(jpeg.constData() + at + 2);
        out.append({marker, jpeg.mid(at + 4, length - 2)});
        // Compressed picture data follows the scan header with no length of its own, so the walk
        // cannot step over it. The scan header is still listed, as the last entry.
        if (marker == 0xDA)
            break;
        at += 2 + length;
    }
    return out;
}

QByteArray segment(quint8 marker, const QByteArray &contents)
{
    QByteArray out("\xFF");
    out.append(char(marker));
    // The length field includes itself, hence the 2, and goes out high byte first. The 30
    // characters of the comment in taggedJpeg() give 32, written as 00 20. Contents above 65533
    // bytes would not fit the 16 bits.
    const quint16 length = quint16(contents.size() + 2);
    out.append(char(length >> 8)).append(char(length & 0xff));
    return out + contents;
}

// An EXIF block holding only the orientation tag.
QByteArray exifOrientation(quint16 orientation)
{
    // The sizes are spelled out here and below because a QByteArray made from a bare literal stops
    // at the first zero byte. "MM" declares big-endian order, so every number that follows has its
    // high byte first; the closing 8 is the offset of the directory, right after this header.
    QByteArray tiff("MM\x00\x2A\x00\x00\x00\x08", 8);
    tiff.append(QByteArray("\x00\x01", 2)); // one entry
    tiff.append(QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8)); // Orientation, SHORT, 1
    // The value field is four bytes wide and a SHORT fills the first two, so two zeros pad it:
    // orientation 6 becomes 00 06 00 00.
    tiff.append(char(orientation >> 8)).append(char(orientation & 0xff)).append(QByteArray(2, '\0'));
    tiff.append(QByteArray(4, '\0')); // no next directory
    return segment(0xE1, QByteArray("Exif\0\0", 6) + tiff);
}

// A JPEG with an orientation tag and a comment inserted after its start.
QByteArray taggedJpeg(const QImage &image, quint16 orientation)
{
    const QByteArray plain = encode(image, "jpeg", 95);
    // The first two bytes are the start marker, which has to stay in front. The new segments go
    // between it and the rest of the encoder's output, which is otherwise unchanged.
    return plain.left(2) + exifOrientation(orientation) + segment(0xFE, "secret-comment from the camera")
        + plain.mid(2);
}

// The checksum PNG uses for its chunks, worked out bit by bit: the register starts as all ones and
// is inverted at the end. Speed does not matter for the 17 bytes it is given here.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xffffffffu;
    for (char byte : data) {
        crc ^= quint8(byte);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header claims `w` × `h` pixels.
QByteArray pngClaiming(int w, int h)
{
    QByteArray png = encode(halves(4, 4), "png");
    // IHDR follows the 8-byte signature: length(4) "IHDR"(4) width(4) height(4) …
    qToBigEndian<quint32>(quint32(w), png.data() + 16);
    qToBigEndian<quint32>(quint32(h), png.data() + 20);
    // The checksum covers the chunk's type and its 13 data bytes, 17 bytes from offset 12, which
    // puts the stored value at 29. It has to be computed after both sizes are written; with a
    // stale one the header could be refused as damaged before its size mattered.
    const quint32 crc = crc32(png.mid(12, 4 + 13));
    qToBigEndian<quint32>(crc, png.data() + 29);
    return png;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data runs before its namesake and
// supplies the rows that QFETCH reads there, so column names and types must agree between the two.
class TestCaptureHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstWebLink_data();
    void firstWebLink();
    void displayHost_data();
    void displayHost();
    void resized_data();
    void resized();
    void orientation();
    void noMetadata();
    void quality();
    void unusable_data();
    void unusable();
    void capture();
};

// The expected links are in fully encoded form, because firstWebLink() compares them that way:
// host names outside ASCII appear as xn-- names and other such letters as percent escapes.
void TestCaptureHelpers::firstWebLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("link"); // empty: none

    // Found.
    QTest::newRow("whole link, blank around")
        << u"  \n https://example.com/a?b=1#c \t\n"_s << u"https://example.com/a?b=1#c"_s;
    QTest::newRow("http") << u"http://example.com"_s << u"http://example.com"_s;
    // The comma belongs to the sentence, not the link. The same goes for the full stops in later
    // rows.
    QTest::newRow("in a sentence") << u"look at https://example.com/x, it’s nice."_s << u"https://example.com/x"_s;
    QTest::newRow("mail link first") << u"write to mailto:ada@example.org, see https://example.org/b"_s
                                     << u"https://example.org/b"_s;
    QTest::newRow("other schemes passed over")
        << u"ftp://example.org/f then http://example.org/g"_s << u"http://example.org/g"_s;
    QTest::newRow("first of two") << u"https://one.example/1 https://two.example/2"_s << u"https://one.example/1"_s;
    // Only the bracket without a partner inside the link is dropped: of the two at the end, the
    // first closes "(b" and stays, the second closes "(see" and goes.
    QTest::newRow("in brackets") << u"(see https://example.com/wiki/A_(b))"_s << u"https://example.com/wiki/A_(b)"_s;
    QTest::newRow("in angle brackets") << u"<https://example.com/a>"_s << u"https://example.com/a"_s;
    QTest::newRow("www name") << u"try www.example.com/page."_s << u"http://www.example.com/page"_s;
    QTest::newRow("international name") << u"https://münchen.example/Käse"_s
                                        << u"https://xn--mnchen-3ya.example/K%C3%A4se"_s;
    QTest::newRow("user part kept as is")
        << u"https://bank.example@evil.example/login"_s << u"https://bank.example@evil.example/login"_s;
    // The _s literal keeps its full length, so the text really contains the zero character and
    // "rest" after it.
    QTest::newRow("ends at a control character") << u"https://example.com/a\u0000rest"_s << u"https://example.com/a"_s;
    QTest::newRow("no scheme, a path") << u"example.org/no-scheme"_s << u"http://example.org/no-scheme"_s;
    QTest::newRow("www, a path") << u"www.example.com/x"_s << u"http://www.example.com/x"_s;
    QTest::newRow("no scheme, end of a sentence") << u"Read example.org."_s << u"http://example.org"_s;
    QTest::newRow("no scheme, port and query")
        << u"at shop.example.de:8080/a?b=1, today"_s << u"http://shop.example.de:8080/a?b=1"_s;
    QTest::newRow("no scheme, international") << u"münchen.de/karte"_s << u"http://xn--mnchen-3ya.de/karte"_s;
    // Capitals are accepted in a bare name, and the URL holds the host in lower case. A scheme in
    // capitals is refused, as a row below shows.
    QTest::newRow("top-level domain in capitals") << u"EXAMPLE.COM"_s << u"http://example.com"_s;
    QTest::newRow("on its own line") << u"notes\nhttps://example.com/a\nmore"_s << u"https://example.com/a"_s;

    // Refused.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("a word") << u"hello"_s << QString();
    QTest::newRow("other scheme only") << u"ftp://example.org/file"_s << QString();
    QTest::newRow("mail only") << u"mailto:ada@example.org"_s << QString();
    QTest::newRow("script") << u"javascript:alert(1)"_s << QString();
    QTest::newRow("file") << u"file:///etc/passwd"_s << QString();
    QTest::newRow("scheme in capitals") << u"HTTPS://example.com"_s << QString();
    QTest::newRow("no host") << u"https://"_s << QString();
    QTest::newRow("one slash") << u"https:/example.com"_s << QString();
    QTest::newRow("no slashes") << u"http:example.com"_s << QString();
    QTest::newRow("scheme inside a word") << u"xhttps://evil.example"_s << QString();
    QTest::newRow("look-alike scheme") << u"hxxps://evil.example"_s << QString();
    QTest::newRow("empty label") << u"https://exa..mple.com"_s << QString();
    QTest::newRow("bad escape in host") << u"https://ex%41mple.com"_s << QString();
    QTest::newRow("unclosed address") << u"http://[::1"_s << QString();
    QTest::newRow("www alone") << u"www."_s << QString();
    // Neither side of the @ may be taken for a bare name: not "ada.l" and not "example.org".
    QTest::newRow("mail address") << u"write to ada.l@example.org"_s << QString();
    QTest::newRow("file names") << u"open notes.txt and index.html"_s << QString();
    QTest::newRow("version number") << u"version 1.2.3"_s << QString();
    // "main.io" would look like a host by itself; the slash before it marks it as part of a path.
    QTest::newRow("name inside a path") << u"see src/main.io"_s << QString();
    QTest::newRow("name after another scheme") << u"news:example.com"_s << QString();
}

void TestCaptureHelpers::firstWebLink()
{
    QFETCH(QString, text);
    QFETCH(QString, link);
    const std::optional<QUrl> found = capture::firstWebLink(text);
    // No link becomes a null string, which QCOMPARE treats as equal to the empty text of the
    // refused rows.
    QCOMPARE(found ? found->toString(QUrl::FullyEncoded) : QString(), link);
}

void TestCaptureHelpers::displayHost_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host");

    QTest::newRow("www kept") << u"https://www.example.com/a"_s << u"www.example.com"_s;
    QTest::newRow("plain") << u"http://shop.example/x"_s << u"shop.example"_s;
    // A look-alike name shows in its ASCII form, so it cannot pass for another.
    QTest::newRow("international in ASCII") << u"https://аpple.example/"_s << u"xn--pple-43d.example"_s;
    // Direction overrides never make it into a link.
    QTest::newRow("direction override") << u"https://exa\u202Elpmaxe.com/"_s << u"exa"_s;
    // The letters as written, found as a whole name.
    QTest::newRow("letters as written") << u"https://WWW.Example.COM/a"_s << u"WWW.Example.COM"_s;
    // Without regard to case, "Shop.Example.org" also occurs inside "myShop.example.orgs". The
    // letters must come from the later place, where the name stands whole.
    QTest::newRow("written in words") << u"myShop.example.orgs and http://Shop.Example.org/x"_s
                                      << u"Shop.Example.org"_s;
}

void TestCaptureHelpers::displayHost()
{
    QFETCH(QString, text);
    QFETCH(QString, host);
    // The link comes from the same text that displayHost() gets. QUrl lowers the case of the host,
    // so the letters as written can be recovered only from the text.
    const std::optional<QUrl> link = capture::firstWebLink(text);
    QVERIFY(link);
    QCOMPARE(capture::displayHost(*link, text), host);
}

void TestCaptureHelpers::resized_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("expected");

    // The longer side goes to 2048 and the other follows in proportion: 3000 × 2048 / 4000 = 1536.
    QTest::newRow("large PNG") << QSize(4000, 3000) << QByteArray("png") << QSize(2048, 1536);
    QTest::newRow("large JPEG, portrait") << QSize(3000, 4000) << QByteArray("jpeg") << QSize(1536, 2048);
    QTest::newRow("small stays") << QSize(800, 600) << QByteArray("png") << QSize(800, 600);
    QTest::newRow("exactly the limit") << QSize(2048, 100) << QByteArray("jpeg") << QSize(2048, 100);
    // The short side is 30 × 2048 / 6000 = 10.24, which becomes 10.
    QTest::newRow("a long strip") << QSize(6000, 30) << QByteArray("png") << QSize(2048, 10);
    QTest::newRow("BMP") << QSize(300, 200) << QByteArray("bmp") << QSize(300, 200);
}

void TestCaptureHelpers::resized()
{
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    QFETCH(QSize, expected);
    // Which formats can be written depends on the image plugins installed, so a row without a
    // writer is skipped, not failed.
    if (!QImageWriter::supportedImageFormats().contains(format))
        QSKIP("no writer for this format here");

    const std::optional<capture::DownscaledJPEG> out
        = capture::downscaledJPEG(encode(halves(size.width(), size.height()), format));
    QVERIFY(out);
    QCOMPARE(QSize(out->width, out->height), expected);
    QImage decoded;
    QVERIFY(decoded.loadFromData(out->bytes, "JPEG"));
    QCOMPARE(decoded.size(), expected);
    // The picture itself survives: red left, blue right.
    QVERIFY(reddish(decoded.pixel(expected.width() / 4, expected.height() / 2)));
    // Both samples lie a quarter of the width away from the seam, where scaling and JPEG blur do
    // not reach.
    QVERIFY(bluish(decoded.pixel(expected.width() * 3 / 4, expected.height() / 2)));
}

void TestCaptureHelpers::orientation()
{
    // Stored 3000 × 2000 with red left, blue right; the tag says "turn 90°
    // clockwise to stand upright", so red ends at the top.
    const QByteArray tagged = taggedJpeg(halves(3000, 2000), 6);
    QBuffer taggedBuffer;
    taggedBuffer.setData(tagged);
    // size() reports the stored size without applying the tag, which confirms that the input
    // really lies on its side.
    QCOMPARE(QImageReader(&taggedBuffer).size(), QSize(3000, 2000));
    const std::optional<capture::DownscaledJPEG> out = capture::downscaledJPEG(tagged);
    QVERIFY(out);
    // Turned upright the picture is 2000 × 3000, and 2000 × 2048 / 3000 = 1365.33 gives 1365.
    // Scaling without the turn would give 2048 × 1365.
    QCOMPARE(QSize(out->width, out->height), QSize(1365, 2048));
    QImage decoded;
    QVERIFY(decoded.loadFromData(out->bytes, "JPEG"));
    QCOMPARE(decoded.size(), QSize(1365, 2048));
    // The seam now runs across at about row 1024, so rows 500 and 1500 fall well into the upper
    // and lower halves. Red below would mean a turn the wrong way.
    QVERIFY(reddish(decoded.pixel(680, 500)));
    QVERIFY(bluish(decoded.pixel(680, 1500)));

    // The output carries no tag, so no reader turns it a second time.
    QBuffer outBuffer;
    outBuffer.setData(out->bytes);
    QImageReader reader(&outBuffer);
    // Auto transform is off by default in QImageReader. With it on, a tag left in the output would
    // swap the sides to 2048 × 1365.
    reader.setAutoTransform(true);
    QCOMPARE(reader.read().size(), QSize(1365, 2048));
}

void TestCaptureHelpers::noMetadata()
{
    QImage texted = halves(64, 48);
    texted.setText(u"Author"_s, u"secret-person"_s);
    texted.setText(u"Description"_s, u"secret-place"_s);
    texted.setDotsPerMeterX(11811); // 300 dpi
    // Orientation 3 is a half turn. The JPEG brings an EXIF block and a comment, the PNG text
    // entries, so both kinds of metadata pass through the same checks.
    const QList<QByteArray> sources{taggedJpeg(halves(64, 48), 3), encode(texted, "png")};
    for (const QByteArray &source : sources) {
        // Shows that the word stands readable in the source; otherwise its absence from the output
        // would prove nothing.
        QVERIFY(source.contains("secret"));
        const std::optional<capture::DownscaledJPEG> out = capture::downscaledJPEG(source);
        QVERIFY(out);
        QVERIFY(!out->bytes.contains("secret"));
        QVERIFY(!out->bytes.contains("Exif"));
        // Only the segments of a plain JPEG: the JFIF header, tables, frame, scan.
        const auto segs = segments(out->bytes);
        QVERIFY(!segs.isEmpty());
        for (const auto &[marker, contents] : segs) {
            // A list of what is allowed, so that a kind of segment nobody thought of fails too. In
            // order: JFIF header, quantisation tables, Huffman tables, restart interval, frame
            // headers and scan.
            const bool plain = marker == 0xE0 || marker == 0xDB || marker == 0xC4 || marker == 0xDD
                || (marker >= 0xC0 && marker <= 0xC2) || marker == 0xDA;
            QVERIFY2(plain, qPrintable(u"marker %1"_s.arg(marker, 2, 16)));
            if (marker == 0xE0)
                QVERIFY(contents.startsWith(QByteArray("JFIF\0", 5)));
        }
        // The bytes must finish with the end marker, so nothing is appended after the picture,
        // where segments() does not look.
        QVERIFY(out->bytes.endsWith("\xFF\xD9"));
    }
}

void TestCaptureHelpers::quality()
{
    // The quantisation tables are those of quality 80.
    const QImage image = halves(300, 200);
    // Joins the contents of all table segments in order. An encoder's tables follow from the
    // quality setting and not from the picture, so they show which quality was used.
    const auto tables = [](const QByteArray &jpeg) {
        QByteArray out;
        for (const auto &[marker, contents] : segments(jpeg)) {
            if (marker == 0xDB)
                out += contents;
        }
        return out;
    };
    const std::optional<capture::DownscaledJPEG> out = capture::downscaledJPEG(encode(image, "png"));
    QVERIFY(out);
    // Two empty results would compare equal below, so there must be tables to begin with.
    QVERIFY(!tables(out->bytes).isEmpty());
    QCOMPARE(tables(out->bytes), tables(encode(image, "jpeg", 80)));
    // The counter-check: tables of another quality do differ, so the equality above means
    // something.
    QVERIFY(tables(out->bytes) != tables(encode(image, "jpeg", 90)));
}

void TestCaptureHelpers::unusable_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("this is not a picture at all");
    // The signature takes 8 bytes and the header chunk 25, so 40 bytes hold a complete, valid
    // header and no pixels. The size can be read but the decoding has to fail.
    QTest::newRow("a picture's start only") << encode(halves(64, 64), "png").left(40);
    // 30000 × 30000 is 900 million pixels, about 3.6 GB at four bytes each, claimed by a file of
    // very few bytes.
    QTest::newRow("header of a huge picture") << pngClaiming(30000, 30000);
    QTest::newRow("more bytes than the cap") << QByteArray(capture::maxPictureBytes + 1, '\0');
}

void TestCaptureHelpers::unusable()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!capture::downscaledJPEG(bytes));
    // The wrapper must report the same failure and not hand out a capture without a picture.
    QVERIFY(!capture::imageCapture(bytes));
}

void TestCaptureHelpers::capture()
{
    const QByteArray png = encode(halves(120, 80), "png");
    const ImageCapture::Page page{u"https://example.com/gallery"_s, u"Gallery"_s};
    const std::optional<ImageCapture> a = capture::imageCapture(png, page);
    const std::optional<ImageCapture> b = capture::imageCapture(png);
    QVERIFY(a && b);
    QVERIFY(a->image);
    QCOMPARE(a->image->mimeType, u"image/jpeg"_s);
    QCOMPARE(a->image->width, 120);
    QCOMPARE(a->image->height, 80);
    // The picture travels as base64 text, so it is decoded before its start marker and size are
    // checked.
    const QByteArray jpeg = QByteArray::fromBase64(a->image->data.toLatin1());
    QVERIFY(jpeg.startsWith("\xFF\xD8"));
    QCOMPARE(QImage::fromData(jpeg).size(), QSize(120, 80));
    QVERIFY(!a->imageUrl && !a->intent && !a->why && !a->when && !a->projectId);
    QCOMPARE(a->page->url, page.url);
    QVERIFY(!b->page);
    // 36 characters is a UUID written with hyphens and without braces: 32 digits and 4 hyphens.
    // Two captures of the same picture still get different ids.
    QCOMPARE(a->clientId.size(), 36);
    QCOMPARE(a->clientId, a->clientId.toLower());
    QVERIFY(a->clientId != b->clientId);
}

// The guiless main suffices: QImage, and a QPainter that only fills rectangles on one, need no
// window system.
QTEST_GUILESS_MAIN(TestCaptureHelpers)
#include "tst_app_capture_helpers.moc"
