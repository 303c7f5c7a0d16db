/*
 * Paints tone stripes, draws a loaded picture over them at the fade's opacity, then erases what
 * lies outside the rounded corners. Setters, completion and window changes all lead to
 * startLoad(), which does nothing until the item is complete and in a window, or when the URL was
 * already requested. Each load is a coroutine carrying a run number; raising m_run makes older
 * ones drop their result. A current result goes to show(), which starts the fade or reveals at
 * once.
 */
#include "ui/qml/TonePicture.h"

#include "design/Appearance.h"
#include "design/Lu.h"
#include "design/LuPainter.h"
#include "ui/ImageLoader.h"

#include <QCoroTask>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {
// Shared by all TonePictures and not owned here; null selects the shared loader.
ImageLoader *g_loader = nullptr;
ImageLoader &loader()
{
    return g_loader ? *g_loader : ImageLoader::shared();
}

// `image` scaled to fill (cover) or fit inside w × h, centred; at the top with `top`.
QRectF placed(const QImage &image, double w, double h, bool fill, bool top)
{
    // The image must not be empty, as its sides are divisors. A 400 by 200 image in 100 by 100 has
    // ratios 0.25 and 0.5: filling takes 0.5, giving 200 by 100 at x −50; fitting takes 0.25,
    // giving 100 by 50 at y 25.
    const double sx = w / image.width(), sy = h / image.height();
    const double scale = fill ? std::max(sx, sy) : std::min(sx, sy);
    const QSizeF size(image.width() * scale, image.height() * scale);
    return QRectF(QPointF((w - size.width()) / 2, top ? 0 : (h - size.height()) / 2), size);
}
} // namespace

TonePicture::TonePicture(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setDuration(200);
    // An ease-out curve.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    m_fade.setEasingCurve(curve);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_reveal = v.toDouble();
        Q_EMIT revealChanged();
        update();
    });
    connect(Appearance::instance(), &Appearance::darkChanged, this, [this] { update(); });
}

void TonePicture::setLoader(ImageLoader *l)
{
    g_loader = l;
}

void TonePicture::setTone(const QString &tone)
{
    if (tone == m_tone)
        return;
    m_tone = tone;
    Q_EMIT toneChanged();
    update();
}

void TonePicture::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
    startLoad();
}

void TonePicture::setMaxPixel(int px)
{
    if (px == m_maxPixel)
        return;
    m_maxPixel = px;
    Q_EMIT maxPixelChanged();
}

void TonePicture::setBlur(bool blur)
{
    if (blur == m_blur)
        return;
    m_blur = blur;
    Q_EMIT blurChanged();
}

void TonePicture::setTopAligned(bool top)
{
    if (top == m_top)
        return;
    m_top = top;
    Q_EMIT topAlignedChanged();
    update();
}

void TonePicture::setTall(bool tall)
{
    if (tall == m_tall)
        return;
    m_tall = tall;
    Q_EMIT tallChanged();
    // The blurred copy behind it is loaded with the picture.
    m_loadedUrl.reset();
    // Without the reset above, startLoad() would see the same URL and return.
    startLoad();
}

void TonePicture::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void TonePicture::setFadeIn(bool fadeIn)
{
    if (fadeIn == m_fadeIn)
        return;
    m_fadeIn = fadeIn;
    Q_EMIT fadeInChanged();
}

void TonePicture::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    m_onScreen = window() != nullptr;
    // Properties set during creation could not start a load, so this picks up their final values.
    startLoad();
}

void TonePicture::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickPaintedItem::itemChange(change, data);
    // Before completion the window is not tracked here; componentComplete() reads it itself.
    if (change != ItemSceneChange || !isComponentComplete())
        return;
    const bool onScreen = data.window != nullptr;
    if (onScreen == m_onScreen)
        return;
    m_onScreen = onScreen;
    if (onScreen)
        startLoad();
    else
        cancelLoad();
}

void TonePicture::cancelLoad()
{
    // A finished load keeps its picture and URL, so coming back to a window does not fetch it
    // again.
    if (!m_running)
        return;
    // The dropped load never set the picture: let the next appearance load again.
    ++m_run;
    m_running = false;
    m_loadedUrl.reset();
}

void TonePicture::startLoad()
{
    if (!isComponentComplete() || !m_onScreen)
        return;
    const std::optional<QUrl> url = m_url.isEmpty() ? std::nullopt : std::optional<QUrl>(m_url);
    // A failed load leaves its URL here too, so reappearing alone does not retry it.
    if (url == m_loadedUrl)
        return;
    // Read before the image is cleared, so loadedChanged fires only if a picture was really
    // showing.
    const bool had = loaded();
    m_image = QImage();
    m_blurred = QImage();
    m_fade.stop();
    m_reveal = 0;
    m_loadedUrl = url;
    const int run = ++m_run;
    m_running = false;
    if (had)
        Q_EMIT loadedChanged();
    update();
    if (!url)
        return;
    // Set before the call, since a QCoro task starts running at once.
    m_running = true;
    // The lambda captures nothing: its parameters live in the coroutine's frame, while captures
    // would die with the lambda when startLoad() returns.
    auto load = [](QPointer<TonePicture> self, QUrl url, int px, bool blur, bool tall, int run) -> QCoro::Task<> {
        const std::optional<QImage> image = co_await loader().image(url, px, blur);
        std::optional<QImage> blurred;
        // The second request is skipped if the item has gone or a newer run began during the
        // first. If it fails, paint() uses the sharp picture as the backdrop.
        if (image && tall && self && self->m_run == run)
            blurred = co_await loader().image(url, px, true);
        // Checked again because the item or run may have changed during either wait; an outdated
        // run must not clear m_running for its successor.
        if (!self || self->m_run != run)
            co_return;
        self->m_running = false;
        if (image)
            self->show(*image, blurred.value_or(QImage()));
    };
    load(this, *url, m_maxPixel, m_blur, m_tall, run);
}

void TonePicture::show(const QImage &image, const QImage &blurred)
{
    m_image = image;
    m_blurred = blurred;
    Q_EMIT loadedChanged();
    if (m_fadeIn && !Appearance::instance()->reduceMotion()) {
        m_fade.start();
        return;
    }
    m_reveal = 1;
    Q_EMIT revealChanged();
    update();
}

void TonePicture::paint(QPainter *painter)
{
    const double w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    const bool dark = Appearance::instance()->isDark();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    LuPainter::drawToneStripes(*painter, w, h, Lu::toneFromName(m_tone).value_or(Lu::Tone::sand), dark);
    if (!m_image.isNull() && m_reveal > 0) {
        painter->setOpacity(m_reveal);
        if (m_tall) {
            // Whole, over its blurred copy that fills the item.
            const QImage &back = m_blurred.isNull() ? m_image : m_blurred;
            painter->drawImage(placed(back, w, h, true, false), back);
            painter->drawImage(placed(m_image, w, h, false, false), m_image);
        } else {
            // Scaled to fill, cropped by the item.
            painter->drawImage(placed(m_image, w, h, true, m_top), m_image);
        }
        // Opacity would also weaken the erasing below: at a reveal of 0.3 the corners would be
        // only partly removed.
        painter->setOpacity(1);
    }
    // Keep only the rounded rectangle, with soft edges.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, w, h), m_radius, m_radius);
    QPainterPath outside;
    // One point larger on each side, so the erased area's outer edge lies beyond the item and
    // cannot soften its border.
    outside.addRect(QRectF(-1, -1, w + 2, h + 2));
    // This mode removes what is already painted according to the source's alpha, so black serves
    // only as an opaque colour.
    painter->setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter->fillPath(outside.subtracted(shape), Qt::black);
}

#include "moc_TonePicture.cpp"
