#pragma once

// The page of one project: the project the router names, from the store's
// page or the projects list; which body shows (loading, error, empty, main);
// its header and more menu by role; the title block with its counts line,
// members, progress and the rename in place; the up-next rows; the first-
// steps card; and the grid of all saves, 40 more each time its end comes into
// view. The page stays while the router's project changes: it follows the new
// id (its grid too: a save opened from it comes from the new project), drops
// any rename in progress, and loads the new project.
//
// Every edit goes through the router (sheets and confirmations) or the
// actions; the page closes itself when its project is gone, or when a load
// of it is refused (the person is no longer in it).

#include "app/library/qml/MasonryModel.h"
#include "app/projects/ProjectPageRules.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AppActions;
class AppModel;
class LinkOpener;
class Router;

class ProjectPageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the project page's model.")

    Q_PROPERTY(QString projectId READ projectId NOTIFY changed)
    // "main", "empty" or "error".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(bool hasProject READ hasProject NOTIFY changed)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(bool isOwner READ isOwner NOTIFY changed)
    Q_PROPERTY(bool shareButtonShown READ shareButtonShown NOTIFY changed)
    // Items of the more menu: { action, text, symbol, destructive }; a divider has no action.
    Q_PROPERTY(QVariantList menu READ menu NOTIFY menuChanged)

    Q_PROPERTY(QString countsLead READ countsLead NOTIFY changed)
    Q_PROPERTY(QString countsEmphasis READ countsEmphasis NOTIFY changed)
    Q_PROPERTY(QString countsName READ countsName NOTIFY changed)
    Q_PROPERTY(bool membersShown READ membersShown NOTIFY changed)
    // { id, name } of every member, for the avatar stack.
    Q_PROPERTY(QVariantList members READ members NOTIFY changed)
    Q_PROPERTY(QString membersText READ membersText NOTIFY changed)
    Q_PROPERTY(QString membersName READ membersName NOTIFY changed)
    Q_PROPERTY(QString meId READ meId NOTIFY changed)
    Q_PROPERTY(int acted READ acted NOTIFY changed)
    Q_PROPERTY(int saves READ saves NOTIFY changed)
    Q_PROPERTY(QString progressTitle READ progressTitle NOTIFY changed)
    Q_PROPERTY(QString progressLine READ progressLine NOTIFY changed)

    Q_PROPERTY(bool upNextShown READ upNextShown NOTIFY changed)
    Q_PROPERTY(QString upNextTitle READ upNextTitle NOTIFY changed)
    Q_PROPERTY(QString upNextDue READ upNextDue NOTIFY changed)
    // { id, title, meta, tone, picture, top, when, by ({ id, name } or null), name }.
    Q_PROPERTY(QVariantList upNext READ upNext NOTIFY changed)

    Q_PROPERTY(MasonryModel *grid READ grid CONSTANT)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)

    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorCode READ errorCode NOTIFY changed)
    Q_PROPERTY(int errorStatus READ errorStatus NOTIFY changed)

    Q_PROPERTY(bool renaming READ renaming NOTIFY renamingChanged)
    Q_PROPERTY(QString nameDraft READ nameDraft WRITE setNameDraft NOTIFY nameDraftChanged)
    // Why the service refused the name the field holds again (empty: none).
    Q_PROPERTY(QString renameError READ renameError NOTIFY renameErrorChanged)

    Q_PROPERTY(int tip READ tip NOTIFY tipChanged)
    // A sheet, a confirmation or a preview is over the page: its back keys rest.
    Q_PROPERTY(bool covered READ covered NOTIFY coveredChanged)
    Q_PROPERTY(QString stepText READ stepText NOTIFY tipChanged)
    Q_PROPERTY(QString stepName READ stepName NOTIFY tipChanged)

public:
    struct Parts
    {
        AppModel &model;
        Router &router;
        AppActions &actions;
        // The calendar of the dates; Dates::calendar() when empty.
        std::function<Calendar()> calendar;
        LinkOpener *opener = nullptr; // else the desktop
    };

    explicit ProjectPageModel(Parts parts, QObject *parent = nullptr);
    ~ProjectPageModel() override;

    QString projectId() const { return m_projectId; }
    std::optional<Project> project() const;
    std::optional<ProjectPage> page() const;
    QString body() const;
    bool hasProject() const { return project().has_value(); }
    bool ready() const;
    QString name() const;
    bool isOwner() const;
    bool shareButtonShown() const;
    QVariantList menu() const { return m_menu; }

    // A new day began: the counts line, the up-next rows and the dates they
    // say follow it (run by a timer at each midnight of the calendar while
    // the page lives).
    void newDay();
    // How long until the next day begins, from the store's clock.
    qint64 msUntilNextDay() const;

    QString countsLead() const { return counts().lead; }
    QString countsEmphasis() const { return counts().emphasis; }
    QString countsName() const { return counts().accessibleLabel; }
    bool membersShown() const;
    QVariantList members() const;
    QString membersText() const;
    QString membersName() const;
    QString meId() const;
    int acted() const;
    int saves() const;
    QString progressTitle() const;
    QString progressLine() const;

    bool upNextShown() const;
    QString upNextTitle() const;
    QString upNextDue() const;
    QVariantList upNext() const;

    MasonryModel *grid() const { return m_grid; }
    bool loadingMore() const;

    bool hasError() const;
    QString errorCode() const;
    int errorStatus() const;

    bool renaming() const { return m_renaming; }
    QString nameDraft() const { return m_nameDraft; }
    QString renameError() const { return m_renameError; }
    // Cut to the name's length at once.
    void setNameDraft(const QString &draft);

    int tip() const { return m_tip; }
    QString stepText() const;
    QString stepName() const;

    // The page came on screen: loads the project.
    Q_INVOKABLE void shown();
    Q_INVOKABLE void back();
    Q_INVOKABLE void share();
    Q_INVOKABLE void addSaves();
    Q_INVOKABLE void changeDate();
    // A menu item by its action.
    Q_INVOKABLE void menuAction(const QString &action);
    Q_INVOKABLE void searchInProject();
    Q_INVOKABLE void retry();
    // The grid's end came into view.
    Q_INVOKABLE void reachedEnd();
    Q_INVOKABLE void advanceStep();
    bool covered() const;

    // Renaming: only the owner starts; Return (submitRename), focus loss and
    // a click outside the field commit; Escape cancels. A name the service
    // refuses comes back in the field with the reason, to be sent again; after
    // Return the field takes the keyboard back too.
    Q_INVOKABLE void startRename();
    Q_INVOKABLE void submitRename();
    Q_INVOKABLE void commitRename();
    Q_INVOKABLE void cancelRename();
    // An up-next row: a click inspects, a double click (or the row's action) opens.
    Q_INVOKABLE void inspect(const QString &saveId);
    Q_INVOKABLE void open(const QString &saveId);

Q_SIGNALS:
    void changed();
    void renamingChanged();
    void nameDraftChanged();
    void renameErrorChanged();
    void tipChanged();
    void menuChanged();
    void coveredChanged();
    // The name field should take the focus (after it exists).
    void focusName();

private:
    void followRouter();
    void storeMoved();
    void projectsMoved();
    void updateGrid();
    QCoro::Task<> load(QString id);
    void setRenaming(bool renaming);
    void setRenameError(const QString &error);
    void sendRename(bool submitted);
    static QCoro::Task<> renamed(QPointer<ProjectPageModel> self, AppActions &actions, Project project, QString typed,
                                 bool submitted);
    ProjectPageRules::CountsLine counts() const;
    std::optional<Save> upNextSave(const QString &saveId) const;
    std::optional<bool> inList() const;
    Calendar calendar() const;
    QVariantList menuItems() const;

    Parts m_parts;
    MasonryModel *m_grid;
    QString m_projectId;
    std::optional<bool> m_inList;
    bool m_renaming = false;
    QString m_renamingId; // the project the rename was started on
    QString m_nameDraft;
    QString m_renameError;
    QVariantList m_menu;
    int m_tip = 0;
    quint64 m_loadRun = 0; // a newer load makes an older one's end moot
    QTimer m_day;
};
