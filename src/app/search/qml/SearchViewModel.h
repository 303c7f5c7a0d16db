#pragma once

// The Search tab: searches every save on the service while the person types.
// The typed text becomes the query once the typing has paused (0.28 s on the
// injected clock); each change of the query, the intent filter, the project
// scope or a retry starts one search run through the library store and
// supersedes the one before, whose answer or error is then dropped. With an
// empty query the screen shows the recent searches and tag suggestions.
//
// The screen is made afresh each time the tab is shown; appeared() starts
// its work and disappeared() stops it. Everything it shows is decided here;
// SearchView.qml draws it.

#include "api/APIError.h"
#include "api/OpenEnum.h"
#include "api/SearchResult.h"
#include "app/core/ContinuousClock.h"
#include "app/search/qml/SearchHitList.h"

#include <QCoroTask>
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppActions;
class AppModel;
class Defaults;
class LibraryStore;
class LinkOpener;
class Router;

class SearchViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home view makes the search screen's model.")

    // What is typed in the field, and the query searched for once the typing paused.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    // The intent filter by its raw value; empty for every intent.
    Q_PROPERTY(QString intent READ intentText NOTIFY intentChanged)
    Q_PROPERTY(QStringList intents READ intents CONSTANT)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    // What the content area shows: "idle", "answer", "error" or "loading".
    Q_PROPERTY(QString content READ content NOTIFY contentChanged)
    Q_PROPERTY(bool spinnerShown READ spinnerShown NOTIFY spinnerShownChanged)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY scopeChanged)

    // The project scope's chip.
    Q_PROPERTY(bool scopeShown READ scopeShown NOTIFY scopeChanged)
    Q_PROPERTY(QString scopeLabel READ scopeLabel NOTIFY scopeChanged)
    Q_PROPERTY(QString scopeAccessibleName READ scopeAccessibleName NOTIFY scopeChanged)

    Q_PROPERTY(QStringList recents READ recents NOTIFY recentsChanged)
    Q_PROPERTY(QStringList suggestedTags READ suggestedTags NOTIFY suggestedTagsChanged)

    // The answer: its identity (a new one builds the rows anew), the count
    // line, the reading notice (empty when none), the rows and, without
    // rows, the no-results box.
    Q_PROPERTY(QString answerIdentity READ answerIdentity NOTIFY resultChanged)
    Q_PROPERTY(QString countLine READ countLine NOTIFY resultChanged)
    Q_PROPERTY(QString readingNotice READ readingNotice NOTIFY resultChanged)
    Q_PROPERTY(SearchHitList *hits READ hits CONSTANT)
    Q_PROPERTY(QString noResultsTitle READ noResultsTitle NOTIFY noResultsChanged)
    Q_PROPERTY(QString noResultsMessage READ noResultsMessage NOTIFY noResultsChanged)
    Q_PROPERTY(QString noResultsButton READ noResultsButton NOTIFY noResultsChanged)

    // The last failure, for the error box.
    Q_PROPERTY(bool hasFailure READ hasFailure NOTIFY failureChanged)
    Q_PROPERTY(QString failureCode READ failureCode NOTIFY failureChanged)
    Q_PROPERTY(int failureStatus READ failureStatus NOTIFY failureChanged)

    // The colour of the query's words in the rows (the design's emberDark).
    Q_PROPERTY(QColor markColor READ markColor WRITE setMarkColor NOTIFY markColorChanged)

public:
    struct Parts
    {
        AppModel &model;
        Router &router;
        AppActions &actions;
        ContinuousClock &clock;
        // Opens links outside the application; null: the desktop.
        LinkOpener *opener = nullptr;
    };

    // The identity of one search run.
    struct Key
    {
        QString q;
        std::optional<Intent> intent;
        QString projectId; // empty: every save
        int retries = 0;

        friend bool operator==(const Key &, const Key &) = default;
    };

    explicit SearchViewModel(Parts parts, QObject *parent = nullptr);
    ~SearchViewModel() override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString query() const { return m_query; }
    const std::optional<Intent> &intent() const { return m_intent; }
    QString intentText() const { return m_intent ? m_intent->rawValue() : QString(); }
    QStringList intents() const;
    const std::optional<SearchResult> &result() const { return m_result; }
    const std::optional<APIError> &failure() const { return m_failure; }
    bool searching() const { return m_searching; }
    int retries() const { return m_retries; }
    Key key() const;
    QString content() const;
    bool spinnerShown() const;
    QString placeholder() const;

    bool scopeShown() const;
    QString scopeLabel() const;
    QString scopeAccessibleName() const;

    QStringList recents() const;
    QStringList suggestedTags() const;

    QString answerIdentity() const;
    QString countLine() const;
    QString readingNotice() const;
    SearchHitList *hits() const { return m_hits; }
    QString noResultsTitle() const;
    QString noResultsMessage() const;
    QString noResultsButton() const;

    bool hasFailure() const { return m_failure.has_value(); }
    QString failureCode() const { return m_failure ? m_failure->code() : QString(); }
    int failureStatus() const { return m_failure ? int(m_failure->status()) : 0; }

    QColor markColor() const { return m_mark; }
    void setMarkColor(const QColor &color);

    // The screen came on screen: the search of the current state runs, the
    // library list loads for the tag suggestions and the field takes focus.
    Q_INVOKABLE void appeared();
    // The screen left: the pause and the search under way are dropped.
    Q_INVOKABLE void disappeared();

    // Return in the field: records the text as a recent search.
    Q_INVOKABLE void submit();
    // Escape in the field: empties it; false (nothing done) when it is empty.
    Q_INVOKABLE bool escape();
    // The clear button: field and query empty at once, focus in the field.
    Q_INVOKABLE void clear();
    // An intent chip by its raw value; empty for "All".
    Q_INVOKABLE void chooseIntent(const QString &raw);
    // The scope chip: search everything.
    Q_INVOKABLE void clearScope();
    // A recent search or a tag: searched at once and recorded.
    Q_INVOKABLE void searchFor(const QString &query);
    Q_INVOKABLE void remember(const QString &query);
    Q_INVOKABLE void clearRecents();
    // The error box's retry: the same search again.
    Q_INVOKABLE void retry();
    // The no-results box's button: leaves the intent filter or the scope.
    Q_INVOKABLE void widen();
    // A row: records the answer's query, then opens the save's details.
    Q_INVOKABLE void showDetails(int row);
    // A row's circle button: the picture of a screenshot, else the link.
    Q_INVOKABLE void openSource(int row);

    // Fixed texts.
    Q_INVOKABLE QString recentName(const QString &query) const;

Q_SIGNALS:
    void textChanged();
    void queryChanged();
    void intentChanged();
    void searchingChanged();
    void contentChanged();
    void spinnerShownChanged();
    void scopeChanged();
    void recentsChanged();
    void suggestedTagsChanged();
    void resultChanged();
    void noResultsChanged();
    void failureChanged();
    void markColorChanged();
    // The field should take the keyboard focus.
    void focusRequested();

private:
    LibraryStore &store() const;
    Defaults &defaults() const;
    std::optional<QString> scopeName() const;
    void setQuery(const QString &query);
    void setIntent(const std::optional<Intent> &intent);
    void setSearching(bool searching);
    void setResult(std::optional<SearchResult> result);
    void setFailure(std::optional<APIError> failure);
    // Starts a run when the key differs from the last one run.
    void follow();
    QCoro::Task<> run(Key key, quint64 serial);

    Parts m_parts;
    SearchHitList *m_hits;
    QColor m_mark;
    QString m_text;
    QString m_query;
    std::optional<Intent> m_intent;
    std::optional<SearchResult> m_result;
    std::optional<APIError> m_failure;
    bool m_searching = false;
    int m_retries = 0;
    bool m_shown = false;
    std::optional<Key> m_lastKey;
    // Raised by every run; a run whose serial is no longer current was superseded.
    quint64 m_serial = 0;
    ContinuousClock::Handle m_pause;
};
