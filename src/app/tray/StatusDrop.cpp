#include "app/tray/StatusDrop.h"

#include "app/capture/CaptureHelpers.h"

#include <QFile>
#include <QMimeData>
#include <QMimeDatabase>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

using namespace Qt::StringLiterals;

namespace statusdrop {

namespace {

std::optional<QByteArray> nonEmpty(const QMimeData &data, const QString &format)
{
    if (!data.hasFormat(format))
        return std::nullopt;
    QByteArray bytes = data.data(format);
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> readPicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The size comes from the open file, so one swapped after the check is
    // still read no further than the cap.
    if (file.size() > capture::maxPictureBytes)
        return std::nullopt;
    QByteArray bytes = file.read(capture::maxPictureBytes + 1);
    if (bytes.size() > capture::maxPictureBytes || file.error() != QFile::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

Offer Offer::from(const QMimeData &data)
{
    Offer offer;
    const QString uriList = u"text/uri-list"_s;
    if (data.hasFormat(uriList)) {
        const QList<QByteArray> lines = data.data(uriList).split('\n');
        for (const QByteArray &raw : lines) {
            const QByteArray line = raw.trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            offer.firstUri = QString::fromUtf8(line);
            break;
        }
    }
    offer.png = nonEmpty(data, u"image/png"_s);
    offer.tiff = nonEmpty(data, u"image/tiff"_s);
    return offer;
}

bool isPictureFile(const QString &path)
{
    static const QMimeDatabase types;
    const QMimeType type = types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return type.isValid() && !type.isDefault() && type.name().startsWith(u"image/"_s);
}

std::optional<Drop> read(const Offer &offer)
{
    const QUrl url = offer.firstUri ? QUrl(*offer.firstUri) : QUrl();
    if (url.isValid() && !url.scheme().isEmpty()) {
        if (url.isLocalFile()) {
            // A file is a picture or nothing: the drag's other data is not tried.
            const QString path = url.toLocalFile();
            if (!isPictureFile(path))
                return std::nullopt;
            std::optional<QByteArray> bytes = readPicture(path);
            if (!bytes)
                return std::nullopt;
            return Drop::image(std::move(*bytes));
        }
        // The scheme as the drag wrote it (QUrl would lower its case).
        const QString &text = *offer.firstUri;
        if (text.startsWith(u"http:"_s) || text.startsWith(u"https:"_s))
            return Drop::link(url);
    }
    if (offer.png)
        return Drop::image(*offer.png);
    if (offer.tiff)
        return Drop::image(*offer.tiff);
    return std::nullopt;
}

QCoro::Task<std::optional<Drop>> load(Offer offer)
{
    const bool readsFile = offer.firstUri && QUrl(*offer.firstUri).isLocalFile();
    if (!readsFile)
        co_return read(offer);
    QFuture<std::optional<Drop>> reading = QtConcurrent::run([offer] { return read(offer); });
    std::optional<Drop> drop = co_await reading;
    co_return drop;
}

} // namespace statusdrop
