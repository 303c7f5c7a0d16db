#pragma once
// One child, reported at its implicit size rounded up to whole points (120.2
// by 44.5 becomes 121 by 45) and laid out at the item's origin over the
// item's whole size, so a window or panel sized from it is whole points too.

#include "ui/qml/LayoutItem.h"

#include <QtQml/qqmlregistration.h>

class WholePoints : public LayoutItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit WholePoints(QQuickItem *parent = nullptr);

protected:
    void updatePolish() override;
};
