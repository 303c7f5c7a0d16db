#pragma once
// The provider marks and the ways-to-save glyphs as items:
//
//   GoogleMark { width: 16; height: 16 }
//   AppleMark { width: 18; height: 18; color: "white" }
//   WayGlyph { name: "tray"; color: Lu.colors.emberDark; width: 20; height: 20 }
//
// Each is hidden from accessibility: the control around it carries the name.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class GoogleMarkItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(GoogleMark)
public:
    explicit GoogleMarkItem(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;
};

class AppleMarkItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppleMark)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit AppleMarkItem(QQuickItem *parent = nullptr);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void colorChanged();

private:
    QColor m_color = Qt::black;
};

class WayGlyphItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WayGlyph)
    // "tray", "window" or "selection".
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
public:
    explicit WayGlyphItem(QQuickItem *parent = nullptr);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    QString m_name;
    QColor m_color = Qt::black;
};
