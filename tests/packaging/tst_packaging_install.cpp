// `cmake --install` into a throw-away prefix: each program built comes with
// its files and nothing else is installed; every desktop entry passes
// desktop-file-validate; the MIME package, the autostart template and the
// icon are what the desktop's tools accept.

#include "TestPaths.h"

#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

namespace {

// Installs the build once into a temporary prefix, then compares the result with the table in
// programs(): the listed files must be there and no others. The remaining tests read the packaging
// sources directly, so they hold whichever programs this build contains. They hand entries and the
// MIME package to the desktop's own tools, parse entry keys with entryKeys(), and render the icon
// to compare single pixels. validate() is shared by both halves and reports a pass as an empty
// string.
const QString source = QStringLiteral(LURRA_SOURCE_DIR "/packaging/");

struct Program
{
    QString name;
    // When false, installed() skips the program and nothingElseInstalled() leaves its files out of
    // the expected set, so finding them is a failure.
    bool built;
    QStringList files; // relative to the prefix
};

// Listed by two programs; the set in nothingElseInstalled() counts it once.
const QString icon = QStringLiteral("share/icons/hicolor/scalable/apps/lurra.svg");

QList<Program> programs()
{
    return {
        {QStringLiteral("lurra"),
         LURRA_BUILDS_LURRA,
         {QStringLiteral("bin/lurra"), QStringLiteral("share/applications/lurra.desktop"),
          QStringLiteral("share/mime/packages/lurra-webloc.xml"), icon}},
        {QStringLiteral("lurra-share"),
         LURRA_BUILDS_LURRA_SHARE,
         {QStringLiteral("bin/lurra-share"), QStringLiteral("share/applications/lurra-share.desktop"), icon}},
        {QStringLiteral("lurra-safari"),
         LURRA_BUILDS_LURRA_SAFARI,
         {QStringLiteral("bin/lurra-safari"), QStringLiteral(LURRA_SAFARI_API_MODULE)}},
    };
}

// desktop-file-validate's verdict: empty when the entry passes.
QString validate(const QString &path)
{
    QProcess tool;
    // Both output channels are merged, so a complaint is found whichever one it was written to.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral("desktop-file-validate"), {path});
    // Also reached when the tool is not installed; the text is not empty, so the caller fails
    // rather than passes.
    if (!tool.waitForFinished(30000))
        return QStringLiteral("desktop-file-validate did not run");
    const QString out = QString::fromUtf8(tool.readAll()).trimmed();
    // A refusal without output still needs some text, because empty means passed.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return out.isEmpty() ? QStringLiteral("refused") : out;
    // Hints are advice; warnings and errors are not.
    return out.contains(QLatin1String("warning:")) || out.contains(QLatin1String("error:")) ? out : QString();
}

// The keys of a desktop entry's main group.
QHash<QString, QString> entryKeys(const QString &path)
{
    // A file that can't be opened yields no keys, so the callers' comparisons fail on empty
    // values.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QHash<QString, QString> keys;
    bool inEntry = false;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Each group header switches collecting on or off, so an Exec under another group, such as
        // a desktop action, can't replace the main one.
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#')))
            keys.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return keys;
}

QStringList list(const QString &value)
{
    // Desktop entry lists usually end in a semicolon; "a;b;" gives two items, not a third empty
    // one.
    return value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Both the application and the share target must declare these types; whatEachEntryOpens() adds
// each one's own to them.
const QStringList pictures{QStringLiteral("image/png"),  QStringLiteral("image/jpeg"), QStringLiteral("image/gif"),
                           QStringLiteral("image/webp"), QStringLiteral("image/heic"), QStringLiteral("image/heif")};

} // namespace

class InstallTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_prefix;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(LURRA_CMAKE_COMMAND),
                      {QStringLiteral("--install"), testpaths::build(), QStringLiteral("--prefix"), m_prefix.path()});
        QVERIFY(install.waitForFinished(120000));
        // The exit status is checked as well, since the exit code means nothing after a crash; the
        // merged output becomes the failure message.
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
                 install.readAll().constData());
    }

    void installed_data()
    {
        QTest::addColumn<bool>("built");
        QTest::addColumn<QStringList>("files");
        for (const Program &p : programs())
            QTest::newRow(qPrintable(p.name)) << p.built << p.files;
    }

    void installed()
    {
        QFETCH(bool, built);
        QFETCH(QStringList, files);
        if (!built)
            QSKIP("not part of this build yet");
        for (const QString &file : files) {
            const QFileInfo info(m_prefix.filePath(file));
            QVERIFY2(info.isFile(), qPrintable(file));
            if (file.startsWith(QLatin1String("bin/")))
                QVERIFY2(info.isExecutable(), qPrintable(file));
            if (file.endsWith(QLatin1String(".desktop"))) {
                const QString verdict = validate(info.filePath());
                QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
                // The program the entry starts is the one installed beside it.
                const QString exec
                    = entryKeys(info.filePath()).value(QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0);
                // The first word of Exec is the program: "lurra-share %U" gives "lurra-share",
                // looked up as bin/lurra-share under the prefix.
                QVERIFY2(QFileInfo(m_prefix.filePath(QStringLiteral("bin/") + exec)).isExecutable(), qPrintable(exec));
            }
        }
    }

    void nothingElseInstalled()
    {
        // Sets drop duplicates and sort, so neither the table's order nor the directory walk's
        // affects the comparison.
        std::set<QString> expected;
        for (const Program &p : programs())
            if (p.built)
                expected.insert(p.files.cbegin(), p.files.cend());
        std::set<QString> found;
        // Hidden and system entries are included so that a stray dotfile or dangling link counts
        // too; directories alone do not.
        QDirIterator it(m_prefix.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            found.insert(QDir(m_prefix.path()).relativeFilePath(it.next()));
        // Paths are made relative to the prefix above, the form the table uses; as lists, a
        // mismatch is reported by its first differing entry.
        QCOMPARE(QStringList(found.cbegin(), found.cend()), QStringList(expected.cbegin(), expected.cend()));
    }

    // Checked from the source folder too, so an entry whose program is not
    // built yet is still held to the rules.
    void entries_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("application") << QStringLiteral("lurra.desktop");
        QTest::newRow("share target") << QStringLiteral("lurra-share.desktop");
        QTest::newRow("autostart") << QStringLiteral("lurra-autostart.desktop.in");
    }

    void entries()
    {
        QFETCH(QString, file);
        QFile in(source + file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        // The autostart template as the application fills it in.
        bytes.replace("@LURRA_EXEC@", "\"/opt/Lurra Beta/bin/lurra\"");
        QTemporaryDir dir;
        // The validator expects a .desktop extension: "lurra-autostart.desktop.in" is written as
        // "lurra-autostart.desktop".
        const QString path = dir.filePath(QString(file).remove(QLatin1String(".in")));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        // Closing flushes the bytes to disk before the separate validator process reads them.
        out.close();
        const QString verdict = validate(path);
        QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
    }

    void whatEachEntryOpens()
    {
        const auto app = entryKeys(source + QStringLiteral("lurra.desktop"));
        QCOMPARE(app.value(QStringLiteral("Exec")), QStringLiteral("lurra %U"));
        const QStringList appTypes = list(app.value(QStringLiteral("MimeType")));
        // Only the presence of each type is required; further types in the entry do not fail the
        // test.
        for (const QString &type :
             pictures + QStringList{QStringLiteral("x-scheme-handler/lurra"), QStringLiteral("application/x-webloc")})
            QVERIFY2(appTypes.contains(type), qPrintable(type));

        const auto share = entryKeys(source + QStringLiteral("lurra-share.desktop"));
        QCOMPARE(share.value(QStringLiteral("Exec")), QStringLiteral("lurra-share %U"));
        QCOMPARE(share.value(QStringLiteral("NoDisplay")), QStringLiteral("true"));
        const QStringList shareTypes = list(share.value(QStringLiteral("MimeType")));
        for (const QString &type :
             pictures + QStringList{QStringLiteral("text/uri-list"), QStringLiteral("text/x-uri")})
            QVERIFY2(shareTypes.contains(type), qPrintable(type));
        // An "Open With" target, never a handler of the web's own links.
        for (const QString &type : shareTypes)
            QVERIFY2(!type.startsWith(QLatin1String("x-scheme-handler/")), qPrintable(type));

        const auto autostart = entryKeys(source + QStringLiteral("lurra-autostart.desktop.in"));
        // Read unfilled from the source, so the placeholder itself is compared; entries() covers
        // the filled form.
        QCOMPARE(autostart.value(QStringLiteral("Exec")), QStringLiteral("@LURRA_EXEC@ --login-item"));
        QCOMPARE(autostart.value(QStringLiteral("X-GNOME-Autostart-enabled")), QStringLiteral("true"));
    }

    void weblocType()
    {
        QTemporaryDir mime;
        // update-mime-database reads its sources from a "packages" folder below the directory it
        // is given and writes the results, globs2 among them, beside that folder.
        QVERIFY(QDir(mime.path()).mkpath(QStringLiteral("packages")));
        QVERIFY(QFile::copy(source + QStringLiteral("lurra-webloc.xml"),
                            mime.filePath(QStringLiteral("packages/lurra-webloc.xml"))));
        QProcess update;
        update.setProcessChannelMode(QProcess::MergedChannels);
        update.start(QStringLiteral("update-mime-database"), {mime.path()});
        QVERIFY(update.waitForFinished(60000));
        // "rror" matches both "Error" and "error", so a complaint fails the test even when the
        // tool exits with 0.
        QVERIFY2(update.exitCode() == 0 && !update.readAll().contains("rror"),
                 "update-mime-database refused the package");
        QFile globs(mime.filePath(QStringLiteral("globs2")));
        QVERIFY(globs.open(QIODevice::ReadOnly));
        // Named by its extension exactly as written, as the application reads it.
        QVERIFY(globs.readAll().contains("application/x-webloc:*.webloc:cs"));
    }

    void iconDraws()
    {
        QSvgRenderer svg(source + QStringLiteral("icons/hicolor/scalable/apps/lurra.svg"));
        QVERIFY(svg.isValid());
        QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; without this fill the margin's alpha below would
        // prove nothing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        // Painting must be finished before the image is saved and its pixels are read.
        painter.end();
        // Saved ahead of the comparisons, so the picture is there to look at when one of them
        // fails.
        image.save(testpaths::build(QStringLiteral("tests/packaging/lurra-icon.png")));
        // Colours are compared exactly, so each point must lie inside a flat area, away from
        // smoothed edges; moving a shape in the icon may mean moving its point.
        QCOMPARE(image.pixelColor(128, 40).name(), QStringLiteral("#f0552b")); // the mascot's body
        QCOMPARE(image.pixelColor(2, 2).alpha(), 0); // a margin around it
        QCOMPARE(image.pixelColor(93, 120).name(), QStringLiteral("#1b1917")); // an eye
    }
};

QTEST_MAIN(InstallTest)
#include "tst_packaging_install.moc"
