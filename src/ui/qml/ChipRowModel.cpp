/*
 * Turns scroll geometry and hover into fades, chevrons and scroll targets. The geometry setters
 * all go through one method, which compares the derived flags before and after the change and
 * signals only real flips. The target methods just compute an offset; the caller does the
 * scrolling and reports the new offset back.
 */
#include "ui/qml/ChipRowModel.h"

#include <algorithm>
#include <cmath>

ChipRowModel::ChipRowModel(QObject *parent)
    : QObject(parent)
{ }

void ChipRowModel::setOffset(double offset)
{
    setViewport(offset, m_width, m_content);
}
void ChipRowModel::setWidth(double width)
{
    setViewport(m_offset, width, m_content);
}
void ChipRowModel::setContent(double content)
{
    setViewport(m_offset, m_width, content);
}

void ChipRowModel::setViewport(double offset, double width, double content)
{
    if (offset == m_offset && width == m_width && content == m_content)
        return;
    // These must be read before the fields change, or there would be nothing to compare with.
    const bool leading = leadingFade(), trailing = trailingFade();
    const bool back = showsBack(), forward = showsForward();
    m_offset = offset;
    m_width = width;
    m_content = content;
    Q_EMIT viewportChanged();
    // The fades change only when an edge condition flips, not on every offset.
    if (leading != leadingFade() || trailing != trailingFade())
        Q_EMIT edgesChanged();
    if (back != showsBack() || forward != showsForward())
        Q_EMIT chevronsChanged();
}

void ChipRowModel::setHover(bool hover)
{
    if (hover == m_hover)
        return;
    // Hover affects the chevrons but not the fades, so edgesChanged is not raised here.
    const bool back = showsBack(), forward = showsForward();
    m_hover = hover;
    Q_EMIT hoverChanged();
    if (back != showsBack() || forward != showsForward())
        Q_EMIT chevronsChanged();
}

bool ChipRowModel::leadingFade() const
{
    return m_offset > 1;
}

bool ChipRowModel::trailingFade() const
{
    return m_offset + m_width < m_content - 1;
}

double ChipRowModel::wheelTarget(QPointF angle, QPointF pixels) const
{
    // Zero when the content fits, which keeps the clamp's range valid.
    const double last = std::max(0.0, m_content - m_width);
    // The larger of the two axes is the turn; Qt's deltas are positive for
    // up and left, which scroll back.
    auto along = [](QPointF d) { return std::abs(d.x()) > std::abs(d.y()) ? d.x() : d.y(); };
    const double px = along(pixels);
    // Pixels win when present. At offset 100, an angle of -120 gives a delta of -60 and a target
    // of 160.
    const double delta = px != 0 ? px : along(angle) / 120.0 * wheelStep;
    const double target = std::clamp(m_offset - delta, 0.0, last);
    return std::isnan(target) ? m_offset : target;
}

double ChipRowModel::stepTarget(int direction) const
{
    // With width 200 and offset 0, forward aims at 140; content 300 wide cuts that to 100.
    double target = m_offset + direction * m_width * 0.7;
    if (std::isnan(target) || target < 0)
        target = 0;
    return std::min(target, m_content - m_width);
}

#include "moc_ChipRowModel.cpp"
