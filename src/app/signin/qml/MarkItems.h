#pragma once
// The provider marks as items:
//
//   GoogleMark { width: 16; height: 16 }
//   AppleMark { width: 18; height: 18; color: "white" }
//
// Both are hidden from accessibility: the control around each carries the name.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class GoogleMarkItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(GoogleMark)
public:
    explicit GoogleMarkItem(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;
};

class AppleMarkItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppleMark)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit AppleMarkItem(QQuickItem *parent = nullptr);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void colorChanged();

private:
    QColor m_color = Qt::black;
};
