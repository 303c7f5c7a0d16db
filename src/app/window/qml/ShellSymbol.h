#pragma once

// The few symbols of the window's frame, drawn as strokes in `color`:
// "plus", "xmark", "magnifyingglass" and "sidebar.left" (a panel with its leading
// column marked). `size` is the symbol's box in points; `bold` thickens the
// strokes. Decorative.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class ShellSymbol : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY changed)
    Q_PROPERTY(bool bold READ bold WRITE setBold NOTIFY changed)

public:
    explicit ShellSymbol(QQuickItem *parent = nullptr);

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
    double m_size = 14;
    bool m_bold = true;
};
