#pragma once
// A popover's card: a rounded rectangle filled in `color` with a hairline
// `border`, and an arrow `arrow` long on one edge (`edge`: "bottom", "top",
// "left", "right"; "" for none) whose middle lies `arrowAt` along that edge.
// The body fills the item less the arrow's length on its edge:
//
//   PopoverBox { edge: "bottom"; arrowAt: 120; color: Lu.colors.paper; border: Lu.colors.line }
//
// Decorative; the popover's content carries the names.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class PopoverBox : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY changed)
    Q_PROPERTY(QColor border MEMBER m_border NOTIFY changed)
    Q_PROPERTY(double radius MEMBER m_radius NOTIFY changed)
    Q_PROPERTY(QString edge MEMBER m_edge NOTIFY changed)
    Q_PROPERTY(double arrowAt MEMBER m_arrowAt NOTIFY changed)
    Q_PROPERTY(double arrow MEMBER m_arrow NOTIFY changed)
public:
    explicit PopoverBox(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    QColor m_color = Qt::white;
    QColor m_border = Qt::transparent;
    double m_radius = 18;
    QString m_edge;
    double m_arrowAt = 0;
    double m_arrow = 8;
};
