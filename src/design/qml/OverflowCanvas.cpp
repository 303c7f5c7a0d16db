/*
 * Keeps a painted child larger than its parent by the margin, following the parent's size, and
 * lets a callback paint in the parent's coordinates.
 */
#include "design/qml/OverflowCanvas.h"

#include <QPainter>

OverflowCanvas::OverflowCanvas(QQuickItem *parent, std::function<void(QPainter *)> paint)
    : QQuickPaintedItem(parent)
    , m_paint(std::move(paint))
{
    setAntialiasing(true);
    // The parent must not be null, here or in layout().
    connect(parent, &QQuickItem::widthChanged, this, &OverflowCanvas::layout);
    connect(parent, &QQuickItem::heightChanged, this, &OverflowCanvas::layout);
    layout();
}

void OverflowCanvas::setMargin(double margin)
{
    if (margin == m_margin)
        return;
    m_margin = margin;
    layout();
}

void OverflowCanvas::setOffset(QPointF offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    // Moves without update(), so the painted picture is reused.
    setPosition(QPointF(-m_margin, -m_margin) + m_offset);
}

void OverflowCanvas::layout()
{
    const QQuickItem *p = parentItem();
    setPosition(QPointF(-m_margin, -m_margin) + m_offset);
    // A 100 × 40 parent with margin 10 gives 120 × 60 at (-10, -10), plus the offset.
    setSize(QSizeF(p->width() + 2 * m_margin, p->height() + 2 * m_margin));
    update();
}

void OverflowCanvas::paint(QPainter *painter)
{
    painter->translate(m_margin, m_margin);
    m_paint(painter);
}

#include "moc_OverflowCanvas.cpp"
