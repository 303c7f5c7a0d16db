#pragma once
// A dashed rounded outline drawn inside the item's edge: 1.5 wide (or
// `lineWidth`), 6 drawn and 4 left out, flat ends.
//
//   Item { LuDashed { anchors.fill: parent; radius: 20; color: Lu.colors.dash } }
//   LuDashed { anchors.fill: parent; lineWidth: 2; radius: 20; color: Lu.colors.ember }   // a drop target

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class DashedOutline : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LuDashed)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY changed)
public:
    explicit DashedOutline(QQuickItem *parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    double m_radius = 0;
    QColor m_color = Qt::black;
    double m_lineWidth = 1.5;
};
