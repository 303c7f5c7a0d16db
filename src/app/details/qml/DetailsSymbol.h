#pragma once

// The symbols of the save details, drawn as round-capped strokes in `color`
// in a `size` × `size` box: "xmark", "checkmark", "arrow.up.right", "link",
// "square.and.arrow.up", "folder.badge.minus", "trash", "bell" and "plus".
// `weight` (400 regular … 700 bold) thickens the strokes. Decorative.

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class DetailsSymbol : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY changed)
    Q_PROPERTY(int weight READ weight WRITE setWeight NOTIFY changed)

public:
    explicit DetailsSymbol(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double size() const { return m_size; }
    void setSize(double size);
    int weight() const { return m_weight; }
    void setWeight(int weight);

    // The symbol's outline in a size × size box; empty for an unknown name.
    static QPainterPath path(const QString &name, double size, int weight);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    QString m_name;
    QColor m_color = Qt::black;
    double m_size = 16;
    int m_weight = 600;
};
