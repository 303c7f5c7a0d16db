#pragma once
// The outline the capture sheet shows while a drag is over it: a rounded
// rectangle drawn inside the item's edge with a dashed line 2 wide (6 drawn,
// 4 left out, flat ends, mitre joins).
//
//   DropHighlight { anchors.fill: parent; anchors.margins: 6; radius: 20; color: Lu.colors.ember }

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class DropHighlight : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
public:
    static constexpr double lineWidth = 2;
    static constexpr double dash = 6;
    static constexpr double gap = 4;

    explicit DropHighlight(QQuickItem *parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    double m_radius = 20;
    QColor m_color = Qt::black;
};
