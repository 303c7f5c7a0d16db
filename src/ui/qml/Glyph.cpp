/*
 * Paints a named symbol from the outlines Glyphs supplies. The setters for name, size and weight
 * go through refresh(), which renews the implicit size, notifies and repaints; paint() then builds
 * the path afresh from the current fields.
 */
#include "ui/qml/Glyph.h"

#include "ui/Glyphs.h"

#include <QPainter>

using namespace Qt::StringLiterals;

Glyph::Glyph(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    refresh();
}

void Glyph::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    refresh();
}

void Glyph::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    // No refresh() here, since a colour cannot alter the implicit size.
    Q_EMIT changed();
    update();
}

void Glyph::setSize(double size)
{
    if (size == m_size)
        return;
    m_size = size;
    refresh();
}

void Glyph::setWeight(int weight)
{
    if (weight == m_weight)
        return;
    m_weight = weight;
    refresh();
}

void Glyph::refresh()
{
    // These three ignore `size`: a "grid" with size 24 still has an implicit size of 16 × 16.
    const bool fixed = m_name == u"grid"_s || m_name == u"ring"_s || m_name == u"diamond"_s;
    const double side = fixed ? 16 : m_size;
    setImplicitSize(side, side);
    Q_EMIT changed();
    update();
}

void Glyph::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const bool spark = m_name == u"spark"_s;
    const QPainterPath path = Glyphs::byName(m_name, spark ? width() : m_size, m_weight);
    // Fixed glyphs and symbols keep their own size, centred in the item.
    const QRectF box = spark ? QRectF(0, 0, width(), width()) : QRectF(0, 0, implicitWidth(), implicitHeight());
    // A 16-wide symbol in an item 40 wide moves right by (40 - 16) / 2 = 12. "spark" stays at the
    // top.
    painter->translate((width() - box.width()) / 2, spark ? 0 : (height() - box.height()) / 2);
    const QPainterPath faint = Glyphs::faintPart(m_name, m_size, m_weight);
    if (!faint.isEmpty()) {
        QColor track = m_color;
        // Scales the colour's own alpha, so a colour at 0.5 gives a track at 0.1.
        track.setAlphaF(track.alphaF() * 0.2f);
        painter->fillPath(faint, track);
    }
    painter->fillPath(path, m_color);
}

#include "moc_Glyph.cpp"
