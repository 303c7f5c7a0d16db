/*
 * Loads a local picture on a worker thread and paints it centred in the item. setSource() clears
 * the old picture, starts decode() and returns; the watcher's finished signal brings the result
 * back to the item's thread, where the image, the status and a repaint follow. m_generation ties
 * each result to the source that asked for it.
 */
#include "app/window/qml/PicturePreview.h"

#include "ui/ImageLoader.h"

#include <QFile>
#include <QFutureWatcher>
#include <QPainter>
#include <QPointer>
#include <QtConcurrent>

PicturePreview::PicturePreview(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

std::optional<QImage> PicturePreview::decode(const QUrl &source)
{
    if (!source.isLocalFile())
        return std::nullopt;
    QFile file(source.toLocalFile());
    if (!file.open(QIODevice::ReadOnly) || file.size() > fileLimit)
        return std::nullopt;
    // Asks for one byte beyond the limit, so a file that has grown since the size check shows up
    // as too long and is refused rather than cut off.
    const QByteArray bytes = file.read(fileLimit + 1);
    if (bytes.size() > fileLimit)
        return std::nullopt;
    return ImageLoader::thumbnail(bytes, maxPixel);
}

void PicturePreview::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_image = QImage();
    // Running decodes are not stopped. If A is generation 1 and B is set before A is done, A's
    // result finds 2 here and is dropped.
    const quint64 generation = ++m_generation;
    Q_EMIT sourceChanged();
    update();
    if (source.isEmpty()) {
        setStatus(Empty);
        return;
    }
    setStatus(Loading);
    auto *watcher = new QFutureWatcher<std::optional<QImage>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        std::optional<QImage> image = watcher->result();
        m_image = image.value_or(QImage());
        setStatus(image ? Ready : Failed);
        update();
    });
    watcher->setFuture(QtConcurrent::run(&PicturePreview::decode, source));
}

void PicturePreview::setStatus(Status status)
{
    // The size changes with the picture even when the status stays.
    m_status = status;
    Q_EMIT statusChanged();
}

void PicturePreview::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    // Shrunk to fit, never enlarged.
    QSizeF shown = m_image.size();
    // A 4000 x 2000 picture in a 1000 x 800 item becomes 1000 x 500 and is drawn 150 down from the
    // top.
    if (shown.width() > width() || shown.height() > height())
        shown = shown.scaled(QSizeF(width(), height()), Qt::KeepAspectRatio);
    const QRectF target((width() - shown.width()) / 2, (height() - shown.height()) / 2, shown.width(), shown.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, m_image);
}

#include "moc_PicturePreview.cpp"
