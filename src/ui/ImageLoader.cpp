/*
 * Fetches pictures over the network, shrinks and optionally blurs them, and keeps the results in
 * memory. image() answers from the cache, joins a load already running for the same key, or starts
 * load(), which checks the address, downloads within a size limit and hands the bytes to decode()
 * on a thread pool. The cache and the table of running loads are used without a lock, so image()
 * belongs on the loader's own thread, while thumbnail() and blurred() touch no members and may run
 * on another. Failures come back as an empty optional.
 */
#include "ui/ImageLoader.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QCoreApplication>
#include <QHostAddress>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct DeleteLater
{
    // A reply must not be deleted while one of its own signals may still be on the stack, so its
    // deletion is left to the event loop.
    void operator()(QObject *o) const { o->deleteLater(); }
};

std::optional<QImage> decode(const QByteArray &body, int px, bool blur)
{
    std::optional<QImage> picture = ImageLoader::thumbnail(body, px);
    if (picture && blur)
        picture = ImageLoader::blurred(*picture);
    return picture;
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

ImageLoader::ImageLoader(QThreadPool *pool, QObject *parent)
    : QObject(parent)
    , m_cache(cacheLimit)
    , m_network(new QNetworkAccessManager(this))
    , m_pool(pool ? pool : QThreadPool::globalInstance())
{ }

ImageLoader::~ImageLoader() = default;

ImageLoader &ImageLoader::shared()
{
    static ImageLoader *loader = new ImageLoader(nullptr, QCoreApplication::instance());
    return *loader;
}

QString ImageLoader::cacheKey(const QUrl &url, int maxPixel, bool blurred)
{
    const int px = blurred ? std::min(maxPixel, blurMaxPixel) : maxPixel;
    // The key holds the capped size, so two blurred requests for one address above blurMaxPixel
    // share one load and one cache entry.
    QString key = url.toString(QUrl::FullyEncoded) + u'#' + QString::number(px);
    if (blurred)
        key += u"#blur"_s;
    return key;
}

bool ImageLoader::isAllowed(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https"_s)
        return true;
    return scheme == u"http"_s && isLoopbackHost(url.host());
}

QCoro::Task<std::optional<QImage>> ImageLoader::image(QUrl url, int maxPixel, bool blurred)
{
    const int px = blurred ? std::min(maxPixel, blurMaxPixel) : maxPixel;
    const QString key = cacheKey(url, maxPixel, blurred);
    if (const Entry *entry = m_cache.object(key))
        co_return entry->image;
    if (auto running = m_tasks.constFind(key); running != m_tasks.cend()) {
        // A copy of the future, since the table entry is removed while this caller is suspended.
        const QFuture<std::optional<QImage>> future = *running;
        co_return co_await future;
    }

    // The first caller runs the load; later ones join it through the future.
    QPromise<std::optional<QImage>> promise;
    promise.start();
    m_tasks.insert(key, promise.future());
    std::optional<QImage> result = co_await load(url, px, blurred);
    // Leaving the table and filling the cache before the promise finishes lets a woken caller that
    // asks again find the picture. Failures are not cached, so the next request tries anew.
    m_tasks.remove(key);
    if (result) {
        const qsizetype cost = result->bytesPerLine() * result->height();
        m_cache.insert(key, new Entry{*result}, std::max<qsizetype>(cost, 1));
    }
    promise.addResult(result);
    promise.finish();
    co_return result;
}

QCoro::Task<std::optional<QImage>> ImageLoader::load(QUrl url, int px, bool blur)
{
    if (px < 1 || !isAllowed(url))
        co_return std::nullopt;

    QNetworkRequest request(url);
    // Every hop of a redirect is held to the same rule as the first address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(m_network->get(request));
    QNetworkReply *r = reply.get();
    QByteArray body;
    bool refused = false;
    // abort() finishes the reply, which ends the wait below; the flag records that the loader
    // itself turned it down.
    auto refuse = [r, &refused] {
        refused = true;
        r->abort();
    };
    connect(r, &QNetworkReply::redirected, r, [r, refuse](const QUrl &to) {
        if (isAllowed(to))
            Q_EMIT r->redirectAllowed();
        else
            refuse();
    });
    connect(r, &QNetworkReply::metaDataChanged, r, [r, &body, refuse] {
        bool ok = false;
        const qint64 length = r->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        // The announced length serves as an early exit and a reserve hint. It can be absent or
        // wrong, so readyRead counts the bytes that really arrive.
        if (ok && length > downloadLimit)
            refuse();
        else if (ok && length > 0)
            body.reserve(length);
    });
    connect(r, &QNetworkReply::readyRead, r, [r, &body, refuse] {
        if (r->bytesAvailable() + body.size() > downloadLimit)
            refuse();
        else
            body += r->readAll();
    });
    co_await qCoro(r).waitForFinished();
    if (refused || r->error() != QNetworkReply::NoError)
        co_return std::nullopt;
    const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        co_return std::nullopt;
    // Bytes still waiting in the reply when it finishes count towards the limit too.
    if (r->bytesAvailable() + body.size() > downloadLimit)
        co_return std::nullopt;
    body += r->readAll();
    reply.reset();

    // (A named future: GCC 12 mishandles lambda captures inside a co_await expression.)
    const QFuture<std::optional<QImage>> decoded = QtConcurrent::run(m_pool, &decode, body, px, blur);
    co_return co_await decoded;
}

std::optional<QImage> ImageLoader::thumbnail(const QByteArray &data, int maxPixel)
{
    if (maxPixel < 1 || data.isEmpty())
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The decoder is told the target size up front, so that those that can
    // (JPEG) never build the full bitmap.
    const QSize size = reader.size();
    // A 4000 × 3000 picture with maxPixel 200 has f = 0.05 and becomes 200 × 150; the lower bound
    // of 1 saves very thin pictures from a zero side. size() is taken before any rotation, but a
    // quarter turn leaves the longer side as long.
    if (size.isValid() && std::max(size.width(), size.height()) > maxPixel) {
        const double f = double(maxPixel) / std::max(size.width(), size.height());
        reader.setScaledSize(
            QSize(std::max(1, int(std::lround(size.width() * f))), std::max(1, int(std::lround(size.height() * f)))));
    }
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    // Catches pictures whose size was unknown before reading.
    if (std::max(image.width(), image.height()) > maxPixel)
        image = image.scaled(maxPixel, maxPixel, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != format)
        image.convertTo(format);
    return image;
}

QImage ImageLoader::blurred(const QImage &source)
{
    // Premultiplied, so that the colours of transparent pixels carry no weight in the average.
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width(), h = image.height();
    const double sigma = 0.035 * std::max(w, h);
    if (w == 0 || h == 0 || sigma < 0.01)
        return image;
    // For a longer side of 100, sigma is 3.5 and the radius ceil(10.5) = 11, giving 23 weights.
    const int radius = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        sum += kernel[i + radius];
    }
    // Weights that sum to 1 keep the overall brightness unchanged.
    for (float &k : kernel)
        k /= sum;

    // Two separable passes; a sample beyond the edge repeats the edge pixel.
    std::vector<float> across(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int i = -radius; i <= radius; ++i) {
                const QRgb p = row[std::clamp(x + i, 0, w - 1)];
                const float k = kernel[i + radius];
                acc[0] += k * qAlpha(p);
                acc[1] += k * qRed(p);
                acc[2] += k * qGreen(p);
                acc[3] += k * qBlue(p);
            }
            std::copy(acc, acc + 4, &across[(size_t(y) * w + x) * 4]);
        }
    }
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int i = -radius; i <= radius; ++i) {
                // Reads only the first pass's buffer, so the rows of the image can be overwritten
                // in place.
                const float *p = &across[(size_t(std::clamp(y + i, 0, h - 1)) * w + x) * 4];
                const float k = kernel[i + radius];
                for (int c = 0; c < 4; ++c)
                    acc[c] += k * p[c];
            }
            auto channel = [](float v) { return std::clamp(int(std::lround(v)), 0, 255); };
            const int a = channel(acc[0]);
            // A premultiplied colour may not exceed its alpha, and rounding each channel on its
            // own could leave it above.
            row[x] = qRgba(std::min(channel(acc[1]), a), std::min(channel(acc[2]), a), std::min(channel(acc[3]), a), a);
        }
    }
    return image;
}

#include "moc_ImageLoader.cpp"
