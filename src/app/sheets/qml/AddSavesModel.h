#pragma once

// The add-saves sheet: the person's saves in two scopes (Unsorted, All), a
// search the service runs after a pause in typing (Return and Clear at once),
// picks kept across scopes and searches, and one move of every pick into the
// project. Each change of scope or search starts a load keyed by a new
// generation: an answer that arrives for an older one is ignored, so it can
// neither switch the scope nor stop the spinner of the newer one. The sheet
// closes itself after a move, and when its project leaves the store's
// projects; once the router has let it go, it never closes the router's
// sheet again (another sheet, even one for the same project, is not its own).

#include "api/Save.h"
#include "api/SaveFilters.h"
#include "app/core/ContinuousClock.h"
#include "store/SaveList.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class AppModel;
class LibraryStore;
class Router;
class Toaster;

class AddSavesModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sheet host makes the add-saves sheet.")
    // 0 Unsorted, 1 All; writing it is the person's choice.
    Q_PROPERTY(int scope READ scope WRITE choose NOTIFY scopeChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    // "Add to Trip"; empty while the project is not known (a placeholder bar).
    Q_PROPERTY(QString title READ title NOTIFY viewChanged)
    // The offered saves as pick tile faces (SheetRules::pickTileFace, plus `id`).
    Q_PROPERTY(QVariantList candidates READ candidates NOTIFY candidatesChanged)
    // id → true for every pick.
    Q_PROPERTY(QVariantMap picks READ picks NOTIFY picksChanged)
    Q_PROPERTY(QString moveNote READ moveNote NOTIFY viewChanged)
    Q_PROPERTY(QString addLabel READ addLabel NOTIFY picksChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY picksChanged)
    Q_PROPERTY(bool moving READ moving NOTIFY movingChanged)
    // "skeleton", "error", "grid" or "empty".
    Q_PROPERTY(QString area READ area NOTIFY viewChanged)
    // The search row's spinner: the list loads or refreshes.
    Q_PROPERTY(bool busy READ busy NOTIFY viewChanged)
    // The grid is dimmed while the list refreshes.
    Q_PROPERTY(bool dimmed READ dimmed NOTIFY viewChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY viewChanged)
    Q_PROPERTY(QString errorCode READ errorCode NOTIFY viewChanged)
    Q_PROPERTY(int errorStatus READ errorStatus NOTIFY viewChanged)
    // The error box's retry is under way: the box stays, its button reading
    // "Trying…", until the list answers (a new scope or search ends it).
    Q_PROPERTY(bool retrying READ retrying NOTIFY viewChanged)
    Q_PROPERTY(QString emptyIllustration READ emptyIllustration NOTIFY viewChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY viewChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY viewChanged)
    // The empty state's button ("Show all saves"); empty for none.
    Q_PROPERTY(QString emptyAction READ emptyAction NOTIFY viewChanged)

public:
    struct Parts
    {
        AppModel &model;
        Router &router;
        Toaster &toaster;
        // Times the pause in typing.
        ContinuousClock &clock;
    };

    AddSavesModel(Parts parts, QString projectId, QObject *parent = nullptr);
    ~AddSavesModel() override;

    QString projectId() const { return m_projectId; }
    int scope() const { return m_scope; }
    bool chosen() const { return m_chosen; }
    QString text() const { return m_text; }
    QString query() const { return m_query; }
    SaveFilters filters() const;
    QList<Save> candidateSaves() const;
    QSet<QString> selected() const { return m_selected; }

    QString title() const;
    QVariantList candidates() const { return m_faces; }
    QVariantMap picks() const;
    QString moveNote() const;
    QString addLabel() const;
    bool canAdd() const { return !m_selected.isEmpty(); }
    bool moving() const { return m_moving; }
    QString area() const;
    bool busy() const;
    bool dimmed() const;
    bool hasError() const;
    QString errorCode() const;
    int errorStatus() const;
    QString emptyIllustration() const;
    QString emptyTitle() const;
    QString emptyMessage() const;
    QString emptyAction() const;

    // The scope control and the empty state's button: the person's choice.
    void choose(int scope);
    void setText(const QString &text);
    // Return in the search field: search now.
    Q_INVOKABLE void submit();
    // The clear button: field and search empty at once.
    Q_INVOKABLE void clear();
    Q_INVOKABLE void toggle(const QString &id);
    // The empty state's button: All, keeping the search.
    Q_INVOKABLE void showAll() { choose(1); }
    Q_INVOKABLE void retry();
    bool retrying() const;
    // The main button: move every pick into the project.
    Q_INVOKABLE void add();
    // Close and Escape.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void scopeChanged();
    void textChanged();
    void queryChanged();
    void viewChanged();
    void candidatesChanged();
    void picksChanged();
    void movingChanged();
    // The pick count changed to at least 1: the main button pops.
    void popped();

private:
    LibraryStore &store() const;
    SaveList list() const;
    std::optional<QString> projectName() const;
    std::optional<bool> projectKnown() const;
    void setScope(int scope);
    void setQuery(const QString &query);
    void setMoving(bool moving);
    void load();
    // After the current load: the switch to All, once its list has arrived.
    void decide();
    void refresh();
    void projectsMoved();
    static QCoro::Task<> loading(QPointer<AddSavesModel> self, qint64 generation, SaveFilters filters);
    static QCoro::Task<> moving(QPointer<AddSavesModel> self, LibraryStore &store, Toaster &toaster, QStringList ids,
                                QString projectId, std::optional<QString> name);

    Parts m_parts;
    QString m_projectId;
    int m_scope = 0;
    bool m_chosen = false;
    QString m_text;
    QString m_query;
    QSet<QString> m_selected;
    bool m_moving = false;
    // The router no longer shows this sheet.
    bool m_dismissed = false;
    qint64 m_generation = 0;
    bool m_undecided = false;
    std::optional<bool> m_projectKnown;
    QVariantList m_faces;
    ContinuousClock::Handle m_pause;
    // The failure the running retry answers, and the list it reloads.
    std::optional<APIError> m_retried;
    QString m_retriedKey;
};
