#pragma once
// A loading placeholder: a rounded rectangle (`radius`; a capsule when it is
// half the height or more) filled with the `ghost` colour, over which the
// shared shimmer band passes (none with reduce motion). Hidden from
// accessibility. While it is on screen it keeps the shimmer clock running.

#include "ui/qml/ShimmerClock.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class Skeleton : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool shining READ shining NOTIFY shiningChanged)
public:
    explicit Skeleton(QQuickItem *parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    // Whether it is on screen and holds the shimmer clock.
    bool shining() const { return m_hold.held(); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void radiusChanged();
    void shiningChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    double m_radius = 0;
    ShimmerHold m_hold{this, [this] { Q_EMIT shiningChanged(); }};
};
