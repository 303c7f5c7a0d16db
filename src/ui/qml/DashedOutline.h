#pragma once
// A dashed rounded outline drawn inside the item's edge: 1.5 wide, 6 drawn
// and 4 left out, flat ends.
//
//   Item { LuDashed { anchors.fill: parent; radius: 20; color: Lu.colors.dash } }

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class DashedOutline : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LuDashed)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
public:
    static constexpr double lineWidth = 1.5;

    explicit DashedOutline(QQuickItem *parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    double m_radius = 0;
    QColor m_color = Qt::black;
};
