// How shared items become one link or picture: the three passes over the
// providers (web links and picture files, then pictures, then links written
// in text), which providers are loaded and in what order, the title rule,
// and how the command line becomes items.
#include "ImageBytes.h"
#include "RunTask.h"

#include "extensions/share/ShareCommandLine.h"
#include "extensions/share/ShareViewController.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

using namespace Qt::StringLiterals;
using Type = ShareProvider::Type;

namespace {

// Every load of a fake provider, by name, in order.
QStringList loads;

class Fake final : public ShareProvider
{
public:
    QString name;
    Type type = Type::Url;
    std::optional<QString> text;
    std::optional<QByteArray> bytes;
    bool throws = false;

    bool conforms(Type t) const override { return t == type; }
    QCoro::Task<std::optional<QString>> loadObject(Type) const override
    {
        loads.append(name);
        if (throws)
            throw std::runtime_error("provider failed");
        co_return std::optional<QString>(text); // a copy: a member named in co_return is moved out
    }
    QCoro::Task<std::optional<QByteArray>> loadImageData() const override
    {
        loads.append(name);
        if (throws)
            throw std::runtime_error("provider failed");
        co_return std::optional<QByteArray>(bytes);
    }
};

ShareProviderPtr url(const QString &name, const QString &written)
{
    auto p = std::make_shared<Fake>();
    p->name = name;
    p->text = written;
    return p;
}
ShareProviderPtr picture(const QString &name, const QByteArray &bytes)
{
    auto p = std::make_shared<Fake>();
    p->name = name;
    p->type = Type::Image;
    p->bytes = bytes;
    return p;
}
ShareProviderPtr text(const QString &name, const QString &value)
{
    auto p = std::make_shared<Fake>();
    p->name = name;
    p->type = Type::PlainText;
    p->text = value;
    return p;
}
ShareProviderPtr failing(const QString &name, Type type)
{
    auto p = std::make_shared<Fake>();
    p->name = name;
    p->type = type;
    p->throws = true;
    return p;
}
ShareProviderPtr empty(const QString &name, Type type)
{
    auto p = std::make_shared<Fake>();
    p->name = name;
    p->type = type;
    return p;
}

ShareItem item(QList<ShareProviderPtr> attachments, std::optional<QString> title = std::nullopt,
               std::optional<QString> content = std::nullopt)
{
    return ShareItem{std::move(title), std::move(content), std::move(attachments)};
}

QByteArray pngBytes()
{
    return imagebytes::png(QSize(8, 6), Qt::darkCyan);
}

} // namespace

Q_DECLARE_METATYPE(QList<ShareItem>)
Q_DECLARE_METATYPE(std::optional<Shared>)

class TestShareResolve : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_png, m_text, m_missing, m_fakePng;

    QString fileUrl(const QString &path) const { return QUrl::fromLocalFile(path).toString(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_png = m_dir.filePath(u"lamp.png"_s);
        m_text = m_dir.filePath(u"notes.txt"_s);
        m_missing = m_dir.filePath(u"gone.png"_s);
        QFile png(m_png);
        QVERIFY(png.open(QIODevice::WriteOnly) && png.write(pngBytes()) > 0);
        QFile txt(m_text);
        QVERIFY(txt.open(QIODevice::WriteOnly) && txt.write("https://example.com/in-a-file") > 0);
    }

    void resolve_data()
    {
        QTest::addColumn<QList<ShareItem>>("items");
        QTest::addColumn<std::optional<Shared>>("expected");
        QTest::addColumn<QStringList>("loaded");

        const QByteArray bytes = pngBytes();
        const auto link = [](const QString &u, std::optional<QString> t = std::nullopt) {
            return std::optional(Shared::link(QUrl(u), std::move(t)));
        };
        const auto image = [](const QByteArray &b) { return std::optional(Shared::image(b)); };
        const std::optional<Shared> none;

        QTest::newRow("a web page with its title, untrimmed")
            << QList{item({url(u"u"_s, u"https://shop.example/lamp"_s)}, u" The lamp  "_s)}
            << link(u"https://shop.example/lamp"_s, u" The lamp  "_s) << QStringList{u"u"_s};
        QTest::newRow("a blank title does not fall back to the content text")
            << QList{item({url(u"u"_s, u"http://a.example/"_s)}, u"   \n"_s, u"words"_s), item({}, u"Second"_s)}
            << link(u"http://a.example/"_s, u"Second"_s) << QStringList{u"u"_s};
        QTest::newRow("no title: the content text")
            << QList{item({url(u"u"_s, u"https://a.example/"_s)}, std::nullopt, u"From the notes"_s)}
            << link(u"https://a.example/"_s, u"From the notes"_s) << QStringList{u"u"_s};
        QTest::newRow("a web link wins over a picture before it")
            << QList{item({picture(u"p"_s, bytes), url(u"u"_s, u"https://a.example/x"_s)})}
            << link(u"https://a.example/x"_s) << QStringList{u"u"_s};
        QTest::newRow("a web link wins over a picture after it")
            << QList{item({url(u"u"_s, u"https://a.example/x"_s)}), item({picture(u"p"_s, bytes)})}
            << link(u"https://a.example/x"_s) << QStringList{u"u"_s};
        QTest::newRow("a mail link, then a picture")
            << QList{item({url(u"m"_s, u"mailto:ada@example.org"_s), picture(u"p"_s, bytes)})} << image(bytes)
            << QStringList{u"m"_s, u"p"_s};
        QTest::newRow("the scheme as written: HTTPS is no web link")
            << QList{item({url(u"u"_s, u"HTTPS://a.example/"_s)})} << none << QStringList{u"u"_s};
        QTest::newRow("a picture file gives its bytes")
            << QList{item({url(u"f"_s, fileUrl(m_png))})} << image(bytes) << QStringList{u"f"_s};
        QTest::newRow("a text file is passed over")
            << QList{item({url(u"f"_s, fileUrl(m_text))})} << none << QStringList{u"f"_s};
        QTest::newRow("a missing picture file is passed over")
            << QList{item({url(u"f"_s, fileUrl(m_missing)), picture(u"p"_s, bytes)})} << image(bytes)
            << QStringList{u"f"_s, u"p"_s};
        QTest::newRow("picture bytes stop the search, readable or not")
            << QList{item({picture(u"p"_s, "not a picture"), picture(u"q"_s, bytes)})} << image("not a picture")
            << QStringList{u"p"_s};
        QTest::newRow("a picture wins over a link in text")
            << QList{item({text(u"t"_s, u"https://a.example/"_s), picture(u"p"_s, bytes)})} << image(bytes)
            << QStringList{u"p"_s};
        QTest::newRow("the web link in a sentence")
            << QList{item({text(u"t"_s, u"Look at https://a.example/chair, nice"_s)}, u"Chair"_s)}
            << link(u"https://a.example/chair"_s, u"Chair"_s) << QStringList{u"t"_s};
        QTest::newRow("text without a web link")
            << QList{item({text(u"t"_s, u"just words, ftp://a.example/"_s)})} << none << QStringList{u"t"_s};
        QTest::newRow("failing and empty providers are passed over")
            << QList{item({failing(u"u1"_s, Type::Url), empty(u"u2"_s, Type::Url), failing(u"p1"_s, Type::Image),
                           empty(u"p2"_s, Type::Image), failing(u"t1"_s, Type::PlainText),
                           text(u"t2"_s, u"https://a.example/late"_s)})}
            << link(u"https://a.example/late"_s) << QStringList{u"u1"_s, u"u2"_s, u"p1"_s, u"p2"_s, u"t1"_s, u"t2"_s};
        QTest::newRow("no items") << QList<ShareItem>{} << none << QStringList{};
        QTest::newRow("items without attachments")
            << QList{item({}, u"A title"_s), item({}, std::nullopt, u"https://a.example/"_s)} << none << QStringList{};
    }

    void resolve()
    {
        QFETCH(QList<ShareItem>, items);
        QFETCH(std::optional<Shared>, expected);
        QFETCH(QStringList, loaded);
        loads.clear();
        const std::optional<Shared> got = run(ShareViewController::resolve(items));
        QCOMPARE(got.has_value(), expected.has_value());
        if (got) {
            QCOMPARE(int(got->kind), int(expected->kind));
            QCOMPARE(got->url, expected->url);
            QCOMPARE(got->title, expected->title);
            QCOMPARE(got->bytes, expected->bytes);
        }
        QCOMPARE(loads, loaded);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("withInput");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QVariant>("title");
        QTest::addColumn<QVariant>("content");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<int>("attachments");

        QTest::newRow("nothing") << QStringList{} << false << true << QVariant() << QVariant() << QStringList{} << 0;
        QTest::newRow("a link with its title")
            << QStringList{u"--title"_s, u"The lamp"_s, u"https://shop.example/lamp"_s} << false << true
            << QVariant(u"The lamp"_s) << QVariant() << QStringList{u"https://shop.example/lamp"_s} << 1;
        QTest::newRow("files by name and by URL, and text")
            << QStringList{u"--text=see this"_s, u"pics/a b.png"_s, u"/tmp/c.png"_s, u"file:///tmp/d.png"_s, u""_s}
            << false << true << QVariant() << QVariant(u"see this"_s)
            << QStringList{u"file:///work/here/pics/a%20b.png"_s, u"file:///tmp/c.png"_s, u"file:///tmp/d.png"_s} << 4;
        QTest::newRow("picture bytes on standard input")
            << QStringList{} << true << true << QVariant() << QVariant() << QStringList{} << 1;
        QTest::newRow("an unknown option") << QStringList{u"--bogus"_s, u"https://a.example/"_s} << false << false
                                           << QVariant() << QVariant() << QStringList{} << 0;
        QTest::newRow("an option without its value")
            << QStringList{u"--title"_s} << false << false << QVariant() << QVariant() << QStringList{} << 0;
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withInput);
        QFETCH(bool, readable);
        QFETCH(QVariant, title);
        QFETCH(QVariant, content);
        QFETCH(QStringList, urls);
        QFETCH(int, attachments);
        const ShareProviderPtr input = withInput ? picture(u"stdin"_s, "bytes") : nullptr;
        const ShareCommandLine line = ShareCommandLine::parse(arguments, u"/work/here"_s, input);
        QVERIFY(!line.help);
        if (!readable) {
            // Nothing of a command line that cannot be read is used.
            QVERIFY(!line.problem.isEmpty());
            QVERIFY(!line.items);
            return;
        }
        QVERIFY2(line.problem.isEmpty(), qPrintable(line.problem));
        QVERIFY(line.items);
        QCOMPARE(line.items->size(), 1);
        const ShareItem &only = line.items->first();
        QCOMPARE(only.title ? QVariant(*only.title) : QVariant(), title);
        QCOMPARE(only.contentText ? QVariant(*only.contentText) : QVariant(), content);
        QCOMPARE(only.attachments.size(), attachments);
        QStringList written;
        for (const ShareProviderPtr &p : only.attachments) {
            if (const auto *u = dynamic_cast<const UrlProvider *>(p.get()))
                written.append(u->written());
        }
        QCOMPARE(written, urls);
        if (withInput)
            QCOMPARE(only.attachments.last(), input);
        if (content.isValid())
            QVERIFY(only.attachments.last()->conforms(Type::PlainText));
    }

    void help()
    {
        QVERIFY(ShareCommandLine::parse({u"--help"_s}, u"/"_s, nullptr).help);
        QVERIFY(ShareCommandLine::usage().startsWith(u"usage: lurra-share"_s));
    }
};

QTEST_GUILESS_MAIN(TestShareResolve)
#include "tst_share_resolve.moc"
