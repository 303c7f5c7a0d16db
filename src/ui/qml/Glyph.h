#pragma once
// One of the interface's own symbols, filled in `color`:
//
//   Glyph { name: "grid" }                       16 × 16
//   Glyph { name: "checkmark"; size: 14; weight: 800; color: "white" }
//   Glyph { name: "spark"; width: 24 }          a square of that width
//   Glyph { name: "xmark"; size: 11; weight: 500 }
//
// The fixed glyphs ("grid", "ring", "diamond") are 16 × 16; a symbol is a
// size × size square (Glyphs::symbolNames()), centred in the item; "spark"
// fills the width it is given (and as much height). `weight` thins (below
// 400) or thickens the strokes. Decorative: hidden from accessibility unless
// the view names it.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class Glyph : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY changed)
    Q_PROPERTY(int weight READ weight WRITE setWeight NOTIFY changed)
public:
    explicit Glyph(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double size() const { return m_size; }
    void setSize(double size);
    int weight() const { return m_weight; }
    void setWeight(int weight);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    void refresh();

    QString m_name;
    QColor m_color = Qt::black;
    double m_size = 16;
    int m_weight = 400;
};
