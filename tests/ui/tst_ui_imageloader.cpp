// The picture loader against a loopback server: every picture format, the
// orientation, one download per key, the cache's bound, nothing cached after a
// failure, the refused addresses and bodies, and a picture too large to decode
// whole decoded at its scaled size.
#include "ImageBytes.h"
#include "TestPaths.h"
#include "RunTask.h"
#include "LoopbackServer.h"
#include "ui/ImageLoader.h"

#include <QBuffer>
#include <QImageReader>
#include <QtTest>

using namespace Qt::StringLiterals;
using Reply = LoopbackServer::Reply;

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(testpaths::data(QStringLiteral("ui/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// At quality 90 unless said otherwise.
QByteArray encode(const QImage &image, const char *format, int quality = 90)
{
    return imagebytes::encode(image, format, quality);
}

// A picture red on its left half and blue on its right.
QImage halves(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0xd0, 0x40, 0x20));
    for (int y = 0; y < h; ++y) {
        for (int x = w / 2; x < w; ++x)
            image.setPixel(x, y, qRgb(0x20, 0x50, 0xc0));
    }
    return image;
}

bool reddish(QRgb p)
{
    return qRed(p) > 150 && qBlue(p) < 110;
}
bool bluish(QRgb p)
{
    return qBlue(p) > 150 && qRed(p) < 110;
}

// A JPEG with an EXIF segment whose orientation tag is `orientation`.
QByteArray withOrientation(const QByteArray &jpeg, quint16 orientation)
{
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\0", 2); // one entry
    tiff += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8); // Orientation, SHORT, 1 value
    tiff += char(orientation & 0xff);
    tiff += char(orientation >> 8);
    tiff += QByteArray(2, '\0');
    tiff += QByteArray(4, '\0'); // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(payload.size()) + 2;
    QByteArray app1("\xff\xe1", 2);
    app1 += char(length >> 8);
    app1 += char(length & 0xff);
    return jpeg.left(2) + app1 + payload + jpeg.mid(2);
}

// A valid grey baseline JPEG of any size (multiples of 8) in very few bytes:
// with one-code Huffman tables every 8 × 8 block is two zero bits (no change
// of the mean, end of block), so the scan is size / 256 zero bytes.
QByteArray greyJpeg(int w, int h)
{
    auto be16 = [](int v) { return QByteArray(1, char(v >> 8)) + char(v & 0xff); };
    QByteArray out("\xff\xd8", 2);
    out += QByteArray("\xff\xdb", 2) + be16(67) + char(0) + QByteArray(64, 1); // quantisation: all 1
    out += QByteArray("\xff\xc0", 2) + be16(11) + char(8) + be16(h) + be16(w) + char(1) + char(1) + char(0x11)
        + char(0);
    QByteArray counts(16, '\0');
    counts[0] = 1; // one code of length 1
    out += QByteArray("\xff\xc4", 2) + be16(20) + char(0x00) + counts + char(0x00); // DC: category 0
    out += QByteArray("\xff\xc4", 2) + be16(20) + char(0x10) + counts + char(0x00); // AC: end of block
    out += QByteArray("\xff\xda", 2) + be16(8) + char(1) + char(1) + char(0x00) + char(0) + char(63) + char(0);
    const qint64 blocks = qint64(w / 8) * (h / 8);
    out += QByteArray((blocks * 2 + 7) / 8, '\0');
    out += QByteArray("\xff\xd9", 2);
    return out;
}

} // namespace

class ImageLoaderTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<ImageLoader> m_loader;
    int m_path = 0;

    // A fresh path serving `reply`.
    QUrl serve(Reply reply)
    {
        const QString path = u"/p/%1"_s.arg(++m_path);
        m_server->route(path, std::move(reply));
        return m_server->url(path);
    }
    QUrl servePicture(const QByteArray &bytes, const QByteArray &type = "image/jpeg")
    {
        return serve(Reply{200, type, bytes});
    }
    std::optional<QImage> load(const QUrl &url, int px, bool blur = false)
    {
        return run(m_loader->image(url, px, blur));
    }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<LoopbackServer>();
        QVERIFY(m_server->listen());
        m_loader = std::make_unique<ImageLoader>();
    }
    void cleanup()
    {
        QCOMPARE(m_loader->inFlight(), 0);
        m_loader.reset();
        m_server.reset();
    }

    void formats_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("jpeg") << u"picture.jpg"_s << QByteArray("image/jpeg");
        QTest::newRow("png") << u"picture.png"_s << QByteArray("image/png");
        QTest::newRow("gif") << u"picture.gif"_s << QByteArray("image/gif");
        QTest::newRow("webp") << u"picture.webp"_s << QByteArray("image/webp");
        QTest::newRow("heic") << u"picture.heic"_s << QByteArray("image/heic");
        // The content type is not what decides.
        QTest::newRow("heic as octets") << u"picture.heic"_s << QByteArray("application/octet-stream");
    }
    void formats()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, type);
        const QByteArray bytes = fixture(file);
        QVERIFY(!bytes.isEmpty());
        const QUrl url = servePicture(bytes, type);
        const auto small = load(url, 160);
        QVERIFY(small);
        QCOMPARE(small->size(), QSize(160, 100));
        QVERIFY(reddish(small->pixel(20, 50)));
        QVERIFY(bluish(small->pixel(140, 50)));
        // Never enlarged.
        const auto whole = load(url, 1000);
        QVERIFY(whole);
        QCOMPARE(whole->size(), QSize(320, 200));
    }

    void heifForEveryReader()
    {
        QVERIFY(QImageReader::supportedImageFormats().contains("heic"));
        QBuffer buffer;
        buffer.setData(fixture(u"picture.heic"_s));
        QImageReader reader(&buffer);
        QCOMPARE(reader.size(), QSize(320, 200));
        reader.setScaledSize(QSize(80, 50));
        const QImage image = reader.read();
        QCOMPARE(image.size(), QSize(80, 50));
        QVERIFY(reddish(image.pixel(10, 25)));
    }

    void orientation()
    {
        // Stored on its side (red at the bottom); EXIF 6 turns it a quarter clockwise.
        const QImage stored = halves(320, 200).transformed(QTransform().rotate(-90));
        QCOMPARE(stored.size(), QSize(200, 320));
        const auto upright = load(servePicture(withOrientation(encode(stored, "jpeg"), 6)), 160);
        QVERIFY(upright);
        QCOMPARE(upright->size(), QSize(160, 100));
        QVERIFY(reddish(upright->pixel(20, 50)));
        QVERIFY(bluish(upright->pixel(140, 50)));
    }

    void oneDownloadPerKey()
    {
        const QUrl url = servePicture(encode(halves(640, 400), "jpeg"));
        std::optional<QImage> a, b, c;
        int done = 0;
        auto ask = [&](std::optional<QImage> &out) -> QCoro::Task<> {
            out = co_await m_loader->image(url, 200, false);
            ++done;
        };
        auto t1 = ask(a);
        auto t2 = ask(b);
        auto t3 = ask(c);
        QCOMPARE(m_loader->inFlight(), 1);
        QTRY_COMPARE(done, 3);
        QCOMPARE(m_server->hits(url.path()), 1);
        QVERIFY(a && b && c);
        QCOMPARE(a->size(), QSize(200, 125));
        QCOMPARE(*a, *b);
        QCOMPARE(*a, *c);
        // Later requests come from the cache.
        QVERIFY(m_loader->isCached(ImageLoader::cacheKey(url, 200, false)));
        QVERIFY(load(url, 200));
        QCOMPARE(m_server->hits(url.path()), 1);
        // Another size is another key and another download.
        QCOMPARE(load(url, 1200)->size(), QSize(640, 400));
        QCOMPARE(m_server->hits(url.path()), 2);
    }

    void blurredRequests_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("px");
        QTest::newRow("400 is capped at 96") << 400 << 96;
        QTest::newRow("64 stays") << 64 << 64;
    }
    void blurredRequests()
    {
        QFETCH(int, asked);
        QFETCH(int, px);
        const QUrl url = servePicture(encode(halves(640, 400), "jpeg"));
        QCOMPARE(ImageLoader::cacheKey(url, asked, true), url.toString() + u"#%1#blur"_s.arg(px));
        QCOMPARE(ImageLoader::cacheKey(url, asked, false), url.toString() + u"#%1"_s.arg(asked));
        const auto image = load(url, asked, true);
        QVERIFY(image);
        QCOMPARE(std::max(image->width(), image->height()), px);
        QVERIFY(m_loader->isCached(ImageLoader::cacheKey(url, asked, true)));
    }

    void blur()
    {
        // A uniform picture stays uniform to its edges (the edges are
        // extended, never faded to transparent).
        QImage flat(96, 60, QImage::Format_RGB32);
        flat.fill(qRgb(40, 120, 200));
        const QImage blurredFlat = ImageLoader::blurred(flat);
        QCOMPARE(blurredFlat.size(), flat.size());
        for (QPoint p : {QPoint(0, 0), QPoint(95, 59), QPoint(48, 30), QPoint(0, 59)})
            QCOMPARE(blurredFlat.pixel(p), qRgba(40, 120, 200, 255));
        // A hard edge becomes a ramp about sigma = 0.035 × 96 = 3.36 wide.
        const QImage soft = ImageLoader::blurred(halves(96, 60));
        auto red = [&](int x) { return qRed(soft.pixel(x, 30)); };
        QCOMPARE(red(0), 0xd0);
        QCOMPARE(red(95), 0x20);
        QVERIFY(red(47) < 0xd0 - 20 && red(47) > 0x20 + 20);
        QVERIFY(red(40) > 0xd0 - 4); // 2 sigma away: nearly untouched
    }

    void failuresAreNotCached_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body");
        const QByteArray picture = encode(halves(64, 40), "png");
        QTest::newRow("404") << 404 << QByteArray("image/png") << picture;
        QTest::newRow("500") << 500 << QByteArray("image/png") << picture;
        QTest::newRow("html page") << 200 << QByteArray("text/html") << QByteArray("<html>not a picture</html>");
        QTest::newRow("empty body") << 200 << QByteArray("image/png") << QByteArray();
        QTest::newRow("truncated picture") << 200 << QByteArray("image/png") << picture.left(40);
    }
    void failuresAreNotCached()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        const QUrl url = serve(Reply{status, type, body});
        QCOMPARE(load(url, 100), std::optional<QImage>());
        QVERIFY(!m_loader->isCached(ImageLoader::cacheKey(url, 100, false)));
        QCOMPARE(m_loader->cacheCost(), 0);
        // The next request downloads again.
        m_server->route(url.path(), Reply{200, "image/png", encode(halves(64, 40), "png")});
        const auto image = load(url, 100);
        QVERIFY(image);
        QCOMPARE(m_server->hits(url.path()), 2);
    }

    void refusedAddresses_data()
    {
        QTest::addColumn<QUrl>("url");
        const QString file = testpaths::data(QStringLiteral("ui/picture.png"));
        QTest::newRow("file") << QUrl::fromLocalFile(file);
        QTest::newRow("data") << QUrl(u"data:image/png;base64,"_s
                                      + QString::fromLatin1(fixture(u"picture.png"_s).toBase64()));
        QTest::newRow("qrc") << QUrl(u"qrc:/lurra/design/fonts/OFL.txt"_s);
        QTest::newRow("ftp") << QUrl(u"ftp://127.0.0.1/picture.png"_s);
        QTest::newRow("http off the machine") << QUrl(u"http://example.com/picture.png"_s);
        QTest::newRow("no host") << QUrl(u"https:///picture.png"_s);
        QTest::newRow("relative") << QUrl(u"picture.png"_s);
    }
    void refusedAddresses()
    {
        QFETCH(QUrl, url);
        QVERIFY(!ImageLoader::isAllowed(url));
        QCOMPARE(load(url, 100), std::optional<QImage>());
        QCOMPARE(m_server->totalHits(), 0);
    }

    void allowedAddresses()
    {
        for (const char *url : {"https://cdn.example/p.jpg", "http://127.0.0.1:8080/p.jpg", "http://localhost/p.jpg",
                                "http://[::1]:9/p.jpg", "HTTPS://CDN.EXAMPLE/p.jpg"})
            QVERIFY2(ImageLoader::isAllowed(QUrl(QString::fromLatin1(url))), url);
    }

    void redirects()
    {
        const QUrl picture = servePicture(encode(halves(64, 40), "png"), "image/png");
        const QUrl hop = serve(Reply{302, "text/plain", {}, 0, true, {"Location: " + picture.toEncoded()}});
        QVERIFY(load(hop, 64));
        // A hop to an address that is refused ends the load.
        const QString local = testpaths::data(QStringLiteral("ui/picture.png"));
        for (const QByteArray &to : {QUrl::fromLocalFile(local).toEncoded(), QByteArray("http://example.com/a.png")}) {
            const QUrl bad = serve(Reply{302, "text/plain", {}, 0, true, {"Location: " + to}});
            QCOMPARE(load(bad, 64), std::optional<QImage>());
        }
    }

    void oversizedBodies_data()
    {
        QTest::addColumn<bool>("announce");
        QTest::newRow("announced length") << true;
        QTest::newRow("streamed without length") << false;
    }
    void oversizedBodies()
    {
        QFETCH(bool, announce);
        // A real picture followed by more bytes than the loader takes.
        const QByteArray picture = encode(halves(64, 40), "png");
        const QUrl url = serve(Reply{200, "image/png", picture, ImageLoader::downloadLimit, announce});
        QCOMPARE(load(url, 64), std::optional<QImage>());
        // Just under the limit is still taken (the filler after the end of a PNG is ignored).
        const QUrl fits
            = serve(Reply{200, "image/png", picture, ImageLoader::downloadLimit - picture.size(), announce});
        QVERIFY(load(fits, 64));
    }

    void hugePictureDecodedAtItsScaledSize()
    {
        const QByteArray huge = greyJpeg(20000, 20000);
        QVERIFY(huge.size() < ImageLoader::downloadLimit);
        // Whole, it is past Qt's allocation limit, which stays in force...
        QVERIFY(QImageReader::allocationLimit() > 0);
        QBuffer buffer;
        buffer.setData(huge);
        QImageReader whole(&buffer);
        QCOMPARE(whole.size(), QSize(20000, 20000));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"QImageIOHandler: Rejecting image.*"_s));
        QVERIFY(whole.read().isNull());
        // ...and the loader still reads it, straight at the size it needs.
        const auto thumb = load(servePicture(huge), 300);
        QVERIFY(thumb);
        QCOMPARE(thumb->size(), QSize(300, 300));
        QCOMPARE(qGray(thumb->pixel(150, 150)), 128);
    }

    void cacheCostIsBounded()
    {
        // 1200-pixel pictures of 1200 × 800 × 4 bytes: about 70 fill the cache.
        const QByteArray bytes = encode(halves(1600, 1066), "jpeg", 60);
        const int n = 80;
        QList<QUrl> urls;
        for (int i = 0; i < n; ++i)
            urls << servePicture(bytes);
        for (const QUrl &url : urls) {
            const auto image = load(url, 1200);
            QVERIFY(image);
            QVERIFY(m_loader->cacheCost() <= ImageLoader::cacheLimit);
        }
        const qsizetype each = qsizetype(1200) * 4 * 800;
        QVERIFY(m_loader->cacheCost() > ImageLoader::cacheLimit - each);
        QVERIFY(!m_loader->isCached(ImageLoader::cacheKey(urls.first(), 1200, false)));
        QVERIFY(m_loader->isCached(ImageLoader::cacheKey(urls.last(), 1200, false)));
    }
};

QTEST_GUILESS_MAIN(ImageLoaderTest)
#include "tst_ui_imageloader.moc"
