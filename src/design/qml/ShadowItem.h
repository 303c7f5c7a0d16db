#pragma once
// A layered shadow token under a rounded rectangle, following the appearance:
//
//   Rectangle { radius: Lu.radius.lg; color: Lu.colors.card
//       LuShadow { anchors.fill: parent; shadow: "card"; radius: parent.radius; z: -1 } }
//
// It keeps the footprint of the shape and draws beyond it.

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class OverflowCanvas;

class ShadowItem : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LuShadow)
    Q_PROPERTY(QString shadow READ shadow WRITE setShadow NOTIFY shadowChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
public:
    explicit ShadowItem(QQuickItem *parent = nullptr);

    QString shadow() const { return m_shadow; }
    void setShadow(const QString &shadow);
    double radius() const { return m_radius; }
    void setRadius(double radius);

Q_SIGNALS:
    void shadowChanged();
    void radiusChanged();

private:
    void refresh();
    void paintShadow(QPainter *painter);

    OverflowCanvas *m_canvas;
    QString m_shadow = QStringLiteral("none");
    double m_radius = 0;
};
