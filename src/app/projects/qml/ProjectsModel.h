#pragma once

// The Projects tab's list: the skeleton while the first list loads, the error
// box when that load failed, the empty state (ProjectsEmptyModel) for no
// projects, else the title block with its counts, the grid of cards and the
// service's first suggestion. A person who first finds no projects stays in
// the empty state while this screen lives (ghost mode), so the projects made
// from its templates do not sweep it away.
//
// Everything comes from the library store; every action goes through the
// router. Each time the screen comes on screen it reloads the projects, then
// the suggestions.

#include "app/projects/ProjectsRules.h"
#include "app/projects/qml/ProjectCardsModel.h"
#include "app/projects/qml/ProjectsEmptyModel.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AppActions;
class AppModel;
class Router;

class ProjectsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the projects screen's model.")

    // "skeleton", "error", "empty" or "grid".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(ProjectCardsModel *cards READ cards CONSTANT)
    Q_PROPERTY(ProjectsEmptyModel *empty READ empty CONSTANT)
    // The signed-in person, drawn as "me" among a card's people.
    Q_PROPERTY(QString meId READ meId NOTIFY changed)
    Q_PROPERTY(double gridMaxWidth READ gridMaxWidth CONSTANT)
    Q_PROPERTY(double cardHeight READ cardHeight CONSTANT)
    Q_PROPERTY(double cardSpacing READ cardSpacing CONSTANT)
    Q_PROPERTY(double riseStep READ riseStep CONSTANT)
    Q_PROPERTY(QString newProjectName READ newProjectName CONSTANT)

    Q_PROPERTY(bool hasSuggestion READ hasSuggestion NOTIFY changed)
    Q_PROPERTY(QString suggestionTitle READ suggestionTitle NOTIFY changed)
    Q_PROPERTY(QString suggestionSummary READ suggestionSummary NOTIFY changed)
    Q_PROPERTY(QString suggestionButton READ suggestionButton CONSTANT)
    Q_PROPERTY(QString suggestionButtonName READ suggestionButtonName NOTIFY changed)

    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorCode READ errorCode NOTIFY changed)
    Q_PROPERTY(int errorStatus READ errorStatus NOTIFY changed)

    Q_PROPERTY(QString loadingName READ loadingName CONSTANT)
    // The widths of the skeleton cards' name bars.
    Q_PROPERTY(QVariantList skeletonNameWidths READ skeletonNameWidths CONSTANT)

public:
    struct Parts
    {
        AppModel &model;
        Router &router;
        AppActions &actions;
        // The calendar of the due labels; Dates::calendar() when empty.
        std::function<Calendar()> calendar;
    };

    explicit ProjectsModel(Parts parts, QObject *parent = nullptr);

    QString state() const { return ProjectsRules::stateName(stateValue()); }
    ProjectsRules::State stateValue() const;
    QString title() const { return QStringLiteral("Projects"); }
    QString subtitle() const;
    ProjectCardsModel *cards() const { return m_cards; }
    ProjectsEmptyModel *empty() const { return m_empty; }
    QString meId() const;
    double gridMaxWidth() const { return ProjectsRules::gridMaxWidth; }
    double cardHeight() const { return ProjectsRules::cardHeight(); }
    double cardSpacing() const { return ProjectsRules::cardSpacing; }
    double riseStep() const { return ProjectsRules::riseStep; }
    QString newProjectName() const { return QStringLiteral("New project"); }

    bool hasSuggestion() const;
    QString suggestionTitle() const;
    QString suggestionSummary() const;
    QString suggestionButton() const { return QStringLiteral("Create"); }
    QString suggestionButtonName() const;

    bool hasError() const;
    QString errorCode() const;
    int errorStatus() const;

    QString loadingName() const { return QStringLiteral("Loading projects"); }
    QVariantList skeletonNameWidths() const { return {150, 118, 168}; }
    std::optional<bool> ghostMode() const { return m_ghostMode; }

    Q_INVOKABLE int columns(double width) const { return ProjectsRules::columns(width); }
    Q_INVOKABLE double gridHeight(int count, double width) const
    {
        return ProjectsRules::gridHeight(count, columns(width));
    }

    // The screen came on screen: decides ghost mode, works the cards' date
    // labels out for today and reloads.
    Q_INVOKABLE void shown();
    // A new day began: the cards' date labels and heat follow it (run by a
    // timer at each midnight of the calendar while the screen lives).
    void newDay();
    // How long until the next day begins, from the store's clock.
    qint64 msUntilNextDay() const;
    // The "New project" button and its key.
    Q_INVOKABLE void newProject();
    // A card: opens the project's page (not an optimistic one's).
    Q_INVOKABLE void open(const QString &projectId);
    // The suggestion row's "Create".
    Q_INVOKABLE void createSuggestion();
    // The error box's "Try again".
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> load();
    void projectsMoved();
    void updateCards();
    Calendar calendar() const;

    Parts m_parts;
    ProjectCardsModel *m_cards;
    ProjectsEmptyModel *m_empty;
    std::optional<bool> m_ghostMode;
    bool m_held = false; // whether the store held a list when last seen
    QTimer m_day;
};
