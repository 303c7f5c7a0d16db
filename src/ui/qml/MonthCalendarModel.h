#pragma once
// What the month calendar shows and does: the shown month with its title,
// weekday row and 42 cells (each with its number, states, fill and text colour
// tokens and accessible name), the chevrons' state, and the effects of a click,
// a key, a chevron and the pointer. `day` belongs to the caller: it is written
// only when the person chooses a day, keeping its time of day, never before
// the earliest day; a change of `day` by anyone pages to its month.

#include "ui/MonthGrid.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class MonthCalendarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDateTime day READ day WRITE setDay NOTIFY dayChanged)
    Q_PROPERTY(QDateTime earliest READ earliest WRITE setEarliest NOTIFY earliestChanged)
    Q_PROPERTY(QDateTime month READ month NOTIFY monthChanged)
    Q_PROPERTY(bool forward READ forward NOTIFY monthChanged)
    Q_PROPERTY(QString title READ title NOTIFY monthChanged)
    Q_PROPERTY(QStringList weekdays READ weekdays CONSTANT)
    Q_PROPERTY(QVariantList cells READ cells NOTIFY cellsChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY monthChanged)
    Q_PROPERTY(int hovered READ hovered NOTIFY cellsChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
public:
    explicit MonthCalendarModel(QObject *parent = nullptr);
    // Tests: a calendar in a given zone and language, and a clock for today.
    MonthCalendarModel(MonthGrid grid, std::function<QDateTime()> now, QObject *parent = nullptr);

    QDateTime day() const { return m_day; }
    void setDay(const QDateTime &day);
    QDateTime earliest() const { return m_earliest; }
    // Stored as the start of its day.
    void setEarliest(const QDateTime &earliest);
    QDateTime month() const { return m_month; }
    bool forward() const { return m_forward; }
    QString title() const;
    QStringList weekdays() const { return m_grid.weekdayLabels(); }
    QVariantList cells() const;
    bool canGoBack() const;
    int hovered() const { return m_hovered; }
    bool focused() const { return m_focused; }
    void setFocused(bool focused);

    // A click on cell `index`: chooses its day (nothing on a blank or before
    // the earliest day) and takes keyboard focus.
    Q_INVOKABLE void select(int index);
    // A key press while focused; true for the six keys it handles.
    Q_INVOKABLE bool handleKey(int key);
    // A chevron: pages by `count` months; `day` is not touched.
    Q_INVOKABLE void shiftMonth(int count);
    // The pointer entered or left cell `index`.
    Q_INVOKABLE void hover(int index, bool inside);

Q_SIGNALS:
    void dayChanged();
    void earliestChanged();
    void monthChanged();
    void cellsChanged();
    void focusedChanged();

private:
    void write(const QDateTime &day);
    void showMonth(const QDateTime &month);

    MonthGrid m_grid;
    std::function<QDateTime()> m_now;
    QDateTime m_day;
    QDateTime m_earliest;
    QDateTime m_month;
    bool m_forward = true;
    int m_hovered = -1;
    bool m_focused = false;
};
