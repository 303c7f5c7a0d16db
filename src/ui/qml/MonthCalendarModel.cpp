/*
 * Keeps the chosen day, the shown month and the pointer and focus state of a calendar, and derives
 * the cells from them on each read. Clicks and keys ask MonthGrid for the resulting day and go
 * through setDay(), which also pages to that day's month; chevrons page through showMonth() alone.
 * Cell indexes refer to the shown month, blanks included, so they lose their meaning when the
 * month changes.
 */
#include "ui/qml/MonthCalendarModel.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

MonthCalendarModel::MonthCalendarModel(QObject *parent)
    : MonthCalendarModel(
        MonthGrid::system(), [] { return QDateTime::currentDateTime(); }, parent)
{ }

MonthCalendarModel::MonthCalendarModel(MonthGrid grid, std::function<QDateTime()> now, QObject *parent)
    : QObject(parent)
    , m_grid(std::move(grid))
    , m_now(std::move(now))
{
    // Read once, so the chosen day and the shown month start from the same moment.
    const QDateTime today = m_now();
    m_day = today;
    m_earliest = m_grid.startOfDay(QDateTime::fromMSecsSinceEpoch(0));
    m_month = m_grid.monthStart(today);
}

void MonthCalendarModel::setDay(const QDateTime &day)
{
    if (!day.isValid() || day == m_day)
        return;
    m_day = day;
    Q_EMIT dayChanged();
    Q_EMIT cellsChanged();
    // Does nothing when the day is in the month already shown.
    showMonth(m_grid.monthStart(day));
}

void MonthCalendarModel::setEarliest(const QDateTime &earliest)
{
    const QDateTime start = m_grid.startOfDay(earliest);
    if (!start.isValid() || start == m_earliest)
        return;
    m_earliest = start;
    Q_EMIT earliestChanged();
    // canGoBack depends on the earliest day and is notified through monthChanged, so that signal
    // is needed though the month stays.
    Q_EMIT monthChanged();
    Q_EMIT cellsChanged();
}

void MonthCalendarModel::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    Q_EMIT focusedChanged();
    Q_EMIT cellsChanged();
}

QString MonthCalendarModel::title() const
{
    return m_grid.title(m_month);
}

bool MonthCalendarModel::canGoBack() const
{
    return m_grid.canGoBack(m_month, m_earliest);
}

QVariantList MonthCalendarModel::cells() const
{
    // The clock is read at each build, so the today mark is as fresh as the last read of the
    // cells.
    const QDateTime today = m_now();
    QVariantList out;
    int index = 0;
    for (const auto &cell : m_grid.cells(m_month)) {
        QVariantMap c;
        if (!cell) {
            c.insert(u"blank"_s, true);
            out.append(c);
            // Blanks count too, which keeps the index equal to the one hover() and select()
            // receive.
            ++index;
            continue;
        }
        const bool selected = m_grid.sameDay(*cell, m_day);
        const bool isToday = m_grid.sameDay(*cell, today);
        // m_earliest is the start of its day, so the earliest day itself can be chosen.
        const bool enabled = *cell >= m_earliest;
        QString fill = u"clear"_s;
        // Selection wins over hover. Today, when selected, gets "ember" with "onEmber" text;
        // another selected day gets "tint" with "emberDark". A day before the earliest never shows
        // the hover fill, and its text is "mute" even when selected.
        if (selected)
            fill = isToday ? u"ember"_s : u"tint"_s;
        else if (m_hovered == index && enabled)
            fill = u"ghost"_s;
        QString text;
        if (!enabled)
            text = u"mute"_s;
        else if (selected)
            text = isToday ? u"onEmber"_s : u"emberDark"_s;
        else
            text = isToday ? u"ember"_s : u"ink"_s;
        c.insert(u"blank"_s, false);
        c.insert(u"number"_s, QString::number(m_grid.calendar().day(*cell).day()));
        c.insert(u"selected"_s, selected);
        c.insert(u"today"_s, isToday);
        c.insert(u"enabled"_s, enabled);
        c.insert(u"bold"_s, selected || isToday);
        c.insert(u"fill"_s, fill);
        c.insert(u"text"_s, text);
        c.insert(u"ring"_s, selected && m_focused);
        c.insert(u"label"_s, m_grid.dayLabel(*cell, isToday));
        out.append(c);
        ++index;
    }
    return out;
}

void MonthCalendarModel::select(int index)
{
    const auto cells = m_grid.cells(m_month);
    if (index < 0 || index >= cells.size() || !cells[index])
        return;
    // No value from the grid means no change, and focus is not taken either.
    if (const auto written = m_grid.select(m_day, m_earliest, *cells[index])) {
        write(*written);
        setFocused(true);
    }
}

bool MonthCalendarModel::handleKey(int key)
{
    const auto step = MonthGrid::step(key);
    if (!step)
        return false;
    if (const auto written = m_grid.move(m_day, m_earliest, *step)) {
        write(*written);
        setFocused(true);
    }
    // A recognised key counts as handled even when the move yields no day, so it does not travel
    // on to other handlers.
    return true;
}

void MonthCalendarModel::shiftMonth(int count)
{
    const QDateTime target = m_grid.shiftMonth(m_month, count);
    if (target.isValid())
        showMonth(target);
}

void MonthCalendarModel::hover(int index, bool inside)
{
    if (inside) {
        if (index == m_hovered)
            return;
        m_hovered = index;
    } else {
        // A late leave is ignored: if cell 9 is entered before cell 8 is left, m_hovered is 9 and
        // the leave for 8 must not clear it.
        if (m_hovered != index)
            return;
        m_hovered = -1;
    }
    Q_EMIT cellsChanged();
}

void MonthCalendarModel::write(const QDateTime &day)
{
    setDay(day);
}

void MonthCalendarModel::showMonth(const QDateTime &month)
{
    if (month == m_month)
        return;
    // Compared before m_month is overwritten; views can read from it which way the page turned.
    m_forward = month > m_month;
    m_month = month;
    // The same index now stands for another day, so the old hover would light the wrong cell.
    m_hovered = -1;
    Q_EMIT monthChanged();
    Q_EMIT cellsChanged();
}

#include "moc_MonthCalendarModel.cpp"
