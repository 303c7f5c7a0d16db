#pragma once
// The scrolling chip row's edges: from the scroll geometry (offset, visible
// width, content width) and whether the pointer is over the row, which edge
// fades, which chevron shows, and where a chevron's step lands.

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

class ChipRowModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double offset READ offset WRITE setOffset NOTIFY viewportChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY viewportChanged)
    Q_PROPERTY(double content READ content WRITE setContent NOTIFY viewportChanged)
    Q_PROPERTY(bool hover READ hover WRITE setHover NOTIFY hoverChanged)
    Q_PROPERTY(bool leadingFade READ leadingFade NOTIFY edgesChanged)
    Q_PROPERTY(bool trailingFade READ trailingFade NOTIFY edgesChanged)
    Q_PROPERTY(bool showsBack READ showsBack NOTIFY chevronsChanged)
    Q_PROPERTY(bool showsForward READ showsForward NOTIFY chevronsChanged)
    Q_PROPERTY(double fade READ fade CONSTANT)
public:
    // The width of an edge fade, in points.
    static constexpr double fadeWidth = 56;

    explicit ChipRowModel(QObject *parent = nullptr);

    double offset() const { return m_offset; }
    void setOffset(double offset);
    double width() const { return m_width; }
    void setWidth(double width);
    double content() const { return m_content; }
    void setContent(double content);
    bool hover() const { return m_hover; }
    void setHover(bool hover);
    double fade() const { return fadeWidth; }

    // Scrolled past the start (by more than a point).
    bool leadingFade() const;
    // More than a point left to the end.
    bool trailingFade() const;
    bool showsBack() const { return m_hover && leadingFade(); }
    bool showsForward() const { return m_hover && trailingFade(); }

    // Where a chevron of direction -1 (back) or +1 (forward) scrolls to: 70 %
    // of the visible width on, between 0 and the last offset.
    Q_INVOKABLE double stepTarget(int direction) const;
    // Where a turn of the wheel scrolls to: the ordinary vertical wheel turns
    // the row as a sideways wheel does (down or right moves on), by
    // `wheelStep` points a notch (`angle` in eighths of a degree), or by
    // `pixels` where the device gives them (a touchpad). Between 0 and the
    // last offset; the offset itself when the row has nowhere to go, so that
    // the page under it takes the turn instead.
    Q_INVOKABLE double wheelTarget(QPointF angle, QPointF pixels) const;
    static constexpr double wheelStep = 60;

Q_SIGNALS:
    void viewportChanged();
    void hoverChanged();
    void edgesChanged();
    void chevronsChanged();

private:
    void setViewport(double offset, double width, double content);

    double m_offset = 0, m_width = 0, m_content = 0;
    bool m_hover = false;
};
