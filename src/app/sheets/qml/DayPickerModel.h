#pragma once

// The day picker: the panel in which a person picks the day a project is
// for. It starts from the day it is given (`value`, empty for none) and
// answers through one signal, answered(): a day string to set that day, an
// empty string to clear the date, or null to leave things as they were. It
// never closes anything itself; whoever shows it closes what holds it.
//
// Everything it shows follows `date`, the chosen day (its time of day is
// ignored): the distance pill, the reminder line, the selected quick-day
// chip, the month calendar and the Set button's label. appear() runs the
// starting-day rule each time the picker comes on screen: `value` when it is
// a day from today on, else the first quick day (the coming weekend, or today
// on a Sunday).
//
// Keys (DayPicker.qml): Return answers the chosen day, even when it equals
// `value`. Escape presses the second button: null while it reads "Cancel",
// the empty string while it reads "Clear date".

#include "ui/Calendar.h"
#include "ui/qml/MonthCalendarModel.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class DayPickerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A sheet makes its day picker.")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    // The day already set; empty when there is none.
    Q_PROPERTY(QString value READ valueText NOTIFY valueChanged)
    Q_PROPERTY(bool remindersOn READ remindersOn WRITE setRemindersOn NOTIFY remindersOnChanged)
    // The chosen day, as an instant of that day (the month calendar's `day`).
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY dateChanged)
    // No day before today's can be chosen.
    Q_PROPERTY(QDateTime earliest READ earliest NOTIFY dateChanged)
    Q_PROPERTY(QString chosenDay READ chosenDay NOTIFY dateChanged)
    // The pill: how far away the chosen day is ("today", "in 3 days", …).
    Q_PROPERTY(QString distance READ distance NOTIFY dateChanged)
    // What the reminders will do for the chosen day.
    Q_PROPERTY(QString hint READ hint NOTIFY hintChanged)
    // The quick days: {label, day, selected}, in order.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY dateChanged)
    // "Set Mon, Jan 5".
    Q_PROPERTY(QString setLabel READ setLabel NOTIFY dateChanged)
    // "Clear date" while a value is set, else "Cancel".
    Q_PROPERTY(QString secondLabel READ secondLabel NOTIFY valueChanged)
    Q_PROPERTY(bool clears READ clears NOTIFY valueChanged)
    Q_PROPERTY(MonthCalendarModel *calendar READ calendar CONSTANT)

public:
    // The clock and the calendar the picker reads; empty parts are the
    // current time and Dates::calendar(). The month calendar follows the
    // user's language unless a grid is given.
    struct Environment
    {
        std::function<QDateTime()> now;
        std::function<Calendar()> calendar;
        std::optional<MonthGrid> grid;
    };
    // The environment with its empty parts filled in.
    static Environment completed(Environment environment);

    explicit DayPickerModel(QObject *parent = nullptr);
    DayPickerModel(Environment environment, QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    const std::optional<QString> &value() const { return m_value; }
    QString valueText() const { return m_value.value_or(QString()); }
    void setValue(const std::optional<QString> &value);
    bool remindersOn() const { return m_remindersOn; }
    void setRemindersOn(bool on);
    QDateTime date() const { return m_date; }
    void setDate(const QDateTime &date);
    QDateTime earliest() const;

    QString chosenDay() const;
    QString distance() const;
    QString hint() const;
    QVariantList chips() const;
    QString setLabel() const;
    QString secondLabel() const;
    bool clears() const { return m_value.has_value(); }
    MonthCalendarModel *calendar() const { return m_calendar; }

    // The picker came on screen: the starting-day rule.
    Q_INVOKABLE void appear();
    // A quick-day chip: its day becomes the chosen day.
    Q_INVOKABLE void pickChip(int index);
    // The Set button, or Return: answers the chosen day.
    Q_INVOKABLE void set();
    // The second button: clears ("") while a value is set, else cancels (null).
    Q_INVOKABLE void second();
    // Escape while the second button cancels: answers null.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    // A day string, "" (clear the date) or null (cancel).
    void answered(const QVariant &day);
    void titleChanged();
    void valueChanged();
    void remindersOnChanged();
    void dateChanged();
    void hintChanged();

private:
    QDateTime now() const;
    Calendar cal() const;

    Environment m_env;
    MonthCalendarModel *m_calendar;
    QString m_title;
    std::optional<QString> m_value;
    bool m_remindersOn = true;
    QDateTime m_date;
};
