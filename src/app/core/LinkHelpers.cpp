#include "app/core/LinkHelpers.h"

#include "ui/Graphemes.h"

#include "api/HTTPTransport.h"
#include "api/NetworkTransport.h"
#include "auth/Storage.h"

#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBoundaryFinder>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <sys/stat.h>

namespace {

class DesktopOpener final : public LinkOpener
{
public:
    void open(const QUrl &url) override { QDesktopServices::openUrl(url); }
};

// What names a file here must stay within, in UTF-8 bytes: well under the
// 255 of a file name, which the atomic write's temporary name lengthens.
constexpr qsizetype nameBudget = 200;
constexpr qsizetype titleCharacters = 80;

bool isExtension(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
    return pattern.match(text).hasMatch();
}

// `text` without its last user-perceived character.
QString dropLastCharacter(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    const qsizetype previous = finder.toPreviousBoundary();
    return text.left(std::max<qsizetype>(previous, 0));
}

} // namespace

LinkOpener &LinkOpener::desktop()
{
    static DesktopOpener opener;
    return opener;
}

bool isWebLink(const QUrl &url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool openLink(const Save &save, LinkOpener &opener)
{
    const std::optional<QUrl> url = save.openURL();
    if (!url || !isWebLink(*url))
        return false;
    opener.open(*url);
    return true;
}

bool copyLink(const Save &save)
{
    const std::optional<QString> &text = save.url ? save.url : save.extractedUrl ? save.extractedUrl : save.sourceUrl;
    if (!text || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->clear();
    clipboard->setText(*text);
    return true;
}

bool isPictureSource(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopback(url);
}

QString pictureFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        return {};
    return base + QStringLiteral("/Lurra/Pictures");
}

QString pictureBaseName(const QString &title, const QString &extension)
{
    QString name;
    for (const QChar c : title.trimmed()) {
        if (c.category() == QChar::Other_Control)
            continue;
        if (c == u'/' || c == u':' || c == u'\\')
            name.append(u'-');
        else
            name.append(c);
    }
    // No hidden files, nothing a command could take for an option.
    qsizetype lead = 0;
    while (lead < name.size() && (name[lead] == u'.' || name[lead] == u'-' || name[lead].isSpace()))
        ++lead;
    name = name.mid(lead).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Screenshot");
    name = Graphemes::left(name, titleCharacters);
    const qsizetype suffix = extension.toUtf8().size() + 1;
    while (!name.isEmpty() && name.toUtf8().size() + suffix > nameBudget)
        name = dropLastCharacter(name);
    return name.isEmpty() ? QStringLiteral("Screenshot") : name;
}

QString pictureExtension(const QString &mimeType, const QUrl &url)
{
    const QString type = mimeType.section(u';', 0, 0).trimmed().toLower();
    if (!type.isEmpty()) {
        const QMimeType mime = QMimeDatabase().mimeTypeForName(type);
        if (mime.isValid() && isExtension(mime.preferredSuffix()))
            return mime.preferredSuffix();
    }
    const QString file = url.path().section(u'/', -1);
    const qsizetype dot = file.lastIndexOf(u'.');
    if (dot >= 0 && isExtension(file.mid(dot + 1)))
        return file.mid(dot + 1);
    return QStringLiteral("jpg");
}

QCoro::Task<QUrl> downloadPicture(Save save, QUrl url, QString folder, std::shared_ptr<HTTPTransport> transport)
{
    if (!isPictureSource(url))
        throw PictureError("pictures are fetched only over https");
    if (folder.isEmpty())
        folder = pictureFolder();
    if (folder.isEmpty())
        throw PictureError("no folder for pictures");
    try {
        Storage::makeDirectory(folder, 0700);
    } catch (const std::exception &e) {
        throw PictureError(e.what());
    }
    // Private whatever made it: pictures of the person's library are nobody else's.
    if (::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
        throw PictureError("the pictures folder cannot be made private");

    if (!transport)
        transport = std::make_shared<NetworkTransport>();
    HTTPRequest request;
    request.url = url;
    request.method = HTTPMethod::Get;
    HTTPResponse response;
    try {
        auto sending = transport->send(request);
        response = co_await sending;
    } catch (const std::exception &e) {
        throw PictureError(e.what());
    }
    if (response.status < 200 || response.status > 299)
        throw PictureError("the picture’s server answered " + std::to_string(response.status));

    // Only what decodes as a picture, within Qt's allocation limit, is kept.
    const QByteArray bytes = response.body;
    QFuture<bool> decoding = QtConcurrent::run([bytes] {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        return !reader.read().isNull();
    });
    const bool decodes = co_await decoding;
    if (!decodes)
        throw PictureError("the answer is not a picture");

    const QString extension
        = pictureExtension(QString::fromLatin1(response.header("Content-Type").value_or(QByteArray())), url);
    const QString path = folder + u'/' + pictureBaseName(save.title, extension) + u'.' + extension;
    try {
        Storage::writeAtomically(path, bytes, 0600);
    } catch (const std::exception &e) {
        throw PictureError(e.what());
    }
    co_return QUrl::fromLocalFile(path);
}
