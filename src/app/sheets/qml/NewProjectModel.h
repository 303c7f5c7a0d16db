#pragma once

// The new-project sheet, its three steps in one model.
//
// Step 1: the name (60 characters at most), the tone, the date chips ("No
// date", "In 2 weeks", "In a month", or a day from the day picker) and the
// reminder line. startPicking() moves on to step 2 once: a second Return
// while the first is already picking starts nothing more.
//
// Step 2: the saves in no project (loaded up to 1000), with the service's
// suggestions for the name added to the picks when they come (never taking
// any out); create() sends the project with its picks. A failed create stays
// on step 2 with everything kept (the action shows the toast).
//
// Step 3: the project as the store holds it (or as the service returned it),
// how many saves moved in, the digest it feeds; open it, share it (the share
// sheet comes 0.45 s after this one closes) or go back to the list.

#include "app/sheets/qml/DayPickerModel.h"
#include "app/sheets/qml/PickList.h"

#include "api/Patch.h"
#include "api/Project.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppActions;
class AppModel;
class Router;

class NewProjectModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sheet host makes the new project sheet.")
    Q_PROPERTY(int step READ step NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString tone READ tone WRITE setTone NOTIFY changed)
    Q_PROPERTY(QString cleanName READ cleanName NOTIFY changed)
    // The preview's second line: "0 saves · Feb 3", "0 saves · no date".
    Q_PROPERTY(QString previewLine READ previewLine NOTIFY changed)
    // The date chips: {label, selected, calendar (the day-picker chip), glyph
    // (its symbol, "calendar"; empty for the others), accessibleName}.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(QString dateHint READ dateHint NOTIFY changed)
    Q_PROPERTY(DayPickerModel *picker READ picker CONSTANT)
    // A name is typed, or the sheet is past its first step: a click beside
    // the sheet keeps it.
    Q_PROPERTY(bool holdsInput READ holdsInput NOTIFY changed)

    // Step 2.
    // The unsorted saves in the store's order, as the lazily built grid's
    // rows (saveId, face, picked).
    Q_PROPERTY(PickList *tiles READ tiles CONSTANT)
    // The first load has not finished and nothing is there yet.
    Q_PROPERTY(bool waiting READ waiting NOTIFY itemsChanged)
    Q_PROPERTY(QString countLine READ countLine NOTIFY itemsChanged)
    Q_PROPERTY(QString pickMessage READ pickMessage NOTIFY changed)
    Q_PROPERTY(QString createLabel READ createLabel NOTIFY changed)
    Q_PROPERTY(bool creating READ creating NOTIFY changed)

    // Step 3.
    Q_PROPERTY(QString shownName READ shownName NOTIFY changed)
    Q_PROPERTY(QString shownTone READ shownTone NOTIFY changed)
    Q_PROPERTY(QString cardLine READ cardLine NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(QString nextDigest READ nextDigest NOTIFY changed)

public:
    struct Parts
    {
        AppModel &model;
        Router &router;
        AppActions &actions;
        // The clock and calendar (the current ones when empty), the day picker's too.
        DayPickerModel::Environment clock = {};
    };

    NewProjectModel(Parts parts, std::optional<QString> suggestName, QStringList suggestIds, QObject *parent = nullptr);

    int step() const { return m_step; }
    bool holdsInput() const { return m_step > 1 || !m_name.trimmed().isEmpty(); }
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString tone() const { return m_tone; }
    void setTone(const QString &tone);
    QString dueChip() const { return m_dueChip; }
    std::optional<QString> dueDay() const { return m_dueDay; }
    QString cleanName() const;
    QString previewLine() const;
    QVariantList chips() const;
    QString dateHint() const;
    DayPickerModel *picker() const { return m_picker; }

    PickList *tiles() const { return m_tiles; }
    bool waiting() const;
    QString countLine() const;
    const QSet<QString> &selected() const { return m_selected; }
    QStringList prepicked() const { return m_prepicked; }
    bool prepickDone() const { return m_prepickDone; }
    QString pickMessage() const;
    QString createLabel() const;
    bool creating() const { return m_creating; }
    // The request create() sends now.
    NewProject request() const;

    std::optional<Project> created() const { return m_created; }
    std::optional<Project> shownProject() const;
    QString shownName() const;
    QString shownTone() const;
    QString cardLine() const;
    QString explanation() const;
    QString nextDigest() const;

    // When the sheet shows: the suggested name and saves.
    Q_INVOKABLE void appear();
    // A date chip by its label ("Pick a date" only opens the picker, in the view).
    Q_INVOKABLE void choose(const QString &chip);
    Q_INVOKABLE void startPicking();
    Q_INVOKABLE void toggle(const QString &saveId);
    Q_INVOKABLE void back();
    Q_INVOKABLE void create();
    Q_INVOKABLE void openProject(bool thenShare);
    Q_INVOKABLE void backToProjects();
    // The digest-slot sheet takes this one's place.
    Q_INVOKABLE void changeDigest();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changed();
    void itemsChanged();

private:
    QDateTime now() const;
    Calendar calendar() const;
    void setStep(int step);
    // The grid's rows from the store's list and the picks.
    void refreshTiles();
    void answer(const QVariant &day);
    void dismiss();
    QCoro::Task<> pick();
    QCoro::Task<> send(NewProject request);

    Parts m_parts;
    std::optional<QString> m_suggestName;
    QStringList m_suggestIds;
    DayPickerModel *m_picker;
    PickList *m_tiles;
    int m_step = 1;
    QString m_name;
    QString m_tone = QStringLiteral("sage");
    QString m_dueChip = QStringLiteral("No date");
    std::optional<QString> m_dueDay;
    QSet<QString> m_selected;
    QStringList m_prepicked;
    bool m_prepickDone = false;
    bool m_creating = false;
    std::optional<Project> m_created;
};
