#pragma once
// Children at their implicit sizes in left-aligned rows that wrap, `spacing`
// between items and between rows, each child at the top of its row:
//
//   FlowLayout { width: 300; spacing: 8; LuChip { … } LuChip { … } }
//
// Its implicit width is one row of everything (the spacing after the last
// child included); its implicit height is that of the rows at its width.

#include "ui/qml/LayoutItem.h"

#include <QtQml/qqmlregistration.h>

class FlowLayout : public LayoutItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
public:
    explicit FlowLayout(QQuickItem *parent = nullptr);

    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);

Q_SIGNALS:
    void spacingChanged();

protected:
    void updatePolish() override;

private:
    double m_spacing = 8;
};
