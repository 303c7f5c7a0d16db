// The tray's rules without a screen: the icon's drawing, what a drop becomes,
// where the popover opens, the context menu and the update gate.
#include "app/tray/PopoverPlacement.h"
#include "app/tray/StatusDrop.h"
#include "app/tray/StatusIcon.h"
#include "app/tray/TrayMenu.h"
#include "app/tray/Updates.h"

#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// Optional columns let a table say "nothing" as a value of its own, distinct from an empty
// rectangle or an empty drop.
Q_DECLARE_METATYPE(std::optional<Drop>)
Q_DECLARE_METATYPE(std::optional<QRect>)

namespace {

// Not a decodable picture: the drop rules are expected to hand the bytes on unchanged.
const QByteArray pngBytes = "\x89PNG-bytes";
const QByteArray tiffBytes = "II*\0tiff-bytes";

// Counts into an int owned by the test, so the count can be read without access to the updater.
// That int has to outlive this object.
class FakeUpdater final : public Updater
{
public:
    int *checks;
    explicit FakeUpdater(int *checks)
        : checks(checks)
    { }
    void checkForUpdates() override { ++*checks; }
};

// Drag data as another program hands it over: the bytes as they were sent
// (Qt's own QMimeData would rewrite a list of links).
class SentMimeData final : public QMimeData
{
public:
    // The three overrides below answer from this map, so what a test puts here is what the reader
    // of the drag sees.
    QMap<QString, QByteArray> sent;
    QStringList formats() const override { return sent.keys(); }
    bool hasFormat(const QString &format) const override { return sent.contains(format); }

protected:
    // A format that was not sent gives an empty byte array and not an invalid variant, so presence
    // has to be asked through hasFormat.
    QVariant retrieveData(const QString &format, QMetaType) const override { return sent.value(format); }
};

} // namespace

// One test object serves the whole run, so the temporary folder and its files last until the end.
// Two tests using the same file name would overwrite each other's file.
class TestTrayRules : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes a file into the temporary folder and returns its path. A failed or short write ends
    // the run, since the tables built on it would be meaningless. The file is closed when f goes
    // out of scope, so the caller finds the bytes on disk.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    void iconShape()
    {
        // The icon is laid out on 18 points; at 180 pixels one point is ten pixels, so the helper
        // turns (9, 5) into pixel (90, 50).
        const QImage img = statusicon::image(180, Qt::black);
        auto alpha = [&](double x, double y) { return qAlpha(img.pixel(int(x * 10), int(y * 10))); };
        // The body is solid; the corners, both eyes and the smile are clear.
        QCOMPARE(alpha(9, 5), 255);
        QCOMPARE(alpha(3, 14), 255);
        QCOMPARE(alpha(0.5, 0.5), 0);
        QCOMPARE(alpha(17.5, 17.5), 0);
        // The face is measured inside a square inset by 1 on each side, 16 wide. The left eye is
        // at 1 + 16 × 0.342 = 6.472 across and 1 + 16 × 0.46 = 8.36 down, so the pixel read is
        // (64, 83).
        QCOMPARE(alpha(1 + 16 * 0.342, 1 + 16 * 0.46), 0); // left eye
        QCOMPARE(alpha(1 + 16 * 0.658, 1 + 16 * 0.46), 0); // right eye
        QCOMPARE(alpha(9, 1 + 16 * 0.675), 0); // the smile's lowest point
        // 1 + 16 × 0.85 = 14.6, which is below the smile's lowest point but still inside the body.
        QCOMPARE(alpha(9, 1 + 16 * 0.85), 255); // below the smile
        // Drawn in the colour asked for.
        const QImage light = statusicon::image(36, statusicon::colorFor(true));
        // At 36 pixels a point is two pixels, so (18, 10) is the point (9, 5) found solid above. A
        // solid pixel shows the colour unblended; one on an edge might not.
        QCOMPARE(QColor(light.pixel(18, 10)).rgb(), statusicon::colorFor(true).rgb());
        QVERIFY(statusicon::colorFor(true) != statusicon::colorFor(false));
        QVERIFY(!statusicon::icon(false).availableSizes().isEmpty());
    }

    // Drawing reports failure through its result, both for a null painter and for one that was
    // never begun on a device.
    void iconWithoutPainter()
    {
        QVERIFY(!statusicon::drawIcon(nullptr, QRectF(0, 0, 18, 18)));
        QPainter idle;
        QVERIFY(!statusicon::drawIcon(&idle, QRectF(0, 0, 18, 18)));
    }

    void mouthWidth_data()
    {
        QTest::addColumn<double>("side");
        QTest::addColumn<double>("width");
        // The inset width is 18 − 2 = 16 and 7 % of it is 1.12, below the floor, so 1.4 is used.
        QTest::newRow("18 points: the floor") << 18.0 << 1.4;
        // (100 − 2) × 0.07 = 6.86, above the floor.
        QTest::newRow("100 points: 7 % of the inset width") << 100.0 << 6.86;
    }
    void mouthWidth()
    {
        QFETCH(double, side);
        QFETCH(double, width);
        // QCOMPARE compares doubles with a tolerance, so rounding in the product does not matter.
        QCOMPARE(statusicon::mouthWidth(QRectF(0, 0, side, side)), width);
    }

    void offerFromDrag()
    {
        SentMimeData data;
        // The list has a comment line, which must be skipped, and two links, of which the first
        // counts. Line ends are CRLF and must not end up in the address.
        data.sent[u"text/uri-list"_s] = "# a comment\r\nHTTPS://Example.com/a\r\nhttps://example.com/b\r\n";
        data.sent[u"image/tiff"_s] = tiffBytes;
        const statusdrop::Offer offer = statusdrop::Offer::from(data);
        // The first entry as written, not as Qt would normalise it.
        QCOMPARE(offer.firstUri, std::optional<QString>(u"HTTPS://Example.com/a"_s));
        // A format that was not sent is absent from the offer, not present with empty bytes.
        QCOMPARE(offer.png, std::nullopt);
        QCOMPARE(offer.tiff, std::optional<QByteArray>(tiffBytes));
        QCOMPARE(statusdrop::Offer::from(QMimeData()), statusdrop::Offer());
    }

    void readDrop_data()
    {
        QTest::addColumn<std::optional<QString>>("uri");
        QTest::addColumn<bool>("png");
        QTest::addColumn<bool>("tiff");
        QTest::addColumn<std::optional<Drop>>("expected");

        // Files are offered as file URLs. The contents are plain text throughout, so the name's
        // ending is what marks shot.png as a picture.
        const QString picture = QUrl::fromLocalFile(file(u"shot.png"_s, "picture file bytes")).toString();
        const QString webloc = QUrl::fromLocalFile(file(u"page.webloc"_s, "<plist/>")).toString();
        const QString text = QUrl::fromLocalFile(file(u"notes.txt"_s, "notes")).toString();
        // This path is built but no file is written there, which gives the unreadable case.
        const QString gone = QUrl::fromLocalFile(m_dir.filePath(u"gone.jpg"_s)).toString();
        using U = std::optional<QString>;
        // Columns check the type of what is put in them, so "nothing" needs the full optional
        // type; a bare std::nullopt would not match.
        const std::optional<Drop> none;

        QTest::newRow("picture file: its bytes")
            << U(picture) << false << false << std::optional(Drop::image("picture file bytes"));
        // The address is looked at before any picture data, so the file's own bytes are used
        // although PNG and TIFF are both offered.
        QTest::newRow("picture file wins over picture data")
            << U(picture) << true << true << std::optional(Drop::image("picture file bytes"));
        // A file address settles the matter: when the file cannot be used, the picture data beside
        // it is not tried.
        QTest::newRow("web-location file: refused, even with picture data") << U(webloc) << true << false << none;
        QTest::newRow("other file: refused") << U(text) << false << true << none;
        QTest::newRow("unreadable picture file: refused") << U(gone) << true << false << none;
        QTest::newRow("https link read before the picture")
            << U(u"https://example.com/lamp"_s) << true << false
            << std::optional(Drop::link(QUrl(u"https://example.com/lamp"_s)));
        QTest::newRow("http link") << U(u"http://example.com/"_s) << false << false
                                   << std::optional(Drop::link(QUrl(u"http://example.com/"_s)));
        // An address that is neither a file nor a web link does not settle it; the picture data is
        // tried next.
        QTest::newRow("mail link: the TIFF beside it")
            << U(u"mailto:someone@example.com"_s) << false << true << std::optional(Drop::image(tiffBytes));
        QTest::newRow("mail link alone: refused") << U(u"mailto:someone@example.com"_s) << false << false << none;
        // The scheme is compared as written, capitals included. The offer keeps the sender's
        // spelling, so such an address does arrive here and is passed over in favour of the
        // picture.
        QTest::newRow("capital scheme is no link: the PNG")
            << U(u"HTTPS://example.com/"_s) << true << false << std::optional(Drop::image(pngBytes));
        QTest::newRow("capital scheme alone: refused") << U(u"HTTPS://example.com/"_s) << false << false << none;
        // With no address, PNG is tried first and TIFF after it.
        QTest::newRow("PNG before TIFF") << U() << true << true << std::optional(Drop::image(pngBytes));
        QTest::newRow("TIFF alone") << U() << false << true << std::optional(Drop::image(tiffBytes));
        QTest::newRow("nothing") << U() << false << false << none;
    }
    void readDrop()
    {
        QFETCH(std::optional<QString>, uri);
        QFETCH(bool, png);
        QFETCH(bool, tiff);
        QFETCH(std::optional<Drop>, expected);
        // Parts that are not set stay absent, which is how the table expresses a format that was
        // not offered.
        statusdrop::Offer offer;
        offer.firstUri = uri;
        if (png)
            offer.png = pngBytes;
        if (tiff)
            offer.tiff = tiffBytes;
        QCOMPARE(statusdrop::read(offer), expected);
    }

    // For the top panel, the icon's integer centre is 1011, so x is 1011 − 160 = 851, and y is 24
    // + 6 = 30. For the bottom panel, y is 1176 − 6 − 400 = 770.
    void placement_data()
    {
        QTest::addColumn<std::optional<QRect>>("icon");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("topLeft");

        // A 1600 × 1200 screen, a 320 × 400 popover, 6 apart from its anchor.
        QTest::newRow("top panel: below, centred")
            << std::optional(QRect(1000, 0, 24, 24)) << QPoint(1005, 5) << QPoint(851, 30);
        QTest::newRow("bottom panel: above")
            << std::optional(QRect(1000, 1176, 24, 24)) << QPoint(1005, 1180) << QPoint(851, 770);
        // At the side edges the popover is centred on the icon's height: the centre is 611, so y
        // is 611 − 200 = 411. Here x is 24 + 6 = 30; on the right it is 1576 − 6 − 320 = 1250.
        QTest::newRow("left panel: to the right")
            << std::optional(QRect(0, 600, 24, 24)) << QPoint(5, 605) << QPoint(30, 411);
        QTest::newRow("right panel: to the left")
            << std::optional(QRect(1576, 600, 24, 24)) << QPoint(1580, 605) << QPoint(1250, 411);
        // Centred, x would be 1581 − 160 = 1421, but the popover has to end by 1600, so x is held
        // at 1280. The gap below the icon stays: 2 + 24 + 6 = 32.
        QTest::newRow("top-right corner: kept on screen")
            << std::optional(QRect(1570, 2, 24, 24)) << QPoint(1580, 10) << QPoint(1280, 32);
        // The reported icon does not contain the pointer, so it is ignored and the pointer serves
        // as a one-pixel anchor: y is 12 + 1 + 6 = 19, and x is held at 1280.
        QTest::newRow("icon reported where the pointer is not: the pointer")
            << std::optional(QRect(0, 0, 22, 22)) << QPoint(1500, 12) << QPoint(1280, 19);
        QTest::newRow("no icon: the pointer") << std::optional<QRect>() << QPoint(400, 3) << QPoint(240, 10);
        // Near the bottom, the pointer anchor opens upwards: 1195 − 6 − 400 = 789.
        QTest::newRow("empty icon: the pointer") << std::optional(QRect()) << QPoint(400, 1195) << QPoint(240, 789);
    }
    void placement()
    {
        QFETCH(std::optional<QRect>, icon);
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, topLeft);
        const QRect frame = popover::place(QSize(320, 400), icon, pointer, QRect(0, 0, 1600, 1200));
        // Keeping the popover on screen may move it but must not shrink it.
        QCOMPARE(frame.size(), QSize(320, 400));
        QCOMPARE(frame.topLeft(), topLeft);
    }

    // An item with an empty command is the separator, shown here as a dash. For the others the
    // text is the title, a tab and the keys, so the comparison covers order, wording and shortcuts
    // at once.
    void menuItems()
    {
        QStringList texts;
        for (const traymenu::Item &item : traymenu::items())
            texts << (item.command.isEmpty() ? u"—"_s : item.text());
        QCOMPARE(texts,
                 (QStringList{u"Save a Link or Picture…\tCtrl+N"_s, u"Lurra\tCtrl+0"_s, u"Settings…\tCtrl+,"_s,
                              u"Refresh\tCtrl+R"_s, u"—"_s, u"Quit Lurra\tCtrl+Q"_s}));
        // Without keys, the title alone.
        QCOMPARE((traymenu::Item{u"x"_s, u"Profile"_s, {}}.text()), u"Profile"_s);
    }

    // The key has to be a non-empty string: a missing entry, empty text and a number all count as
    // no key.
    void updateGate_data()
    {
        QTest::addColumn<QJsonObject>("info");
        QTest::addColumn<bool>("updater");
        QTest::newRow("no key") << QJsonObject() << false;
        QTest::newRow("empty key") << QJsonObject{{u"LurraUpdatePublicKey"_s, u""_s}} << false;
        QTest::newRow("a number") << QJsonObject{{u"LurraUpdatePublicKey"_s, 42}} << false;
        QTest::newRow("a key") << QJsonObject{{u"LurraUpdatePublicKey"_s, u"pfYB…="_s}} << true;
    }
    void updateGate()
    {
        QFETCH(QJsonObject, info);
        QFETCH(bool, updater);
        // Both counters are declared before updates, because the factory and the updater it makes
        // refer to them.
        int made = 0;
        int checks = 0;
        Updates updates(info, [&] {
            ++made;
            return std::make_unique<FakeUpdater>(&checks);
        });
        // The factory must run exactly once when there is a key, and not at all without one; a
        // null controller alone would not show that.
        QCOMPARE(made, updater ? 1 : 0);
        QCOMPARE(updates.controller() != nullptr, updater);
        if (updates.controller()) {
            updates.controller()->checkForUpdates();
            QCOMPARE(checks, 1);
        }
    }

    void keyWithoutUpdater()
    {
        // A key but no updater on this system: said once, and no updater.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"no updater"_s));
        // The expected warning is registered before this line because it is given during
        // construction; if it never came, the test would fail. No factory is passed, so this
        // covers what happens without one.
        Updates updates(QJsonObject{{u"LurraUpdatePublicKey"_s, u"key"_s}});
        QVERIFY(!updates.controller());
    }
};

QTEST_MAIN(TestTrayRules)
#include "tst_app_tray_rules.moc"
