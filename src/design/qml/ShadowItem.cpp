#include "design/qml/ShadowItem.h"

#include "design/Appearance.h"
#include "design/LuPainter.h"
#include "design/qml/OverflowCanvas.h"

#include <algorithm>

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
    painter->setRenderHint(QPainter::Antialiasing);
    LuPainter::drawShadow(*painter, shape, layersOf(m_shadow));
}
