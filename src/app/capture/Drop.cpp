#include "app/capture/Drop.h"

#include "app/capture/CaptureHelpers.h"
#include "app/capture/Logging.h"
#include "platform/PropertyList.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QMimeDatabase>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

using namespace Qt::StringLiterals;

namespace {

const QString uriListType = u"text/uri-list"_s;

// The first entry of a text/uri-list, as written (comments and blank lines
// skipped).
std::optional<QString> firstListedUri(const QMimeData &data)
{
    if (!data.hasFormat(uriListType))
        return std::nullopt;
    const QList<QByteArray> lines = data.data(uriListType).split('\n');
    for (const QByteArray &raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        return QString::fromUtf8(line);
    }
    return std::nullopt;
}

// The picture formats a drag may carry, in the order they are tried.
QStringList pictureFormats(const QMimeData &data)
{
    QStringList out;
    for (const QString &format : data.formats()) {
        if (format.startsWith(u"image/"_s))
            out.append(format);
    }
    return out;
}

// The whole file, when it holds at most `cap` bytes.
std::optional<QByteArray> readWhole(const QString &path, qint64 cap)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The size is taken from the open file, so a file swapped after the check
    // is still read no further than the cap.
    if (file.size() > cap)
        return std::nullopt;
    QByteArray bytes = file.read(cap + 1);
    if (bytes.size() > cap || file.error() != QFile::NoError)
        return std::nullopt;
    return bytes;
}

bool isPictureName(const QString &path)
{
    static const QMimeDatabase types;
    const QMimeType type = types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return type.isValid() && type.name().startsWith(u"image/"_s);
}

} // namespace

DropOffer DropOffer::from(const QMimeData &data)
{
    DropOffer offer;
    const std::optional<QString> first = firstListedUri(data);
    if (first) {
        const QUrl url(*first);
        if (url.isLocalFile()) {
            offer.file = url.toLocalFile();
            return offer;
        }
    }
    for (const QString &format : pictureFormats(data)) {
        QByteArray bytes = data.data(format);
        if (!bytes.isEmpty()) {
            offer.image = std::move(bytes);
            return offer;
        }
    }
    if (data.hasImage()) {
        // A picture handed over as an image object (within this process).
        const QImage image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (QImageWriter(&buffer, "png").write(image)) {
                offer.image = png;
                return offer;
            }
        }
    }
    offer.link = first;
    return offer;
}

bool DropOffer::accepts(const QMimeData &data)
{
    return data.hasFormat(uriListType) || data.hasImage() || !pictureFormats(data).isEmpty();
}

std::optional<Drop> resolveDrop(const DropOffer &offer)
{
    if (offer.file) {
        const QString &path = *offer.file;
        const QFileInfo info(path);
        if (isPictureName(path)) {
            if (info.size() > capture::maxPictureBytes) {
                qCInfo(lcCaptureFlow) << "A dropped picture file is larger than" << capture::maxPictureBytes
                                      << "bytes; it is not used.";
                return std::nullopt;
            }
            if (std::optional<QByteArray> bytes = readWhole(path, capture::maxPictureBytes))
                return Drop::image(std::move(*bytes));
            // A picture that cannot be read: nothing else is tried for it
            // (its name says it is no web-location file either).
        }
        if (info.suffix() == u"webloc"_s && info.fileName().size() > 7) {
            const std::optional<QByteArray> bytes = readWhole(path, maxPropertyListSize);
            if (!bytes)
                return std::nullopt;
            QString error;
            if (std::optional<QUrl> url = readWebloc(*bytes, &error))
                return Drop::link(std::move(*url));
            qCInfo(lcCaptureFlow).noquote() << "A dropped web-location file could not be read:" << error;
        }
        return std::nullopt;
    }
    if (offer.image) {
        if (offer.image->size() > capture::maxPictureBytes)
            return std::nullopt;
        return Drop::image(*offer.image);
    }
    if (offer.link) {
        const QString &text = *offer.link;
        if (!text.startsWith(u"http:"_s) && !text.startsWith(u"https:"_s))
            return std::nullopt;
        const QUrl url(text);
        if (!url.isValid())
            return std::nullopt;
        return Drop::link(url);
    }
    return std::nullopt;
}

namespace {

// Files are read on a worker thread; everything else is already in memory.
QCoro::Task<std::optional<Drop>> resolveLater(DropOffer offer)
{
    if (!offer.file)
        co_return resolveDrop(offer);
    QFuture<std::optional<Drop>> reading = QtConcurrent::run([offer] { return resolveDrop(offer); });
    std::optional<Drop> drop = co_await reading;
    co_return drop;
}

} // namespace

QCoro::Task<std::optional<Drop>> loadDrop(const QMimeData &data)
{
    return resolveLater(DropOffer::from(data));
}
