#pragma once

// The project date sheet: the day picker around one project's day. It feeds
// the picker the project's current day (its due moment's day in the current
// time zone, none without a date or without the project) and the person's
// reminder setting, turns the answer into AppActions::setDate() (a day sets
// it, "" clears it, null changes nothing) and then closes the sheet. A
// project the store does not hold is never changed: whatever the answer, the
// sheet only closes. The change runs in the action's own task, which reports
// its result as a toast.

#include "app/sheets/qml/DayPickerModel.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppActions;
class AppModel;
class Router;

class ProjectDateModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sheet host makes the project date sheet.")
    Q_PROPERTY(DayPickerModel *picker READ picker CONSTANT)

public:
    struct Parts
    {
        AppModel &model;
        Router &router;
        AppActions &actions;
        // The picker's clock and calendar (the current ones when empty).
        DayPickerModel::Environment picker = {};
    };

    ProjectDateModel(Parts parts, QString projectId, QObject *parent = nullptr);

    QString projectId() const { return m_projectId; }
    DayPickerModel *picker() const { return m_picker; }
    // The project's day as a day string; none without the project or its date.
    std::optional<QString> currentDay() const;

private:
    void refresh();
    void answer(const QVariant &day);

    Parts m_parts;
    QString m_projectId;
    DayPickerModel *m_picker;
};
