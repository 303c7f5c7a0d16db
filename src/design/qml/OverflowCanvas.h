#pragma once
// A painted child that reaches `margin` beyond its parent item on every side,
// so an item can keep its footprint while its drawing (a shadow, a jump, sparks)
// goes past it. The painter's origin is the parent's top-left corner. An
// offset moves the drawing as it is, without painting it again.

#include <QQuickPaintedItem>

#include <functional>

class OverflowCanvas : public QQuickPaintedItem
{
    Q_OBJECT
public:
    OverflowCanvas(QQuickItem *parent, std::function<void(QPainter *)> paint);

    void setMargin(double margin);
    void setOffset(QPointF offset);
    void paint(QPainter *painter) override;

private:
    void layout();

    std::function<void(QPainter *)> m_paint;
    double m_margin = 0;
    QPointF m_offset;
};
