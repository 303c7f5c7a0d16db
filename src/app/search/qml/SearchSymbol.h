#pragma once

// The small symbols of the search screen, drawn in `color` in a `size`
// square centred in the item: "clock" (a recent search), "arrow.up.right"
// (open the source), "person.2" (a shared project) and "spinner" (three
// quarters of a ring, turned by the view while a search waits); `bold`
// thickens the strokes. Decorative.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class SearchSymbol : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY changed)
    Q_PROPERTY(bool bold READ bold WRITE setBold NOTIFY changed)

public:
    explicit SearchSymbol(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double size() const { return m_size; }
    void setSize(double size);
    bool bold() const { return m_bold; }
    void setBold(bool bold);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    QString m_name;
    QColor m_color = Qt::black;
    double m_size = 13;
    bool m_bold = false;
};
