#pragma once
// The common part of the layout items: re-lays out its visible children on
// the next frame whenever one of them is added, removed, shown, hidden or
// changes its implicit size, or the item's own size changes.

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class LayoutItem : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit LayoutItem(QQuickItem *parent = nullptr);

protected:
    // The visible children, in order (not the Repeaters that make them), and
    // their implicit sizes.
    QList<QQuickItem *> children() const;
    static QSizeF ideal(const QQuickItem *item);

    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &now, const QRectF &before) override;
    void componentComplete() override;
};
