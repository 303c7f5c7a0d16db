#pragma once
// The dotted paper behind the reel. It changes only with its size and the
// look, never with the reel's frames. Hidden from accessibility.

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class ReelBackdrop : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ReelBackdrop(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;
};
