#pragma once

// The view models of the three settings sheets the profile and the save
// details open: notifications, the digest's slot and a save's reminder.
//
// None keeps a copy of the user record or the save: what they show is
// derived from the library store when it is read. Every edit runs in a task
// of its own through AppActions::run(), which shows a failure as a toast,
// and the store puts the record back when the service refuses; a sheet
// that closes never waits for its edit. A sheet closes only itself, never
// one that has replaced it meanwhile.

#include "app/sheets/qml/DayPickerModel.h"
#include "ui/Calendar.h"
#include "ui/DigestSlot.h"
#include "ui/MonthGrid.h"
#include "ui/qml/MonthCalendarModel.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AppActions;
class AppModel;
class Router;
struct Save;

// The notification channels: five switches, one edit each.
class NotificationsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sheet host makes the notifications sheet.")
    // {label, sub, on}, in the order of the rows.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    struct Parts
    {
        AppModel &model;
        Router &router;
        AppActions &actions;
    };

    explicit NotificationsModel(Parts parts, QObject *parent = nullptr);

    QVariantList rows() const;

    // A switch flipped to `on`: sends that channel alone.
    Q_INVOKABLE void setChannel(int index, bool on);
    // "Done" or Return.
    Q_INVOKABLE void done();

Q_SIGNALS:
    void changed();

private:
    Parts m_parts;
};

// The digest's weekday and hour, chosen on chips and sent on confirmation.
class DigestSlotModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sheet host makes the digest slot sheet.")
    Q_PROPERTY(int weekday READ weekday NOTIFY slotChanged)
    Q_PROPERTY(int hour READ hour NOTIFY slotChanged)
    // "Zib brings your three picks on Sundays at 9 AM".
    Q_PROPERTY(QString summary READ summary NOTIFY slotChanged)
    // "Set Sundays, 9:00 AM".
    Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY slotChanged)
    // {label, name, weekday}, Sunday first.
    Q_PROPERTY(QVariantList weekdays READ weekdays CONSTANT)
    // Three rows of {label, hour}.
    Q_PROPERTY(QVariantList hourRows READ hourRows CONSTANT)

public:
    using Parts = NotificationsModel::Parts;

    // Starts at the stored slot (the standard one while it is unknown).
    explicit DigestSlotModel(Parts parts, QObject *parent = nullptr);

    const DigestSlot &slot() const { return m_slot; }
    int weekday() const { return int(m_slot.weekday); }
    int hour() const { return int(m_slot.hour); }
    QString summary() const;
    QString confirmLabel() const;
    QVariantList weekdays() const;
    QVariantList hourRows() const;

    Q_INVOKABLE void pickWeekday(int weekday);
    Q_INVOKABLE void pickHour(int hour);
    // The confirm button or Return: sends a changed slot (any slot while the
    // stored one is unknown), then closes at once.
    Q_INVOKABLE void confirm();
    // "Cancel" or Escape.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void slotChanged();

private:
    void close();

    Parts m_parts;
    DigestSlot m_slot;
};

// A save's reminder: a moment from quick picks, the month calendar or the
// time fields, written as the save's `when` with the offset in force at that
// moment; or cleared.
class ReminderModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sheet host makes the reminder sheet.")
    Q_PROPERTY(QString saveId READ saveId CONSTANT)
    Q_PROPERTY(QDateTime at READ at NOTIFY atChanged)
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)
    Q_PROPERTY(bool past READ past NOTIFY stateChanged)
    // The pill: how far away the moment is.
    Q_PROPERTY(QString distance READ distance NOTIFY stateChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY stateChanged)
    // {label, selected}, in the order of Dates::quickMoments.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY stateChanged)
    Q_PROPERTY(int hour READ hour NOTIFY atChanged)
    Q_PROPERTY(int minute READ minute NOTIFY atChanged)
    // The time field's clock, the interface's one: hour 1–12, AM or PM, and
    // the whole time as every other text writes it ("7:00 PM").
    Q_PROPERTY(int clockHour READ clockHour NOTIFY atChanged)
    Q_PROPERTY(bool pm READ pm NOTIFY atChanged)
    Q_PROPERTY(QString clockText READ clockText NOTIFY atChanged)
    // "Remind me in 1 hour", "Remind me tomorrow at 9:00 AM".
    Q_PROPERTY(QString remindLabel READ remindLabel NOTIFY stateChanged)
    // "Clear reminder" while the save has a moment, else "Cancel".
    Q_PROPERTY(QString secondLabel READ secondLabel NOTIFY stateChanged)
    Q_PROPERTY(MonthCalendarModel *calendar READ calendar CONSTANT)

public:
    struct Parts
    {
        AppModel &model;
        Router &router;
        AppActions &actions;
    };
    // The clock and calendar, as the day picker's: empty parts are the
    // current time and Dates::calendar(); the month calendar follows the
    // user's language unless a grid is given.
    using Environment = DayPickerModel::Environment;
    static constexpr int tickMs = 15'000;

    ReminderModel(Parts parts, QString saveId, QObject *parent = nullptr);
    ReminderModel(Parts parts, QString saveId, Environment environment, QObject *parent = nullptr);

    QString saveId() const { return m_saveId; }
    QDateTime at() const { return m_at; }
    QDateTime now() const { return m_now; }
    const std::optional<QString> &chip() const { return m_chip; }
    bool past() const { return m_at <= m_now; }
    QString distance() const;
    QString hint() const;
    QVariantList chips() const;
    int hour() const;
    int minute() const;
    int clockHour() const { return (hour() + 11) % 12 + 1; }
    bool pm() const { return hour() >= 12; }
    QString clockText() const;
    QString remindLabel() const;
    QString secondLabel() const;
    MonthCalendarModel *calendar() const { return m_calendar; }
    // The save's moment or day; none for free text or without the save.
    std::optional<QString> currentMoment() const;

    Q_INVOKABLE void pickChip(int index);
    // The time fields: that time on the chosen day.
    Q_INVOKABLE void setTime(int hour, int minute);
    // The same on the 12-hour clock: 12 AM is midnight, 12 PM noon.
    Q_INVOKABLE void setClock(int clockHour, int minute, bool pm);
    // The main button or Return.
    Q_INVOKABLE void remind();
    // "Clear reminder" / "Cancel", or Escape.
    Q_INVOKABLE void second();
    // The 15-second clock.
    Q_INVOKABLE void tick();

Q_SIGNALS:
    void atChanged();
    void nowChanged();
    void stateChanged();

private:
    void setAt(const QDateTime &at, std::optional<QString> chip);
    void open();
    void write(const Save &save, const std::optional<QString> &when);
    void close();
    Calendar cal() const;

    Parts m_parts;
    QString m_saveId;
    Environment m_env;
    MonthCalendarModel *m_calendar;
    QDateTime m_now;
    QDateTime m_at;
    std::optional<QString> m_chip;
    QTimer m_clock;
};
