#pragma once
// A filled rectangle with its own radius at each corner (the speech bubble's
// shape): `CornerBox { color: Lu.colors.well; topLeft: 16; bottomLeft: 4 … }`.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class CornerBox : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double topLeft MEMBER m_topLeft NOTIFY changed)
    Q_PROPERTY(double topRight MEMBER m_topRight NOTIFY changed)
    Q_PROPERTY(double bottomRight MEMBER m_bottomRight NOTIFY changed)
    Q_PROPERTY(double bottomLeft MEMBER m_bottomLeft NOTIFY changed)
public:
    explicit CornerBox(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    QColor m_color = Qt::white;
    double m_topLeft = 0, m_topRight = 0, m_bottomRight = 0, m_bottomLeft = 0;
};
