#include "app/details/qml/HeroPicture.h"

#include "design/Appearance.h"
#include "design/Lu.h"
#include "design/LuPainter.h"
#include "ui/ImageLoader.h"

#include <QCoroTask>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

ImageLoader *g_loader = nullptr;

ImageLoader &loader()
{
    return g_loader ? *g_loader : ImageLoader::shared();
}

// `image` scaled to fill (cover) or fit inside w × h, centred; at the top with `top`.
QRectF placed(const QImage &image, double w, double h, bool fill, bool top)
{
    const double sx = w / image.width(), sy = h / image.height();
    const double scale = fill ? std::max(sx, sy) : std::min(sx, sy);
    const QSizeF size(image.width() * scale, image.height() * scale);
    return QRectF(QPointF((w - size.width()) / 2, top ? 0 : (h - size.height()) / 2), size);
}

} // namespace

HeroPicture::HeroPicture(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setDuration(200);
    m_fade.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_reveal = v.toDouble();
        update();
    });
    connect(Appearance::instance(), &Appearance::darkChanged, this, [this] { update(); });
}

void HeroPicture::setLoader(ImageLoader *l)
{
    g_loader = l;
}

void HeroPicture::setTone(const QString &tone)
{
    if (tone == m_tone)
        return;
    m_tone = tone;
    Q_EMIT changed();
    update();
}

void HeroPicture::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    Q_EMIT changed();
    startLoad();
}

void HeroPicture::setTall(bool tall)
{
    if (tall == m_tall)
        return;
    m_tall = tall;
    Q_EMIT changed();
    startLoad();
}

void HeroPicture::setTopAligned(bool top)
{
    if (top == m_top)
        return;
    m_top = top;
    Q_EMIT changed();
    update();
}

void HeroPicture::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    Q_EMIT changed();
    update();
}

void HeroPicture::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    startLoad();
}

void HeroPicture::startLoad()
{
    if (!isComponentComplete())
        return;
    const bool had = loaded();
    m_image = QImage();
    m_blurred = QImage();
    m_fade.stop();
    m_reveal = 0;
    const int run = ++m_run;
    if (had)
        Q_EMIT loadedChanged();
    update();
    if (m_url.isEmpty())
        return;
    auto load = [](QPointer<HeroPicture> self, QUrl url, bool tall, int run) -> QCoro::Task<> {
        const std::optional<QImage> image = co_await loader().image(url, maxPixel, false);
        std::optional<QImage> blurred;
        if (image && tall && self && self->m_run == run)
            blurred = co_await loader().image(url, maxPixel, true);
        if (!self || self->m_run != run || !image)
            co_return;
        self->m_image = *image;
        self->m_blurred = blurred.value_or(QImage());
        Q_EMIT self->loadedChanged();
        if (Appearance::instance()->reduceMotion()) {
            self->m_reveal = 1;
            self->update();
        } else {
            self->m_fade.start();
        }
    };
    load(this, m_url, m_tall, run);
}

void HeroPicture::paint(QPainter *painter)
{
    const double w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    LuPainter::drawToneStripes(*painter, w, h, Lu::toneFromName(m_tone).value_or(Lu::Tone::sand),
                               Appearance::instance()->isDark());
    if (!m_image.isNull() && m_reveal > 0) {
        painter->setOpacity(m_reveal);
        if (m_tall) {
            const QImage &back = m_blurred.isNull() ? m_image : m_blurred;
            painter->drawImage(placed(back, w, h, true, false), back);
            painter->drawImage(placed(m_image, w, h, false, false), m_image);
        } else {
            painter->drawImage(placed(m_image, w, h, true, m_top), m_image);
        }
        painter->setOpacity(1);
    }
    // Keep only the rounded rectangle, with soft edges.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, w, h), m_radius, m_radius);
    QPainterPath outside;
    outside.addRect(QRectF(-1, -1, w + 2, h + 2));
    painter->setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter->fillPath(outside.subtracted(shape), Qt::black);
}
