#include "app/reel/qml/ReelBackdrop.h"

#include "app/reel/ReelPainter.h"
#include "design/Appearance.h"

ReelBackdrop::ReelBackdrop(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setOpaquePainting(true);
    connect(Appearance::instance(), &Appearance::darkChanged, this, [this] { update(); });
}

void ReelBackdrop::paint(QPainter *painter)
{
    ReelPainter::paintBackdrop(*painter, width(), height(), Appearance::instance()->isDark());
}

#include "moc_ReelBackdrop.cpp"
