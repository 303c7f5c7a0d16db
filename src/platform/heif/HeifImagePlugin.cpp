/*
 * Gives QImageReader HEIF support through libheif functions that are looked up at run time. The
 * plugin recognises the format and creates a handler; the handler's load() reads the device once,
 * keeps the bytes and records size and alpha. Both option() and read() start from load(), so a
 * size query does not decode pixels. read() opens the kept bytes again, decodes at full size,
 * copies the rows into a QImage and scales that if asked.
 */
#include "HeifImagePlugin.h"

#include <QImage>
#include <QImageReader>
#include <QIODevice>
#include <QLibrary>
#include <QLoggingCategory>
#include <QVariant>

#include <libheif/heif.h>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcHeif, "lurra.platform.heif", QtWarningMsg)

// libheif and its codecs are opened when the first HEIF picture comes, not
// when the program starts: the functions used here, looked up then.
struct Heif
{
    // Each pointer takes its type from the libheif header's declaration, so calls through it are
    // checked by the compiler like direct ones.
    decltype(&heif_check_filetype) checkFiletype = nullptr;
    decltype(&heif_context_alloc) contextAlloc = nullptr;
    decltype(&heif_context_free) contextFree = nullptr;
    decltype(&heif_context_set_maximum_image_size_limit) setMaximumImageSizeLimit = nullptr;
    decltype(&heif_context_read_from_memory_without_copy) readFromMemoryWithoutCopy = nullptr;
    decltype(&heif_context_get_primary_image_handle) primaryImageHandle = nullptr;
    decltype(&heif_image_handle_release) handleRelease = nullptr;
    decltype(&heif_image_handle_get_width) handleWidth = nullptr;
    decltype(&heif_image_handle_get_height) handleHeight = nullptr;
    decltype(&heif_image_handle_has_alpha_channel) handleHasAlpha = nullptr;
    decltype(&heif_decode_image) decodeImage = nullptr;
    decltype(&heif_image_release) imageRelease = nullptr;
    decltype(&heif_image_get_plane_readonly) planeReadonly = nullptr;
    decltype(&heif_image_get_width) imageWidth = nullptr;
    decltype(&heif_image_get_height) imageHeight = nullptr;
};

template<typename F> bool resolve(QLibrary &library, const char *name, F &function)
{
    function = reinterpret_cast<F>(library.resolve(name));
    return function != nullptr;
}

// The library of the major version the plugin was built against, opened once
// (null when it cannot be opened: then no HEIF picture is read).
const Heif *heif()
{
    // A static local is initialised once, even when several threads arrive together. A failure is
    // kept as well: later calls get null without another attempt or warning.
    static const std::unique_ptr<Heif> loaded = []() -> std::unique_ptr<Heif> {
        // The top byte of the numeric version is the major version: 0x01020300 shifted right by 24
        // gives 1.
        QLibrary library(QStringLiteral("heif"), LIBHEIF_NUMERIC_VERSION >> 24);
        auto h = std::make_unique<Heif>();
        // The chain stops at the first function that is missing, and one missing function rejects
        // the whole table. Callers with a non-null table may therefore use its pointers without
        // checking them.
        const bool complete = library.load() && resolve(library, "heif_check_filetype", h->checkFiletype)
            && resolve(library, "heif_context_alloc", h->contextAlloc)
            && resolve(library, "heif_context_free", h->contextFree)
            && resolve(library, "heif_context_set_maximum_image_size_limit", h->setMaximumImageSizeLimit)
            && resolve(library, "heif_context_read_from_memory_without_copy", h->readFromMemoryWithoutCopy)
            && resolve(library, "heif_context_get_primary_image_handle", h->primaryImageHandle)
            && resolve(library, "heif_image_handle_release", h->handleRelease)
            && resolve(library, "heif_image_handle_get_width", h->handleWidth)
            && resolve(library, "heif_image_handle_get_height", h->handleHeight)
            && resolve(library, "heif_image_handle_has_alpha_channel", h->handleHasAlpha)
            && resolve(library, "heif_decode_image", h->decodeImage)
            && resolve(library, "heif_image_release", h->imageRelease)
            && resolve(library, "heif_image_get_plane_readonly", h->planeReadonly)
            && resolve(library, "heif_image_get_width", h->imageWidth)
            && resolve(library, "heif_image_get_height", h->imageHeight);
        if (!complete) {
            qCWarning(lcHeif, "HEIF pictures cannot be read: %s", qPrintable(library.errorString()));
            return nullptr;
        }
        // Kept open for the rest of the process.
        return h;
    }();
    return loaded.get();
}

// libheif's own refusal of absurd sizes, on top of the allocation limit.
constexpr int maximumSide = 32768;

// The three deleters use heif() without a null check: unique_ptr does not call them for null, and
// a non-null object can only have come from a loaded library.
struct ContextDeleter
{
    void operator()(heif_context *c) const { heif()->contextFree(c); }
};
struct HandleDeleter
{
    void operator()(const heif_image_handle *h) const { heif()->handleRelease(h); }
};
struct ImageDeleter
{
    void operator()(const heif_image *i) const { heif()->imageRelease(i); }
};
using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<const heif_image_handle, HandleDeleter>;
using Image = std::unique_ptr<const heif_image, ImageDeleter>;

// Opens the primary picture of the bytes; the context must outlive the handle.
Handle primary(const QByteArray &data, Context &context)
{
    const Heif *h = heif();
    if (!h)
        return {};
    context.reset(h->contextAlloc());
    if (!context)
        return {};
    // Set before the bytes are read, so that the limit already holds while the file is parsed.
    h->setMaximumImageSizeLimit(context.get(), maximumSide);
    // The context refers to the caller's bytes instead of copying them, so they must stay alive
    // and unchanged for as long as it is used. Both callers pass m_data, which outlives their
    // local context.
    if (h->readFromMemoryWithoutCopy(context.get(), data.constData(), size_t(data.size()), nullptr).code
        != heif_error_Ok)
        return {};
    heif_image_handle *handle = nullptr;
    if (h->primaryImageHandle(context.get(), &handle).code != heif_error_Ok)
        return {};
    return Handle(handle);
}

// Counts four bytes a pixel, even for pictures that decode to three. With a limit of 256 MB,
// 268435456 bytes, 8000 x 6000 needs 192000000 and passes, while 10000 x 8000 needs 320000000 and
// is refused. The first factor is widened to 64 bits so the product cannot overflow an int, and a
// limit of 0 means no limit.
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
    // Peeking leaves the read position alone, so load() or another format's handler still gets the
    // bytes from the start.
    const QByteArray head = device->peek(64);
    if (head.size() < 12)
        return false;
    // Every HEIF file starts with its file-type box: bytes that do not are
    // turned away without opening the library.
    if (head.mid(4, 4) != "ftyp")
        return false;
    const Heif *h = heif();
    if (!h)
        return false;
    const heif_filetype_result kind
        = h->checkFiletype(reinterpret_cast<const uint8_t *>(head.constData()), int(head.size()));
    // A file that libheif recognises but cannot decode, or is unsure about, is refused too.
    return kind == heif_filetype_yes_supported;
}

bool HeifImageHandler::canRead() const
{
    // Once load() has run, the device may have been read to its end and a peek would find nothing,
    // so the recorded result answers.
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
    // Both flags are set before the work starts, so each early return below leaves a recorded
    // failure and a second call does not touch the device again.
    m_loaded = true;
    m_failed = true;
    if (!device() || !canRead(device()))
        return false;
    m_data = device()->readAll();
    Context context;
    // Declared after the context and so destroyed before it, as primary() requires.
    Handle handle = primary(m_data, context);
    if (!handle)
        return false;
    m_size = QSize(heif()->handleWidth(handle.get()), heif()->handleHeight(handle.get()));
    m_hasAlpha = heif()->handleHasAlpha(handle.get());
    m_failed = m_size.isEmpty();
    return !m_failed;
}

bool HeifImageHandler::read(QImage *out)
{
    if (!load())
        return false;
    // Checked on the size from the file's header, before the decoder allocates the full bitmap.
    if (!fitsAllocationLimit(m_size))
        return false;
    Context context;
    // The context that load() used is gone, so the picture is opened again from m_data, without
    // reading the device.
    Handle handle = primary(m_data, context);
    if (!handle)
        return false;
    heif_image *decoded = nullptr;
    // An interleaved layout puts all channels in one plane, with the same byte order as the QImage
    // formats chosen below.
    const heif_chroma chroma = m_hasAlpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
    const Heif *library = heif();
    if (library->decodeImage(handle.get(), &decoded, heif_colorspace_RGB, chroma, nullptr).code != heif_error_Ok)
        return false;
    // Takes ownership before the checks that follow, so their early returns release the decoded
    // picture.
    Image image(decoded);
    int stride = 0;
    const uint8_t *pixels = library->planeReadonly(decoded, heif_channel_interleaved, &stride);
    const int w = library->imageWidth(decoded, heif_channel_interleaved);
    const int h = library->imageHeight(decoded, heif_channel_interleaved);
    if (!pixels || w <= 0 || h <= 0)
        return false;

    const QImage::Format format = m_hasAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    QImage result;
    if (!QImageIOHandler::allocateImage(QSize(w, h), format, &result))
        return false;
    // Only the pixel bytes of a row are copied, because the two sides may pad rows differently: an
    // RGB row of 5 pixels holds 15 bytes, but QImage aligns it to 16. Copying the whole bitmap at
    // once would shear the picture.
    const qsizetype rowBytes = qsizetype(w) * (m_hasAlpha ? 4 : 3);
    for (int y = 0; y < h; ++y)
        memcpy(result.scanLine(y), pixels + qsizetype(y) * stride, size_t(rowBytes));
    // Frees libheif's bitmap before scaling, which needs memory for another image.
    image.reset();

    if (m_scaledSize.isValid() && !m_scaledSize.isEmpty() && m_scaledSize != result.size()) {
        // If the size was reported as 4000 x 3000 but the decoded picture is 3000 x 4000, a
        // request for 400 x 300 becomes 300 x 400. The scaling then fills the target exactly.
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
    // Qt declares option() const, but the first query may have to load the file and store what it
    // finds.
    auto *self = const_cast<HeifImageHandler *>(this);
    switch (option) {
    case Size: return self->load() ? QVariant(m_size) : QVariant();
    case ScaledSize: return m_scaledSize;
    case ImageFormat:
        // The format depends on the alpha flag, which is known only after loading; it must name
        // the same format that read() produces.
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
    // A format name decides alone, in upper or lower case, without a look at the bytes. The device
    // is examined only when no name is given.
    const QByteArray f = format.toLower();
    if (f == "heic" || f == "heif")
        return CanRead;
    if (!format.isEmpty())
        return {};
    if (device && device->isReadable() && HeifImageHandler::canRead(device))
        return CanRead;
    return {};
}

// The handler passes to the caller, which must delete it. Nothing is read here, so a broken file
// shows up only when the handler is used.
QImageIOHandler *HeifImagePlugin::create(QIODevice *device, const QByteArray &format) const
{
    auto *handler = new HeifImageHandler;
    handler->setDevice(device);
    handler->setFormat(format.isEmpty() ? QByteArrayLiteral("heif") : format);
    return handler;
}

#include "moc_HeifImagePlugin.cpp"
