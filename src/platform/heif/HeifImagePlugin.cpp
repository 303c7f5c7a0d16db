#include "HeifImagePlugin.h"

#include <QImage>
#include <QImageReader>
#include <QIODevice>
#include <QVariant>

#include <libheif/heif.h>

#include <memory>

namespace {

// libheif's own refusal of absurd sizes, on top of the allocation limit.
constexpr int maximumSide = 32768;

struct ContextDeleter
{
    void operator()(heif_context *c) const { heif_context_free(c); }
};
struct HandleDeleter
{
    void operator()(const heif_image_handle *h) const { heif_image_handle_release(h); }
};
struct ImageDeleter
{
    void operator()(const heif_image *i) const { heif_image_release(i); }
};
using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<const heif_image_handle, HandleDeleter>;
using Image = std::unique_ptr<const heif_image, ImageDeleter>;

// Opens the primary picture of the bytes; the context must outlive the handle.
Handle primary(const QByteArray &data, Context &context)
{
    context.reset(heif_context_alloc());
    if (!context)
        return {};
    heif_context_set_maximum_image_size_limit(context.get(), maximumSide);
    if (heif_context_read_from_memory_without_copy(context.get(), data.constData(), size_t(data.size()), nullptr).code
        != heif_error_Ok)
        return {};
    heif_image_handle *handle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &handle).code != heif_error_Ok)
        return {};
    return Handle(handle);
}

bool fitsAllocationLimit(QSize size)
{
    const int limitMb = QImageReader::allocationLimit();
    if (limitMb <= 0)
        return true;
    return qint64(size.width()) * size.height() * 4 <= qint64(limitMb) * 1024 * 1024;
}

} // namespace

bool HeifImageHandler::canRead(QIODevice *device)
{
    if (!device)
        return false;
    const QByteArray head = device->peek(64);
    if (head.size() < 12)
        return false;
    const heif_filetype_result kind
        = heif_check_filetype(reinterpret_cast<const uint8_t *>(head.constData()), int(head.size()));
    return kind == heif_filetype_yes_supported;
}

bool HeifImageHandler::canRead() const
{
    if (m_loaded)
        return !m_failed;
    if (canRead(device())) {
        setFormat("heif");
        return true;
    }
    return false;
}

bool HeifImageHandler::load()
{
    if (m_loaded)
        return !m_failed;
    m_loaded = true;
    m_failed = true;
    if (!device() || !canRead(device()))
        return false;
    m_data = device()->readAll();
    Context context;
    Handle handle = primary(m_data, context);
    if (!handle)
        return false;
    m_size = QSize(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()));
    m_hasAlpha = heif_image_handle_has_alpha_channel(handle.get());
    m_failed = m_size.isEmpty();
    return !m_failed;
}

bool HeifImageHandler::read(QImage *out)
{
    if (!load())
        return false;
    if (!fitsAllocationLimit(m_size))
        return false;
    Context context;
    Handle handle = primary(m_data, context);
    if (!handle)
        return false;
    heif_image *decoded = nullptr;
    const heif_chroma chroma = m_hasAlpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
    if (heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB, chroma, nullptr).code != heif_error_Ok)
        return false;
    Image image(decoded);
    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const int w = heif_image_get_width(decoded, heif_channel_interleaved);
    const int h = heif_image_get_height(decoded, heif_channel_interleaved);
    if (!pixels || w <= 0 || h <= 0)
        return false;

    const QImage::Format format = m_hasAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    QImage result;
    if (!QImageIOHandler::allocateImage(QSize(w, h), format, &result))
        return false;
    const qsizetype rowBytes = qsizetype(w) * (m_hasAlpha ? 4 : 3);
    for (int y = 0; y < h; ++y)
        memcpy(result.scanLine(y), pixels + qsizetype(y) * stride, size_t(rowBytes));
    image.reset();

    if (m_scaledSize.isValid() && !m_scaledSize.isEmpty() && m_scaledSize != result.size()) {
        QSize target = m_scaledSize;
        // A size asked for the picture as it was reported keeps its aspect.
        if ((w > h) != (m_size.width() > m_size.height()))
            target.transpose();
        result = result.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    *out = std::move(result);
    return true;
}

bool HeifImageHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == ScaledSize || option == ImageFormat;
}

QVariant HeifImageHandler::option(ImageOption option) const
{
    auto *self = const_cast<HeifImageHandler *>(this);
    switch (option) {
    case Size: return self->load() ? QVariant(m_size) : QVariant();
    case ScaledSize: return m_scaledSize;
    case ImageFormat:
        if (!self->load())
            return QVariant();
        return int(m_hasAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    default: return QVariant();
    }
}

void HeifImageHandler::setOption(ImageOption option, const QVariant &value)
{
    if (option == ScaledSize)
        m_scaledSize = value.toSize();
}

QImageIOPlugin::Capabilities HeifImagePlugin::capabilities(QIODevice *device, const QByteArray &format) const
{
    const QByteArray f = format.toLower();
    if (f == "heic" || f == "heif")
        return CanRead;
    if (!format.isEmpty())
        return {};
    if (device && device->isReadable() && HeifImageHandler::canRead(device))
        return CanRead;
    return {};
}

QImageIOHandler *HeifImagePlugin::create(QIODevice *device, const QByteArray &format) const
{
    auto *handler = new HeifImageHandler;
    handler->setDevice(device);
    handler->setFormat(format.isEmpty() ? QByteArrayLiteral("heif") : format);
    return handler;
}
