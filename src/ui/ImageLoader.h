#pragma once
// Pictures of saves, downloaded once, decoded straight to the size a view
// needs, blurred on request and kept in a memory cache that the whole process
// shares. Loads of one picture at one size share one download however many
// callers ask at once. Lives on the main thread; decoding and blurring run on
// a thread pool.
//
// Only https pictures are fetched (http only from a loopback host), bodies
// over downloadLimit are refused, and a picture whose decoded size would pass
// Qt's image allocation limit is not decoded at full size: decoders that can
// (JPEG) decode at the scaled size directly.

#include <QCache>
#include <QCoroTask>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QThreadPool;

class ImageLoader : public QObject
{
    Q_OBJECT
public:
    // Total decoded bytes the cache keeps.
    static constexpr qsizetype cacheLimit = 256LL * 1024 * 1024;
    // The largest body downloaded; a larger one gives no picture.
    static constexpr qint64 downloadLimit = 50LL * 1024 * 1024;
    // Blurred pictures are decoded at no more than this many pixels.
    static constexpr int blurMaxPixel = 96;

    // A loader deciding on `pool` (null: the global pool).
    explicit ImageLoader(QThreadPool *pool = nullptr, QObject *parent = nullptr);
    ~ImageLoader() override;

    // The process's loader, created on first use on the main thread.
    static ImageLoader &shared();

    // The picture scaled so that its longer side is at most `maxPixel`
    // (never enlarged), blurred when asked; nothing when it cannot be had.
    // Never throws. Nothing is cached for a failed load, so the next request
    // tries again.
    QCoro::Task<std::optional<QImage>> image(QUrl url, int maxPixel, bool blurred);

    // The cache key: the URL, "#", the pixel size (capped at blurMaxPixel when
    // blurred) and "#blur" when blurred.
    static QString cacheKey(const QUrl &url, int maxPixel, bool blurred);
    // Whether a picture may be fetched from the URL.
    static bool isAllowed(const QUrl &url);
    // The first picture of the bytes, decoded at its longer side at most
    // `maxPixel`, turned upright; nothing when the bytes are no picture.
    static std::optional<QImage> thumbnail(const QByteArray &data, int maxPixel);
    // A Gaussian blur with a standard deviation of 0.035 × the longer side,
    // the edge pixels extended so that the edges stay opaque.
    static QImage blurred(const QImage &image);

    // What the cache holds now (for tests and the benchmark).
    qsizetype cacheCost() const { return m_cache.totalCost(); }
    bool isCached(const QString &key) const { return m_cache.contains(key); }
    int inFlight() const { return int(m_tasks.size()); }

private:
    struct Entry
    {
        QImage image;
    };

    QCoro::Task<std::optional<QImage>> load(QUrl url, int px, bool blur);

    QCache<QString, Entry> m_cache;
    QHash<QString, QFuture<std::optional<QImage>>> m_tasks;
    QNetworkAccessManager *m_network;
    QThreadPool *m_pool;
};
