/*
 * Wraps the visible children into rows. A changed spacing, like the child and size changes
 * LayoutItem watches, requests a polish, and updatePolish() does the measuring and placing.
 */
#include "ui/qml/FlowLayout.h"

#include "ui/LayoutMath.h"

FlowLayout::FlowLayout(QQuickItem *parent)
    : LayoutItem(parent)
{ }

void FlowLayout::setSpacing(double spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    Q_EMIT spacingChanged();
    polish();
}

void FlowLayout::updatePolish()
{
    const QList<QQuickItem *> items = children();
    QList<QSizeF> sizes;
    for (QQuickItem *item : items)
        sizes.append(ideal(item));
    // Set before the height is worked out: an item with no explicit width takes its implicit
    // width, so width() below already reflects it.
    setImplicitWidth(LayoutMath::flowSize(sizes, m_spacing, std::nullopt).width());
    // The rows at the width the item has now (its implicit width unless set).
    setImplicitHeight(LayoutMath::flowSize(sizes, m_spacing, width()).height());
    const QList<QRectF> frames = LayoutMath::flowPlace(sizes, m_spacing, QRectF(0, 0, width(), height()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        items[i]->setPosition(frames[i].topLeft());
        items[i]->setSize(frames[i].size());
    }
}

#include "moc_FlowLayout.cpp"
