#pragma once
// The shared shimmer band alone, without a fill of its own: laid over a
// placeholder that draws itself (a tile's tone stripes), clipped to a rounded
// rectangle of `radius`, so the band shows only where the placeholder is.
// Nothing is drawn with reduce motion. While it is on screen (visible, in a
// shown window, motion not reduced) it keeps the shimmer clock running.

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QWindow;

class ShimmerBand : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool shining READ shining NOTIFY shiningChanged)
public:
    explicit ShimmerBand(QQuickItem *parent = nullptr);
    ~ShimmerBand() override;

    double radius() const { return m_radius; }
    void setRadius(double radius);
    bool shining() const { return m_attached; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void radiusChanged();
    void shiningChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void refresh();

    double m_radius = 0;
    bool m_attached = false;
    QPointer<QWindow> m_window;
    QMetaObject::Connection m_windowVisible;
};
