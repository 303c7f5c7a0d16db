#pragma once
// Children in cells of one width, side by side without gaps, each centred
// vertically: every cell as wide as the widest child plus `spare`, or with
// `fill`, the width the item is given shared equally. Children take their
// cell's width (segmented chips are flexible) and keep their own height.

#include "ui/qml/LayoutItem.h"

#include <QtQml/qqmlregistration.h>

class EqualCells : public LayoutItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool fill READ fill WRITE setFill NOTIFY changed)
    Q_PROPERTY(double spare READ spare WRITE setSpare NOTIFY changed)
public:
    explicit EqualCells(QQuickItem *parent = nullptr);

    bool fill() const { return m_fill; }
    void setFill(bool fill);
    double spare() const { return m_spare; }
    void setSpare(double spare);

Q_SIGNALS:
    void changed();

protected:
    void updatePolish() override;

private:
    bool m_fill = false;
    double m_spare = 12;
};
