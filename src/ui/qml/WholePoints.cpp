/*
 * Measures its first child at polish time, then stretches that child over its own size.
 */
#include "ui/qml/WholePoints.h"

#include "ui/LayoutMath.h"

WholePoints::WholePoints(QQuickItem *parent)
    : LayoutItem(parent)
{ }

void WholePoints::updatePolish()
{
    const QList<QQuickItem *> items = children();
    QQuickItem *child = items.isEmpty() ? nullptr : items.first();
    const QSizeF size = LayoutMath::wholePoints(child ? std::optional<QSizeF>(ideal(child)) : std::nullopt);
    setImplicitSize(size.width(), size.height());
    // The actual size is used, which may differ from the implicit one just set.
    if (child) {
        child->setPosition(QPointF(0, 0));
        child->setSize(QSizeF(width(), height()));
    }
}

#include "moc_WholePoints.cpp"
