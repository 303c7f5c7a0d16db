#include "design/qml/ShadowItem.h"

#include "design/Appearance.h"
#include "design/LuPainter.h"
#include "design/qml/OverflowCanvas.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <map>
#include <tuple>

namespace {
const std::vector<ShadowLayer> &layersOf(const QString &name)
{
    const LuShadow *shadow = Lu::Shadow::byName(name);
    return (shadow ? shadow : &Lu::Shadow::none)->resolve(Appearance::instance()->isDark());
}
} // namespace

ShadowItem::ShadowItem(QQuickItem *parent)
    : QQuickItem(parent)
    , m_canvas(new OverflowCanvas(this, [this](QPainter *p) { paintShadow(p); }))
{
    connect(Appearance::instance(), &Appearance::darkChanged, this, &ShadowItem::refresh);
}

void ShadowItem::setShadow(const QString &shadow)
{
    if (shadow == m_shadow)
        return;
    m_shadow = shadow;
    refresh();
    Q_EMIT shadowChanged();
}

void ShadowItem::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    refresh();
    Q_EMIT radiusChanged();
}

void ShadowItem::refresh()
{
    m_canvas->setMargin(LuPainter::shadowReach(layersOf(m_shadow)));
    m_canvas->update();
}

void ShadowItem::paintShadow(QPainter *painter)
{
    const double r = std::min({m_radius, width() / 2, height() / 2});
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, width(), height()), r, r);
    const std::vector<ShadowLayer> &layers = layersOf(m_shadow);
    const QTransform device = painter->deviceTransform();
    if (device.type() > QTransform::TxScale) {
        painter->setRenderHint(QPainter::Antialiasing);
        LuPainter::drawShadow(*painter, shape, layers);
        return;
    }
    // A screen shows many cards of one size with one shadow (a grid of
    // tiles): each shadow is blurred once and the picture drawn again for the
    // others. The key holds everything the pixels depend on, the device
    // transform included, so a copy is the same as painting anew. Painted
    // items paint on the render thread: one cache per thread.
    using Key = std::tuple<double, double, double, QString, bool, double, double, double, double>;
    thread_local std::map<Key, QImage> drawn;
    const Key key{width(),      height(),     r,           m_shadow,   Appearance::instance()->isDark(),
                  device.m11(), device.m22(), device.dx(), device.dy()};
    const double reach = LuPainter::shadowReach(layers);
    const QRect area
        = device.mapRect(QRectF(-reach, -reach, width() + 2 * reach, height() + 2 * reach)).toAlignedRect();
    auto found = drawn.find(key);
    if (found == drawn.end()) {
        if (drawn.size() >= 64)
            drawn.clear();
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-area.topLeft());
        p.setTransform(device, true);
        LuPainter::drawShadow(p, shape, layers);
        p.end();
        found = drawn.emplace(key, std::move(image)).first;
    }
    painter->save();
    painter->resetTransform();
    painter->drawImage(area.topLeft(), found->second);
    painter->restore();
}

#include "moc_ShadowItem.cpp"
