// How failures become toasts, and the link helpers: which links open, what
// is copied, and how a save's picture is fetched, named and written.
#include "ImageBytes.h"
#include "AppRig.h"

#include "RunTask.h"

#include "app/core/ErrorPresentation.h"
#include "auth/Storage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Encodes a small blue PNG of 4 by 3 pixels. Expected and received bytes are compared across
// separate calls, so the encoder must give the same bytes each time.
QByteArray pngBytes()
{
    return imagebytes::png(QSize(4, 3), Qt::blue);
}

// Builds a save that differs from the fixture only in its three link fields. The parameters stand
// in the order in which openLink falls back from one to the next, and nullopt means that the field
// is absent, which is not the same as holding unusable text.
Save linked(std::optional<QString> url, std::optional<QString> extracted = std::nullopt,
            std::optional<QString> source = std::nullopt)
{
    Save s = fixtures::save(QStringLiteral("s1"));
    s.url = std::move(url);
    s.extractedUrl = std::move(extracted);
    s.sourceUrl = std::move(source);
    return s;
}

using OptionalText = std::optional<QString>;

} // namespace

// QTest::addColumn and QFETCH carry their values through Qt's metatype system, so these types are
// declared to it. The macro specialises a Qt template and therefore has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Save)
Q_DECLARE_METATYPE(std::exception_ptr)
Q_DECLARE_METATYPE(OptionalText)

class TestPresentation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots in the order of declaration and calls a slot with the _data
    // suffix first, to fill the table for the slot of the same name.
    void errorToast_data();
    void errorToast();
    void unauthenticatedShowsNothing();
    void openLink_data();
    void openLink();
    void copyLink_data();
    void copyLink();
    void pictureBaseName_data();
    void pictureBaseName();
    void pictureExtension_data();
    void pictureExtension();
    void pictureSources_data();
    void pictureSources();
    void downloadPicture_data();
    void downloadPicture();
    void downloadReplacesAndStaysPrivate();
};

// An empty optional in the "toast" column means that no toast is shown at all; otherwise the text
// must match exactly.
void TestPresentation::errorToast_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<OptionalText>("toast");
    // The HTTP status is 429 for whatever code is passed, so the rows that expect different texts
    // show that the choice follows the error code and not the status.
    const auto api = [](const QString &code, std::optional<JSONValue> retry = std::nullopt,
                        const QString &message = QStringLiteral("refused")) {
        std::optional<APIError::Details> details;
        // Without a retry value the details stay nullopt, so the "no details" row covers a missing
        // object and not an empty one.
        if (retry)
            details = APIError::Details{{QStringLiteral("retryAfterSeconds"), *retry}};
        return std::make_exception_ptr(APIError(429, code, message, details));
    };
    const QString slow = QStringLiteral("Slow down a little, then try again");
    // Takes the number as text, so the expected digits are spelled out and pass through no
    // conversion of their own.
    const auto wait = [](const char *n) {
        return OptionalText(QStringLiteral("Slow down a little. Try again in %1s.").arg(QLatin1String(n)));
    };
    // Fractions are cut towards zero: 12.9 gives 12, and -3.7 gives -3 where rounding down would
    // give -4.
    QTest::newRow("rate limited, 12.9 s") << api("RATE_LIMITED", 12.9) << wait("12");
    QTest::newRow("rate limited, -3.7 s") << api("RATE_LIMITED", -3.7) << wait("-3");
    // 2^62 still fits a signed 64-bit integer and is a power of two, so the double holds it
    // exactly and all its digits must appear.
    QTest::newRow("rate limited, 2^62") << api("RATE_LIMITED", 4611686018427387904.0) << wait("4611686018427387904");
    QTest::newRow("rate limited, no details") << api("RATE_LIMITED") << OptionalText(slow);
    // Only a JSON number counts as a waiting time. The text "12" is not parsed, and the toast
    // falls back to the wording without seconds.
    QTest::newRow("rate limited, seconds as text")
        << api("RATE_LIMITED", JSONValue(QStringLiteral("12"))) << OptionalText(slow);
    // The largest signed 64-bit value is 2^63 - 1, so this is the first whole number too large for
    // it. Converting an out-of-range double to an integer is undefined in C++, so the range has to
    // be checked before the conversion.
    QTest::newRow("rate limited, 2^63") << api("RATE_LIMITED", 9223372036854775808.0) << OptionalText(slow);
    QTest::newRow("rate limited, -2^64") << api("RATE_LIMITED", -18446744073709551616.0) << OptionalText(slow);
    QTest::newRow("rate limited, 1e300") << api("RATE_LIMITED", 1e300) << OptionalText(slow);
    QTest::newRow("rate limited, infinite")
        << api("RATE_LIMITED", std::numeric_limits<double>::infinity()) << OptionalText(slow);
    // NaN compares false with any bound, so a check that only asks whether the value is too small
    // or too large would let it through.
    QTest::newRow("rate limited, not a number") << api("RATE_LIMITED", std::nan("")) << OptionalText(slow);
    QTest::newRow("unauthenticated") << api("UNAUTHENTICATED") << OptionalText();
    QTest::newRow("not found") << api("NOT_FOUND") << OptionalText(QStringLiteral("That’s gone"));
    // Codes are matched with their case: the lower-case form counts as an unknown code and gets
    // the general service text.
    QTest::newRow("not found, lower case")
        << api("not_found") << OptionalText(QStringLiteral("Something went wrong on our side"));
    QTest::newRow("conflict") << api("CONFLICT") << OptionalText(QStringLiteral("Zib is already on it"));
    QTest::newRow("network") << api("NETWORK") << OptionalText(QStringLiteral("Can’t reach Lurra right now"));
    QTest::newRow("timeout") << api("TIMEOUT") << OptionalText(QStringLiteral("Can’t reach Lurra right now"));
    // Here the toast is the message that came with the error, unchanged, unlike the other codes in
    // this table, whose texts are fixed.
    QTest::newRow("validation") << api("VALIDATION_FAILED", std::nullopt, QStringLiteral("Name is too long"))
                                << OptionalText(QStringLiteral("Name is too long"));
    QTest::newRow("anything else") << api("INTERNAL")
                                   << OptionalText(QStringLiteral("Something went wrong on our side"));
    // An exception that is not an APIError gets a text that does not blame the service, and its
    // own "disk full" does not reach the toast.
    QTest::newRow("no service error") << std::make_exception_ptr(std::runtime_error("disk full"))
                                      << OptionalText(QStringLiteral("Something went wrong"));
}

void TestPresentation::errorToast()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(OptionalText, toast);
    // The slot hides the free function of the same name, so the leading :: is needed to reach the
    // function under test.
    QCOMPARE(::errorToast(error), toast);
}

void TestPresentation::unauthenticatedShowsNothing()
{
    ManualClock clock;
    Announcer announcer;
    Toaster toaster(clock, announcer);
    presentError(std::make_exception_ptr(APIError(401, QStringLiteral("UNAUTHENTICATED"), QStringLiteral("no"))),
                 toaster);
    QCOMPARE(toaster.serial(), 0);
    // A second error through the same toaster does show up, which proves that the silence before
    // came from the error code and not from a toaster that shows nothing.
    presentError(std::make_exception_ptr(APIError::networkFailure()), toaster);
    QCOMPARE(toaster.message(), QStringLiteral("Can’t reach Lurra right now"));
}

// An empty "opened" column means that the link is refused. The expected link is otherwise the
// first field present among url, extractedUrl and sourceUrl.
void TestPresentation::openLink_data()
{
    QTest::addColumn<Save>("save");
    QTest::addColumn<QString>("opened");
    QTest::newRow("https") << linked(QStringLiteral("https://example.com/a?b=1")) << "https://example.com/a?b=1";
    QTest::newRow("http") << linked(QStringLiteral("http://example.com/")) << "http://example.com/";
    // QUrl lower-cases scheme and host while parsing, so a check against "https" also accepts this
    // spelling, and the opened URL has the lower-case form.
    QTest::newRow("scheme in capitals") << linked(QStringLiteral("HTTPS://Example.com/x")) << "https://example.com/x";
    QTest::newRow("extracted when no url")
        << linked(std::nullopt, QStringLiteral("https://a.example/"), QStringLiteral("https://b.example/"))
        << "https://a.example/";
    QTest::newRow("source last") << linked(std::nullopt, std::nullopt, QStringLiteral("https://b.example/"))
                                 << "https://b.example/";
    QTest::newRow("a file") << linked(QStringLiteral("file:///etc/passwd")) << "";
    QTest::newRow("script") << linked(QStringLiteral("javascript:alert(1)")) << "";
    QTest::newRow("our own scheme") << linked(QStringLiteral("lurra://auth/email?token=x")) << "";
    // This parses with a proper scheme but an empty host, so checking the scheme alone would not
    // refuse it.
    QTest::newRow("no host") << linked(QStringLiteral("https:///path")) << "";
    QTest::newRow("relative") << linked(QStringLiteral("//example.com/x")) << "";
    // The first field that is present decides. Its text is no web link, and the usable extracted
    // link behind it is left alone.
    QTest::newRow("a later link is not tried")
        << linked(QStringLiteral("not a link"), QStringLiteral("https://a.example/")) << "";
    QTest::newRow("none") << linked(std::nullopt) << "";
}

void TestPresentation::openLink()
{
    QFETCH(Save, save);
    QFETCH(QString, opened);
    RecordingOpener opener;
    // The return value must agree with what happened: true exactly when the opener was handed a
    // URL. The recording opener keeps the URLs in a list, which the next line compares.
    QCOMPARE(::openLink(save, opener), !opened.isEmpty());
    QCOMPARE(opener.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
}

void TestPresentation::copyLink_data()
{
    QTest::addColumn<Save>("save");
    QTest::addColumn<QString>("copied");
    QTest::newRow("url") << linked(QStringLiteral("https://example.com/a"), QStringLiteral("https://x.example/"))
                         << "https://example.com/a";
    QTest::newRow("extracted when no url")
        << linked(std::nullopt, QStringLiteral("https://x.example/")) << "https://x.example/";
    // Copying takes the stored text as it is, with no check of scheme or host, so text that
    // openLink refuses can still be copied.
    QTest::newRow("stored text, not parsed") << linked(QStringLiteral("not a link")) << "not a link";
    QTest::newRow("none") << linked(std::nullopt) << "";
}

void TestPresentation::copyLink()
{
    QFETCH(Save, save);
    QFETCH(QString, copied);
    QClipboard *clipboard = QGuiApplication::clipboard();
    // A known text goes in first, so that a save without a link can be shown to leave the
    // clipboard untouched. Reading it back also finds platforms where setting the clipboard has no
    // effect, and there the row is skipped.
    clipboard->setText(QStringLiteral("before"));
    if (clipboard->text() != QLatin1String("before"))
        QSKIP("this platform has no clipboard");
    QCOMPARE(::copyLink(save), !copied.isEmpty());
    QCOMPARE(clipboard->text(), copied.isEmpty() ? QStringLiteral("before") : copied);
}

// The expected names have no extension. Path separators and colons become dashes, white space at
// the ends goes, and a title with nothing left becomes "Screenshot".
void TestPresentation::pictureBaseName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("separators") << " \tA/b:c\\d \n"
                                << "A-b-c-d";
    QTest::newRow("blank") << "  \n "
                           << "Screenshot";
    QTest::newRow("empty") << ""
                           << "Screenshot";
    QTest::newRow("long") << QString(200, u'x') << QString(80, u'x');
    // The slash becomes the 80th character, as a dash, and "yz" falls away. A dash at the end
    // stays, whereas one at the start is removed.
    QTest::newRow("cut after the replacements")
        << QString(79, u'x') + QStringLiteral("/yz") << QString(79, u'x') + u'-';
    // With the slashes replaced this reads "..-..-etc-passwd"; the leading run of dots and dashes
    // is then dropped, which leaves "etc-passwd".
    QTest::newRow("a way up") << "../../etc/passwd"
                              << "etc-passwd";
    QTest::newRow("hidden") << ".hidden"
                            << "hidden";
    QTest::newRow("an option") << "-rf now"
                               << "rf now";
    QTest::newRow("only dots") << ".."
                               << "Screenshot";
    // Control characters are removed and not turned into dashes, also in the middle of the title.
    // The title is joined from pieces because a plain C string would end at the NUL.
    QTest::newRow("control characters") << QStringLiteral("a") + QChar(0) + QStringLiteral("b\nc\x7f") << "abc";
    // The title has 40 + 50 = 90 visible characters, and 80 are kept: 40 of x and 40 accented
    // ones. Those take 40 + 2 * 40 = 120 UTF-16 units, so counting QChars would cut too early and
    // could part a letter from its accent.
    QTest::newRow("combining marks count once")
        << QString(40, u'x') + QString(50, u'e').replace(u'e', QStringLiteral("e\u0301"))
        << QString(40, u'x') + QString(40, u'e').replace(u'e', QStringLiteral("e\u0301"));
    // 80 characters of four bytes would not fit a file name.
    QTest::newRow("wide characters") << QString(100, u'x').replace(u'x', QStringLiteral("\U0001F600"))
                                     << QString(49, u'x').replace(u'x', QStringLiteral("\U0001F600"));
}

void TestPresentation::pictureBaseName()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    // The name is cut by bytes as well as by characters: 49 emoji of four UTF-8 bytes make 196, or
    // 200 together with ".png", while a fiftieth would make 204.
    QCOMPARE(::pictureBaseName(title, QStringLiteral("png")), name);
}

// The media type is asked first, then the suffix of the URL's last path segment, and "jpg" is the
// last resort.
void TestPresentation::pictureExtension_data()
{
    QTest::addColumn<QString>("mime");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("extension");
    QTest::newRow("the type wins over the URL") << "image/png"
                                                << "https://x.test/a.jpg"
                                                << "png";
    QTest::newRow("type with parameters") << "image/png; q=1"
                                          << "https://x.test/a"
                                          << "png";
    QTest::newRow("jpeg") << "image/jpeg"
                          << "https://x.test/a"
                          << "jpg";
    QTest::newRow("unknown type, URL") << "application/x-no-such-thing"
                                       << "https://x.test/a.webp"
                                       << "webp";
    // The suffix from the URL keeps its capitals, and the dot in the folder name "dir.d" plays no
    // part.
    QTest::newRow("no type, URL") << ""
                                  << "https://x.test/dir.d/a.JPEG"
                                  << "JPEG";
    QTest::newRow("neither") << ""
                             << "https://x.test/a"
                             << "jpg";
    QTest::newRow("folder with a dot") << ""
                                       << "https://x.test/dir.png/a"
                                       << "jpg";
    // Eleven letters are more than an extension may have, so the suffix is dropped as a whole and
    // not shortened.
    QTest::newRow("too long") << ""
                              << "https://x.test/a.abcdefghijk"
                              << "jpg";
    // Decoded, the suffix is "p g", and the space rules it out.
    QTest::newRow("not letters and digits") << ""
                                            << "https://x.test/a.p%20g"
                                            << "jpg";
    QTest::newRow("trailing dot") << ""
                                  << "https://x.test/a."
                                  << "jpg";
}

void TestPresentation::pictureExtension()
{
    QFETCH(QString, mime);
    QFETCH(QString, url);
    QFETCH(QString, extension);
    QCOMPARE(::pictureExtension(mime, QUrl(url)), extension);
}

// Plain http is accepted only for this computer; elsewhere a picture has to come over https, and a
// host is required.
void TestPresentation::pictureSources_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("fetched");
    QTest::newRow("https") << "https://cdn.example/p.png" << true;
    QTest::newRow("http on this computer") << "http://127.0.0.1:8080/media/1" << true;
    QTest::newRow("http on localhost") << "http://localhost/media/1" << true;
    QTest::newRow("http elsewhere") << "http://cdn.example/p.png" << false;
    QTest::newRow("a file") << "file:///etc/passwd" << false;
    QTest::newRow("ftp") << "ftp://cdn.example/p.png" << false;
    QTest::newRow("no host") << "https:///p.png" << false;
}

void TestPresentation::pictureSources()
{
    QFETCH(QString, url);
    QFETCH(bool, fetched);
    // The rule is checked twice, first through the predicate alone and then through the download,
    // which must apply it by itself.
    QCOMPARE(isPictureSource(QUrl(url)), fetched);

    QTemporaryDir dir;
    auto transport = std::make_shared<RouteTransport>();
    // The route names no host, so it would also answer the refused http and ftp addresses that end
    // in p.png. Their refusal therefore cannot come from a missing route.
    transport->on(QStringLiteral("GET p.png"), {200, pngBytes(), "image/png"});
    transport->on(QStringLiteral("GET media/1"), {200, pngBytes(), "image/png"});
    bool refused = false;
    try {
        run(::downloadPicture(fixtures::save(QStringLiteral("s1")), QUrl(url), dir.path(), transport));
    } catch (const PictureError &) {
        refused = true;
    }
    QCOMPARE(refused, !fetched);
    // A refused address must be turned down before any request goes out, not after the answer has
    // arrived.
    QCOMPARE(transport->sent.size(), fetched ? 1 : 0);
}

void TestPresentation::downloadPicture_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("mime");
    QTest::addColumn<QString>("file"); // empty: refused, nothing written
    QTest::newRow("named after the title")
        << " Blue: a/b " << 200 << pngBytes() << QByteArray("image/png") << "Blue- a-b.png";
    // The service names no type here, so the extension comes from the address p.jpeg and stays
    // "jpeg".
    QTest::newRow("no type, URL's extension") << "Blue" << 200 << pngBytes() << QByteArray() << "Blue.jpeg";
    QTest::newRow("blank title") << "  " << 200 << pngBytes() << QByteArray("image/png") << "Screenshot.png";
    QTest::newRow("not found") << "Blue" << 404 << QByteArray("{}") << QByteArray("application/json") << "";
    // The body is a valid picture, so only the status can be the reason for the refusal.
    QTest::newRow("server error") << "Blue" << 503 << pngBytes() << QByteArray("image/png") << "";
    // Status and type both claim a picture, so the bytes themselves have to be examined.
    QTest::newRow("not a picture") << "Blue" << 200 << QByteArray("<html>") << QByteArray("image/png") << "";
}

void TestPresentation::downloadPicture()
{
    QFETCH(QString, title);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, mime);
    QFETCH(QString, file);
    QTemporaryDir dir;
    // None of these nested folders exists yet; a successful download has to create them.
    const QString folder = dir.filePath(QStringLiteral("cache/Lurra/Pictures"));
    auto transport = std::make_shared<RouteTransport>();
    transport->on(QStringLiteral("GET media/p.jpeg"), {status, body, mime});
    Save s = fixtures::save(QStringLiteral("s1"));
    s.title = title;

    // Stays empty when the download throws PictureError. Any other exception is not caught here
    // and fails the test.
    std::optional<QUrl> written;
    try {
        written
            = run(::downloadPicture(s, QUrl(QStringLiteral("https://cdn.lurra.test/media/p.jpeg")), folder, transport));
    } catch (const PictureError &) { }
    if (file.isEmpty()) {
        QVERIFY(!written);
        // Hidden files are listed too, so a temporary file with a leading dot would be noticed. A
        // folder that was never created also gives an empty list.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        return;
    }
    QCOMPARE(*written, QUrl::fromLocalFile(folder + u'/' + file));
    QFile saved(written->toLocalFile());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The bytes are stored as received and not encoded again.
    QCOMPARE(saved.readAll(), body);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{file});
}

void TestPresentation::downloadReplacesAndStaysPrivate()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Pictures"));
    QDir().mkpath(folder);
    // Qt keeps permissions in hexadecimal digits for owner, user, group and others, so 0x7755
    // matches the Unix mode 0755. The folder starts out readable by others, and the download has
    // to narrow an existing folder too.
    QFile::setPermissions(folder, QFileDevice::Permissions(0x7755));
    // Occupies the name that the title "Chair" and the type image/png lead to, so the download
    // meets an older file there.
    Storage::writeAtomically(folder + QStringLiteral("/Chair.png"), "old");
    auto transport = std::make_shared<RouteTransport>();
    transport->on(QStringLiteral("GET p.png"), {200, pngBytes(), "image/png"});
    Save s = fixtures::save(QStringLiteral("s1"));
    s.title = QStringLiteral("Chair");

    const QUrl url = run(::downloadPicture(s, QUrl(QStringLiteral("https://cdn.lurra.test/p.png")), folder, transport));
    QCOMPARE(Storage::permissions(folder), 0700);
    // The picture itself must be readable and writable by its owner alone, whatever the folder
    // allowed before.
    QCOMPARE(Storage::permissions(url.toLocalFile()), 0600);
    QFile saved(url.toLocalFile());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), pngBytes());

    // The default folder is the person's own cache, never a shared one.
    qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toUtf8());
    // The variable stays set for the rest of the process. This is the last slot to run, so no
    // later test sees the changed cache location.
    QCOMPARE(pictureFolder(), dir.filePath(QStringLiteral("cache/Lurra/Pictures")));
}

// With Qt GUI in use this creates a GUI application object, which the clipboard in copyLink needs;
// the guiless variant would not provide it.
QTEST_MAIN(TestPresentation)
#include "tst_app_core_presentation.moc"
