/*
 * Lays the visible children side by side in cells of one width. The setters record a value and
 * request a polish; updatePolish() then measures the children, publishes the implicit size and
 * places them in one pass.
 */
#include "ui/qml/EqualCells.h"

#include "ui/LayoutMath.h"

EqualCells::EqualCells(QQuickItem *parent)
    : LayoutItem(parent)
{ }

void EqualCells::setFill(bool fill)
{
    if (fill == m_fill)
        return;
    m_fill = fill;
    Q_EMIT changed();
    polish();
}

void EqualCells::setSpare(double spare)
{
    if (spare == m_spare)
        return;
    m_spare = spare;
    Q_EMIT changed();
    polish();
}

void EqualCells::updatePolish()
{
    const QList<QQuickItem *> items = children();
    QList<QSizeF> sizes;
    for (QQuickItem *item : items) {
        // A child's natural width, whatever width the last pass gave it.
        sizes.append(ideal(item));
    }
    const QSizeF natural = LayoutMath::equalCellsSize(sizes, false, m_spare, std::nullopt);
    setImplicitSize(natural.width(), natural.height());
    // Without `fill` the cells keep their natural width even in a wider item. The height is the
    // item's own in both cases.
    const double w = m_fill ? width() : natural.width();
    const QList<QRectF> frames = LayoutMath::equalCellsPlace(sizes, QRectF(0, 0, w, height()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        items[i]->setPosition(frames[i].topLeft());
        items[i]->setSize(frames[i].size());
    }
}

#include "moc_EqualCells.cpp"
