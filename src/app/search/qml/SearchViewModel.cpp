#include "app/search/qml/SearchViewModel.h"

#include "api/SaveFilters.h"
#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/LinkHelpers.h"
#include "app/core/Router.h"
#include "app/search/SearchRules.h"
#include "services/Defaults.h"
#include "store/LibraryStore.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// Lets a started task run on by itself.
void detach(QCoro::Task<> &&task)
{
    QCoro::Task<> running = std::move(task);
}

} // namespace

SearchViewModel::SearchViewModel(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
    , m_hits(new SearchHitList(this))
{
    LibraryStore &s = store();
    m_hits->setUserId(s.userId());
    connect(&s, &LibraryStore::userIdChanged, this, [this] { m_hits->setUserId(store().userId()); });
    const auto scopeMoved = [this] {
        Q_EMIT scopeChanged();
        Q_EMIT noResultsChanged();
    };
    connect(&s, &LibraryStore::projectsChanged, this, scopeMoved);
    connect(&s, &LibraryStore::projectPagesChanged, this, scopeMoved);
    connect(&s, &LibraryStore::projectPageChanged, this, scopeMoved);
    connect(&s, &LibraryStore::listsChanged, this, &SearchViewModel::suggestedTagsChanged);
    connect(&s, &LibraryStore::listChanged, this, [this](const SaveFilters &filters) {
        if (filters == SaveFilters::library())
            Q_EMIT suggestedTagsChanged();
    });
    connect(&defaults(), &Defaults::changed, this, [this](const QString &key) {
        if (key == QLatin1String(SearchRules::recentsKey))
            Q_EMIT recentsChanged();
    });
    connect(&m_parts.router, &Router::searchProjectIdChanged, this, [this, scopeMoved] {
        scopeMoved();
        follow();
    });
    connect(&m_parts.router, &Router::searchFocusChanged, this, [this] {
        if (m_shown)
            Q_EMIT focusRequested();
    });
}

SearchViewModel::~SearchViewModel()
{
    if (m_pause)
        m_pause->cancel();
}

LibraryStore &SearchViewModel::store() const
{
    return m_parts.model.store();
}

Defaults &SearchViewModel::defaults() const
{
    return m_parts.model.services().defaults();
}

// ---- State ----

void SearchViewModel::setText(const QString &text)
{
    if (text == m_text)
        return;
    const bool spinner = spinnerShown();
    m_text = text;
    Q_EMIT textChanged();
    // Every keystroke restarts the pause; blank text needs none.
    if (m_pause)
        m_pause->cancel();
    m_pause.reset();
    const QString typed = SearchRules::trimmed(text);
    if (typed.isEmpty()) {
        setQuery(typed);
    } else {
        m_pause = m_parts.clock.sleep(SearchRules::typingPause, [this, typed] {
            m_pause.reset();
            setQuery(typed);
        });
    }
    if (spinner != spinnerShown())
        Q_EMIT spinnerShownChanged();
}

void SearchViewModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    const bool spinner = spinnerShown();
    const QString before = content();
    m_query = query;
    Q_EMIT queryChanged();
    if (before != content())
        Q_EMIT contentChanged();
    if (spinner != spinnerShown())
        Q_EMIT spinnerShownChanged();
    follow();
}

void SearchViewModel::setIntent(const std::optional<Intent> &intent)
{
    if (intent == m_intent)
        return;
    m_intent = intent;
    Q_EMIT intentChanged();
    Q_EMIT noResultsChanged();
    follow();
}

void SearchViewModel::setSearching(bool searching)
{
    if (searching == m_searching)
        return;
    const bool spinner = spinnerShown();
    m_searching = searching;
    Q_EMIT searchingChanged();
    if (spinner != spinnerShown())
        Q_EMIT spinnerShownChanged();
}

void SearchViewModel::setResult(std::optional<SearchResult> result)
{
    if (!result && !m_result)
        return;
    const QString before = content();
    const QString identity = answerIdentity();
    m_result = std::move(result);
    if (m_result)
        m_hits->setHits(m_result->items, m_result->q, identity != answerIdentity());
    else
        m_hits->setHits({}, {}, true);
    Q_EMIT resultChanged();
    Q_EMIT noResultsChanged();
    if (before != content())
        Q_EMIT contentChanged();
}

void SearchViewModel::setFailure(std::optional<APIError> failure)
{
    if (!failure && !m_failure)
        return;
    const QString before = content();
    m_failure = std::move(failure);
    Q_EMIT failureChanged();
    if (before != content())
        Q_EMIT contentChanged();
}

QStringList SearchViewModel::intents() const
{
    QStringList raws;
    for (const Intent &intent : Intent::all())
        raws.append(intent.rawValue());
    return raws;
}

SearchViewModel::Key SearchViewModel::key() const
{
    return {m_query, m_intent, m_parts.router.searchProjectId(), m_retries};
}

QString SearchViewModel::content() const
{
    if (m_query.isEmpty())
        return u"idle"_s;
    if (m_result)
        return u"answer"_s;
    if (m_failure)
        return u"error"_s;
    return u"loading"_s;
}

bool SearchViewModel::spinnerShown() const
{
    return !m_text.isEmpty() && (m_searching || SearchRules::trimmed(m_text) != m_query);
}

QString SearchViewModel::placeholder() const
{
    const QString id = m_parts.router.searchProjectId();
    if (!id.isEmpty()) {
        if (const auto project = store().project(id))
            return u"Search "_s + project->name;
    }
    return u"Words, notes, what’s in the picture…"_s;
}

// ---- Scope ----

std::optional<QString> SearchViewModel::scopeName() const
{
    const QString id = m_parts.router.searchProjectId();
    if (id.isEmpty())
        return std::nullopt;
    if (const auto project = store().project(id))
        return project->name;
    return SearchRules::unknownProjectName();
}

bool SearchViewModel::scopeShown() const
{
    return scopeName().has_value();
}

QString SearchViewModel::scopeLabel() const
{
    const auto name = scopeName();
    return name ? u"In "_s + *name + u"  ✕"_s : QString();
}

QString SearchViewModel::scopeAccessibleName() const
{
    const auto name = scopeName();
    return name ? u"Searching "_s + *name + u". Search everything instead"_s : QString();
}

// ---- Idle content ----

QStringList SearchViewModel::recents() const
{
    return SearchRules::recents(defaults().value(QLatin1String(SearchRules::recentsKey)).toString());
}

QStringList SearchViewModel::suggestedTags() const
{
    return SearchRules::suggestedTags(store().list(SaveFilters::library()).items);
}

QString SearchViewModel::recentName(const QString &query) const
{
    return u"Search "_s + query;
}

// ---- The answer ----

QString SearchViewModel::answerIdentity() const
{
    if (!m_result)
        return {};
    return m_result->q + u'|' + intentText() + u'|' + m_parts.router.searchProjectId();
}

QString SearchViewModel::countLine() const
{
    return m_result ? SearchRules::countLine(*m_result) : QString();
}

QString SearchViewModel::readingNotice() const
{
    return m_result ? SearchRules::readingNotice(m_result->pending) : QString();
}

QString SearchViewModel::noResultsTitle() const
{
    return m_result ? SearchRules::noResults(m_result->q, m_intent, scopeName()).title : QString();
}

QString SearchViewModel::noResultsMessage() const
{
    return m_result ? SearchRules::noResults(m_result->q, m_intent, scopeName()).message : QString();
}

QString SearchViewModel::noResultsButton() const
{
    return m_result ? SearchRules::noResults(m_result->q, m_intent, scopeName()).button : QString();
}

void SearchViewModel::setMarkColor(const QColor &color)
{
    if (color == m_mark)
        return;
    m_mark = color;
    m_hits->setMark(color);
    Q_EMIT markColorChanged();
}

// ---- Runs ----

void SearchViewModel::appeared()
{
    if (m_shown)
        return;
    m_shown = true;
    m_lastKey.reset();
    follow();
    detach(store().loadList(SaveFilters::library(), false, SearchRules::libraryLimit));
    Q_EMIT focusRequested();
}

void SearchViewModel::disappeared()
{
    if (!m_shown)
        return;
    m_shown = false;
    if (m_pause)
        m_pause->cancel();
    m_pause.reset();
    // The run under way is dropped; nothing waits for it any more.
    ++m_serial;
    m_lastKey.reset();
    setSearching(false);
}

void SearchViewModel::follow()
{
    if (!m_shown)
        return;
    const Key now = key();
    if (m_lastKey && *m_lastKey == now)
        return;
    m_lastKey = now;
    const quint64 serial = ++m_serial;
    if (now.q.isEmpty()) {
        setResult(std::nullopt);
        // The run before, if any, was superseded and writes nothing more: no
        // run is waiting now.
        setSearching(false);
        return;
    }
    setSearching(true);
    detach(run(now, serial));
}

QCoro::Task<> SearchViewModel::run(Key key, quint64 serial)
{
    QPointer<SearchViewModel> self(this);
    LibraryStore &s = store();
    std::optional<SearchResult> answer;
    std::optional<APIError> error;
    const std::optional<QString> projectId
        = key.projectId.isEmpty() ? std::nullopt : std::optional<QString>(key.projectId);
    try {
        // Awaited as a named task: GCC 12 may destroy a temporary of a
        // co_await expression twice.
        auto call = s.search(key.q, key.intent, projectId);
        answer = co_await std::move(call);
    } catch (const APIError &e) {
        error = e;
    } catch (const std::exception &e) {
        error = APIError(0, u"UNKNOWN"_s, QString::fromUtf8(e.what()));
    } catch (...) {
        error = APIError(0, u"UNKNOWN"_s, u"Something went wrong"_s);
    }
    // A superseded run writes nothing.
    if (!self || serial != m_serial)
        co_return;
    if (answer) {
        setResult(std::move(answer));
        setFailure(std::nullopt);
    } else {
        setFailure(std::move(error));
        setResult(std::nullopt);
    }
    setSearching(false);
}

// ---- Actions ----

void SearchViewModel::submit()
{
    remember(m_text);
}

bool SearchViewModel::escape()
{
    if (m_text.isEmpty())
        return false;
    setText(QString());
    return true;
}

void SearchViewModel::clear()
{
    setText(QString());
    setQuery(QString());
    Q_EMIT focusRequested();
}

void SearchViewModel::chooseIntent(const QString &raw)
{
    setIntent(raw.isEmpty() ? std::nullopt : Intent::fromRawValue(raw));
}

void SearchViewModel::clearScope()
{
    m_parts.router.setSearchProjectId(QString());
}

void SearchViewModel::searchFor(const QString &query)
{
    setText(query);
    setQuery(SearchRules::trimmed(query));
    remember(query);
}

void SearchViewModel::remember(const QString &query)
{
    const QString key = QLatin1String(SearchRules::recentsKey);
    const QString stored = defaults().value(key).toString();
    const QString next = SearchRules::remember(stored, query);
    if (next != stored)
        defaults().setValue(key, next);
}

void SearchViewModel::clearRecents()
{
    defaults().setValue(QLatin1String(SearchRules::recentsKey), QString());
}

void SearchViewModel::retry()
{
    ++m_retries;
    follow();
}

void SearchViewModel::widen()
{
    if (!m_result || !m_result->items.isEmpty())
        return;
    switch (SearchRules::noResults(m_result->q, m_intent, scopeName()).action) {
    case SearchRules::NoResults::Action::leaveIntent: setIntent(std::nullopt); break;
    case SearchRules::NoResults::Action::leaveScope: clearScope(); break;
    case SearchRules::NoResults::Action::none: break;
    }
}

void SearchViewModel::showDetails(int row)
{
    if (!m_result || row < 0 || row >= m_hits->count())
        return;
    const QString id = m_hits->hits()[row].id();
    remember(m_result->q);
    m_parts.router.inspect(id);
}

void SearchViewModel::openSource(int row)
{
    if (row < 0 || row >= m_hits->count())
        return;
    const Save save = m_hits->hits()[row].save;
    if (save.isScreenshot())
        m_parts.actions.openPicture(save);
    else
        openLink(save, m_parts.opener ? *m_parts.opener : LinkOpener::desktop());
}

#include "moc_SearchViewModel.cpp"
