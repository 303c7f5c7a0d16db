#pragma once
// A loading placeholder: a rounded rectangle (`radius`; a capsule when it is
// half the height or more) filled with the `ghost` colour, over which the
// shared shimmer band passes (none with reduce motion). Without `filled` it is
// the band alone, laid over a placeholder that draws itself (a tile's tone
// stripes) and clipped to the same rounded rectangle. With `stroke` the shape
// is only the rectangle's outline that wide (a ring placeholder, with the
// radius half the side). Hidden from accessibility. While it is on screen (visible, in a shown window, motion
// not reduced) it keeps the shimmer clock running.
//
//   Skeleton { width: 120; height: 12; radius: 6 }
//   Skeleton { anchors.fill: stripes; radius: 20; filled: false }
//   Skeleton { width: 58; height: 58; radius: 29; stroke: 6; filled: false }

#include "ui/qml/ShimmerClock.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class Skeleton : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool filled READ filled WRITE setFilled NOTIFY filledChanged)
    Q_PROPERTY(double stroke READ stroke WRITE setStroke NOTIFY strokeChanged)
    Q_PROPERTY(bool shining READ shining NOTIFY shiningChanged)
public:
    explicit Skeleton(QQuickItem *parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    bool filled() const { return m_filled; }
    void setFilled(bool filled);
    double stroke() const { return m_stroke; }
    void setStroke(double stroke);
    // Whether it is on screen and holds the shimmer clock.
    bool shining() const { return m_hold.held(); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void radiusChanged();
    void filledChanged();
    void strokeChanged();
    void shiningChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    double m_radius = 0;
    bool m_filled = true;
    double m_stroke = 0;
    ShimmerHold m_hold{this, [this] { Q_EMIT shiningChanged(); }};
};
