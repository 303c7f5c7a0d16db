#pragma once
// The drawing of the progress ring: a circle track (dashed 2 on, 6 off while
// there is no total) and, with a total, the arc from the top clockwise to
// `shown` (a fraction; 1 or more is the whole circle) with round ends. The
// line is size / 64 × 6 wide and its outer edge lies size / 64 × 3 inside the
// item, which is a `size` square.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class ProgressArc : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double shown READ shown WRITE setShown NOTIFY changed)
    Q_PROPERTY(bool dashed READ dashed WRITE setDashed NOTIFY changed)
    Q_PROPERTY(bool arc READ arc WRITE setArc NOTIFY changed)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY changed)
    Q_PROPERTY(QColor arcColor READ arcColor WRITE setArcColor NOTIFY changed)
public:
    explicit ProgressArc(QQuickItem *parent = nullptr);

    double shown() const { return m_shown; }
    void setShown(double shown);
    bool dashed() const { return m_dashed; }
    void setDashed(bool dashed);
    bool arc() const { return m_arc; }
    void setArc(bool arc);
    QColor trackColor() const { return m_track; }
    void setTrackColor(const QColor &c);
    QColor arcColor() const { return m_arcColor; }
    void setArcColor(const QColor &c);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    template<class T> void set(T &field, const T &value);

    double m_shown = 0;
    bool m_dashed = false;
    bool m_arc = true;
    QColor m_track = Qt::lightGray;
    QColor m_arcColor = Qt::red;
};
