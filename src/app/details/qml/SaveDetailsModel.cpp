#include "app/details/qml/SaveDetailsModel.h"

#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/ErrorPresentation.h"
#include "app/core/LinkHelpers.h"
#include "app/core/Router.h"
#include "app/core/Toaster.h"
#include "app/details/DetailsRules.h"
#include "design/Lu.h"
#include "ui/Dates.h"
#include "ui/Graphemes.h"
#include "ui/Phrases.h"
#include "ui/SavePicture.h"

#include <QPointF>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
namespace rules = DetailsRules;

SaveDetailsModel::SaveDetailsModel(Parts parts, QString saveId, QString fromProject, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_saveId(std::move(saveId))
    , m_fromProject(std::move(fromProject))
{
    LibraryStore &store = m_parts.model.store();
    // Any copy of the save, the project, the reading set or the user may change what shows.
    for (auto signal :
         {&LibraryStore::saveCacheChanged, &LibraryStore::listsChanged, &LibraryStore::projectPagesChanged,
          &LibraryStore::digestChanged, &LibraryStore::projectsChanged, &LibraryStore::readingChanged,
          &LibraryStore::userIdChanged, &LibraryStore::remindersOnChanged, &LibraryStore::meChanged})
        connect(&store, signal, this, &SaveDetailsModel::refresh);
    connect(&store, &LibraryStore::listChanged, this, &SaveDetailsModel::refresh);
    connect(&store, &LibraryStore::projectPageChanged, this, &SaveDetailsModel::refresh);
    Router &router = m_parts.router;
    connect(&router, &Router::inspectedChanged, this, &SaveDetailsModel::inspectedChanged);
    for (auto signal : {&Router::sheetChanged, &Router::confirmChanged, &Router::lookingAtChanged})
        connect(&router, signal, this, &SaveDetailsModel::changed);
    refresh();
    QMetaObject::invokeMethod(this, &SaveDetailsModel::start, Qt::QueuedConnection);
}

SaveDetailsModel::~SaveDetailsModel()
{
    commitTitle();
    commitWhy();
}

void SaveDetailsModel::start()
{
    if (m_started)
        return;
    m_started = true;
    load();
}

void SaveDetailsModel::load()
{
    auto task = [](QPointer<SaveDetailsModel> self, LibraryStore &store, Router &router, Toaster &toaster,
                   QString id) -> QCoro::Task<> {
        const LibraryStore::SaveLoad answer = co_await store.fetchSave(id);
        if (!self || answer.save || store.save(id))
            co_return;
        // Nothing to show: the pane closes, saying why.
        if (answer.error && answer.error->code() != "NOT_FOUND"_L1)
            presentError(std::make_exception_ptr(*answer.error), toaster);
        else
            toaster.show(u"That one’s gone"_s);
        if (router.inspected() == id)
            router.closeInspector();
    };
    task(this, m_parts.model.store(), m_parts.router, m_parts.toaster, m_saveId);
}

void SaveDetailsModel::inspectedChanged()
{
    if (m_parts.router.inspected() == m_saveId)
        return;
    commitTitle();
    commitWhy();
}

void SaveDetailsModel::refresh()
{
    const LibraryStore &store = m_parts.model.store();
    const bool wasReading = m_reading;
    const std::optional<QString> wasStatus = m_save ? std::optional<QString>(m_save->status.rawValue()) : std::nullopt;
    m_save = store.save(m_saveId);
    if (m_save) {
        m_mine = rules::mine(*m_save, store.userId());
        m_project = store.project(m_save->projectId.value_or(QString()));
        m_adder = rules::adder(*m_save, m_mine, m_project);
        m_reading = rules::reading(*m_save, store.reading().contains(m_saveId));
    } else {
        m_mine = true;
        m_project.reset();
        m_adder.reset();
        m_reading = false;
    }
    if (wasStatus && m_save && (m_reading != wasReading || m_save->status.rawValue() != *wasStatus))
        Q_EMIT statusMoving();
    Q_EMIT changed();
}

void SaveDetailsModel::send(std::function<QCoro::Task<>()> work)
{
    // Not tied to the pane: it finishes after the pane has gone.
    m_parts.actions.run(std::move(work));
}

LinkOpener &SaveDetailsModel::opener() const
{
    return m_parts.opener ? *m_parts.opener : LinkOpener::desktop();
}

QDateTime SaveDetailsModel::now() const
{
    return m_parts.model.store().now();
}

Calendar SaveDetailsModel::calendar() const
{
    return m_parts.calendar ? m_parts.calendar() : Dates::calendar();
}

bool SaveDetailsModel::covered() const
{
    const Router &r = m_parts.router;
    return r.sheet().has_value() || r.confirm().has_value() || !r.lookingAt().isEmpty();
}

// ---- Picture ----

QString SaveDetailsModel::tone() const
{
    return m_save ? m_save->tone : QString();
}

QUrl SaveDetailsModel::pictureUrl() const
{
    if (!m_save)
        return {};
    return pictureURL(*m_save).value_or(QUrl());
}

QString SaveDetailsModel::placeholderLabel() const
{
    // Only a save without any picture shows its label over the stripes.
    if (!m_save || pictureURL(*m_save))
        return {};
    return m_save->label.value_or(QString());
}

double SaveDetailsModel::heroHeight() const
{
    return m_save ? rules::heroSize(*m_save).height : 200;
}

bool SaveDetailsModel::heroTall() const
{
    return m_save && rules::heroSize(*m_save).tall;
}

bool SaveDetailsModel::topAligned() const
{
    return m_save && m_save->origin == "image"_L1;
}

bool SaveDetailsModel::video() const
{
    return m_save && m_save->isVideo();
}

QString SaveDetailsModel::pictureName() const
{
    return m_save ? rules::pictureName(*m_save) : QString();
}

QString SaveDetailsModel::sourceLabel() const
{
    return m_save ? Phrases::sourceLabel(*m_save) : QString();
}

// ---- Source, title, adder, caption, banner ----

QString SaveDetailsModel::sourceName() const
{
    return m_save ? Phrases::sourceName(*m_save).toUpper() : QString();
}

QString SaveDetailsModel::handleRun() const
{
    return m_save ? rules::handleRun(*m_save) : QString();
}

QString SaveDetailsModel::titleText() const
{
    if (m_titleDraft)
        return *m_titleDraft;
    return m_save ? m_save->title : QString();
}

QString SaveDetailsModel::titleHint() const
{
    return m_mine ? u"Edit the title"_s : QString();
}

QVariantMap SaveDetailsModel::adderPerson() const
{
    if (!m_adder)
        return {{u"id"_s, QString()}, {u"name"_s, QString()}};
    return {{u"id"_s, m_adder->id}, {u"name"_s, m_adder->name}};
}

QString SaveDetailsModel::adderName() const
{
    return m_adder ? m_adder->name : QString();
}

QString SaveDetailsModel::adderProject() const
{
    return m_project ? m_project->name : QString();
}

QString SaveDetailsModel::caption() const
{
    return m_save ? m_save->caption.value_or(QString()) : QString();
}

QString SaveDetailsModel::adderLine() const
{
    if (!m_adder)
        return {};
    QString line = u"Added by <b>"_s + m_adder->name.toHtmlEscaped() + u"</b>"_s;
    if (m_project)
        line += u" to "_s + m_project->name.toHtmlEscaped();
    return line;
}

QString SaveDetailsModel::captionLine() const
{
    return u"<span style=\"font-weight:600\">Zib sees</span> "_s + caption().toHtmlEscaped();
}

QString SaveDetailsModel::banner() const
{
    if (!m_save)
        return {};
    if (m_reading)
        return u"reading"_s;
    return m_save->status == SaveStatus::Failed ? u"failed"_s : QString();
}

// ---- Open buttons and action row ----

bool SaveDetailsModel::openArrow() const
{
    return m_save && !m_save->isScreenshot();
}

bool SaveDetailsModel::openLinkShown() const
{
    return m_save && m_save->isScreenshot() && rules::extractedLink(*m_save);
}

bool SaveDetailsModel::doneShown() const
{
    return m_save && m_save->status == SaveStatus::Ready;
}

bool SaveDetailsModel::done() const
{
    return m_save && m_save->isDone();
}

QString SaveDetailsModel::doneLabel() const
{
    return m_save ? rules::doneLabel(*m_save) : QString();
}

bool SaveDetailsModel::shareShown() const
{
    return m_save && rules::shareURL(*m_save);
}

bool SaveDetailsModel::removeShown() const
{
    return m_save && rules::canRemove(*m_save, m_fromProject, m_mine);
}

QString SaveDetailsModel::removeLabel() const
{
    return rules::removeLabel(m_project);
}

// ---- Why, intent, note ----

QString SaveDetailsModel::whyLabel() const
{
    return rules::whyLabel(m_mine, m_adder ? Phrases::firstName(m_adder->name) : QString());
}

bool SaveDetailsModel::guessShown() const
{
    return m_save && !m_save->intentSetByUser;
}

QVariantList SaveDetailsModel::intents() const
{
    QVariantList chips;
    for (const Intent &intent : Intent::all()) {
        chips.append(QVariantMap{{u"label"_s, intent.rawValue()},
                                 {u"selected"_s, m_save && m_save->intent.rawValue() == intent.rawValue()}});
    }
    return chips;
}

bool SaveDetailsModel::noteShown() const
{
    return m_save && rules::noteShown(*m_save, m_mine);
}

QString SaveDetailsModel::noteText() const
{
    if (m_whyDraft)
        return *m_whyDraft;
    return m_save ? m_save->why.value_or(QString()) : QString();
}

QString SaveDetailsModel::notePlaceholder() const
{
    return m_save ? rules::notePlaceholder(*m_save) : QString();
}

bool SaveDetailsModel::counterShown() const
{
    return Graphemes::count(noteText()) >= rules::counterFrom;
}

QString SaveDetailsModel::counterText() const
{
    return QString::number(Graphemes::count(noteText())) + u"/80"_s;
}

QString SaveDetailsModel::counterName() const
{
    return QString::number(Graphemes::count(noteText())) + u" of 80 characters"_s;
}

bool SaveDetailsModel::counterFull() const
{
    return Graphemes::count(noteText()) >= rules::textLimit;
}

// ---- Moment ----

bool SaveDetailsModel::momentShown() const
{
    return m_save && rules::momentShown(*m_save, m_mine);
}

bool SaveDetailsModel::momentChipShown() const
{
    return m_save && m_save->when && !m_save->when->isEmpty();
}

QString SaveDetailsModel::momentLabel() const
{
    if (!m_save || !m_save->when)
        return {};
    return Dates::whenText(m_save->when, now(), calendar()).value_or(*m_save->when);
}

bool SaveDetailsModel::momentBell() const
{
    return m_save && rules::whenIsDate(*m_save);
}

QString SaveDetailsModel::momentName() const
{
    if (!m_save || !m_mine)
        return momentLabel();
    if (momentBell())
        return u"Reminder "_s + momentLabel() + u", change"_s;
    return m_save->when.value_or(QString()) + u", click to clear"_s;
}

bool SaveDetailsModel::remindMeShown() const
{
    return m_save && m_mine && !momentBell();
}

QString SaveDetailsModel::momentCaption() const
{
    if (!m_save)
        return {};
    if (!m_mine)
        return (m_adder ? Phrases::firstName(m_adder->name) : QString()) + u"’s reminder"_s;
    return Dates::whenCaption(m_save->when, m_save->remindAt, m_parts.model.store().remindersOn(), now(), calendar());
}

bool SaveDetailsModel::momentPast() const
{
    if (!m_save || !m_mine || !momentBell())
        return false;
    return Dates::saveReminder(*m_save->when, m_parts.model.store().remindersOn(), now(), calendar())
        == Dates::Reminder::past;
}

// ---- Project ----

QVariantList SaveDetailsModel::projectChips() const
{
    if (!m_save)
        return {};
    const std::optional<QString> &value = m_save->projectId;
    QVariantList chips;
    chips.append(QVariantMap{{u"id"_s, QString()},
                             {u"name"_s, u"No project"_s},
                             {u"tone"_s, QString()},
                             {u"line"_s, u"Library only"_s},
                             {u"selected"_s, !value.has_value()},
                             {u"enabled"_s, true},
                             {u"accessibleName"_s, u"No project, Library only"_s}});
    const QList<Project> projects = m_parts.model.store().projects().value_or(QList<Project>());
    for (const Project &project : rules::projectOrder(projects, value)) {
        const QString line = rules::projectLine(project);
        chips.append(QVariantMap{{u"id"_s, project.id},
                                 {u"name"_s, project.name},
                                 // Swatches of unknown tones are sage.
                                 {u"tone"_s, Lu::toneFromName(project.tone) ? project.tone : u"sage"_s},
                                 {u"line"_s, line},
                                 {u"selected"_s, value == project.id},
                                 {u"enabled"_s, rules::projectChoosable(project)},
                                 {u"accessibleName"_s, project.name + u", "_s + line}});
    }
    return chips;
}

QString SaveDetailsModel::footer() const
{
    return m_save ? rules::footer(*m_save) : QString();
}

// ---- Drafts ----

QString SaveDetailsModel::editTitle(const QString &text)
{
    return edit(m_titleDraft, m_save ? m_save->title : QString(), text);
}

QString SaveDetailsModel::editWhy(const QString &text)
{
    return edit(m_whyDraft, m_save ? m_save->why.value_or(QString()) : QString(), text);
}

QString SaveDetailsModel::edit(std::optional<QString> &draft, const QString &stored, const QString &text)
{
    const QString kept = rules::cutDraft(text, stored, draft.value_or(stored));
    // The field showing the stored text again is no edit.
    if (!draft && kept == stored) {
        if (kept != text)
            Q_EMIT changed();
        return kept;
    }
    // A field holding more than is kept shows what is kept again.
    if (draft != kept || kept != text) {
        draft = kept;
        Q_EMIT changed();
    }
    return kept;
}

void SaveDetailsModel::commitTitle()
{
    if (!m_titleDraft)
        return;
    const std::optional<Save> save = m_parts.model.store().save(m_saveId);
    if (!save)
        return; // the draft stays
    const QString typed = *std::exchange(m_titleDraft, std::nullopt);
    const QString text = rules::cleaned(typed);
    m_titleError.clear();
    Q_EMIT changed();
    if (text.isEmpty() || text == save->title)
        return;
    SavePatch patch;
    patch.title = text;
    sendDraft(true, *save, patch, typed);
}

void SaveDetailsModel::commitWhy()
{
    if (!m_whyDraft)
        return;
    const std::optional<Save> save = m_parts.model.store().save(m_saveId);
    if (!save)
        return;
    const QString typed = *std::exchange(m_whyDraft, std::nullopt);
    const QString text = rules::cleaned(typed);
    m_whyError.clear();
    Q_EMIT changed();
    if (text == save->why.value_or(QString()))
        return;
    SavePatch patch;
    patch.why = text.isEmpty() ? Patch<QString>::clear() : Patch<QString>::set(text);
    sendDraft(false, *save, patch, typed);
}

void SaveDetailsModel::sendDraft(bool title, const Save &save, SavePatch patch, const QString &typed)
{
    // Not tied to the pane: it finishes after the pane has gone.
    sendingDraft(this, m_parts.actions, save, std::move(patch), title, typed);
}

QCoro::Task<> SaveDetailsModel::sendingDraft(QPointer<SaveDetailsModel> self, AppActions &actions, Save save,
                                             SavePatch patch, bool title, QString typed)
{
    std::exception_ptr failure;
    try {
        co_await actions.patch(std::move(save), std::move(patch));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // A pane still shown takes the draft back; one that has gone, or is
    // making way for another save, leaves the toast to tell.
    const std::optional<QString> reason = errorToast(failure);
    if (self && reason && self->m_parts.router.inspected() == self->m_saveId)
        self->refused(title, typed, *reason);
    else
        presentError(failure, actions.toaster());
}

void SaveDetailsModel::refused(bool title, const QString &typed, const QString &reason)
{
    // What was typed since stays as it is; the reason shows all the same.
    std::optional<QString> &draft = title ? m_titleDraft : m_whyDraft;
    if (!draft)
        draft = typed;
    (title ? m_titleError : m_whyError) = reason;
    Q_EMIT changed();
}

// ---- Actions ----

void SaveDetailsModel::close()
{
    if (m_parts.router.inspected() == m_saveId)
        m_parts.router.closeInspector();
}

void SaveDetailsModel::openSource()
{
    if (!m_save)
        return;
    if (m_save->isScreenshot())
        m_parts.actions.openPicture(*m_save);
    else
        openLink(*m_save, opener());
}

void SaveDetailsModel::openFoundLink()
{
    if (!m_save)
        return;
    if (const std::optional<QUrl> link = rules::extractedLink(*m_save))
        opener().open(*link);
}

void SaveDetailsModel::reread()
{
    if (!m_save || !m_mine)
        return;
    AppActions &actions = m_parts.actions;
    send([&actions, save = *m_save]() { return actions.reread(save); });
}

void SaveDetailsModel::toggleDone(double x, double y)
{
    if (!doneShown())
        return;
    m_parts.actions.toggleDone(*m_save, QPointF(x, y));
}

bool SaveDetailsModel::copyLink()
{
    return shareShown() && ::copyLink(*m_save);
}

QUrl SaveDetailsModel::mailLink(const QUrl &link)
{
    QUrl mail(u"mailto:"_s);
    QUrlQuery query;
    query.addQueryItem(u"body"_s, QString::fromUtf8(QUrl::toPercentEncoding(link.toString(QUrl::FullyEncoded))));
    mail.setQuery(query);
    return mail;
}

void SaveDetailsModel::emailLink()
{
    if (!m_save)
        return;
    if (const std::optional<QUrl> link = rules::shareURL(*m_save))
        opener().open(mailLink(*link));
}

void SaveDetailsModel::removeFromProject()
{
    if (!removeShown())
        return;
    AppActions &actions = m_parts.actions;
    send([&actions, save = *m_save]() { return actions.performMove(save, std::nullopt); });
    close();
}

void SaveDetailsModel::askDelete()
{
    if (m_save && m_mine)
        m_parts.router.setConfirm(RouterConfirm::deleteSave(m_saveId));
}

void SaveDetailsModel::tapIntent(int index)
{
    if (!m_save || !m_mine || index < 0 || index >= Intent::all().size())
        return;
    const Intent &intent = Intent::all().at(index);
    if (intent.rawValue() == m_save->intent.rawValue() && m_save->intentSetByUser)
        return;
    SavePatch patch;
    patch.intent = intent;
    AppActions &actions = m_parts.actions;
    send([&actions, save = *m_save, patch]() { return actions.patch(save, patch); });
}

void SaveDetailsModel::tapMoment()
{
    if (!momentChipShown() || !m_mine)
        return;
    if (momentBell()) {
        m_parts.router.setSheet(RouterSheet::reminder(m_saveId));
        return;
    }
    SavePatch patch;
    patch.when = Patch<QString>::clear();
    AppActions &actions = m_parts.actions;
    send([&actions, save = *m_save, patch]() { return actions.patch(save, patch); });
}

void SaveDetailsModel::remindMe()
{
    if (m_save && m_mine)
        m_parts.router.setSheet(RouterSheet::reminder(m_saveId));
}

void SaveDetailsModel::pickProject(const QString &chipId)
{
    if (!m_save || !m_mine)
        return;
    // Pressing the chosen project again takes the save out of it.
    std::optional<QString> picked;
    if (!chipId.isEmpty() && m_save->projectId != chipId)
        picked = chipId;
    if (picked) {
        const std::optional<Project> project = m_parts.model.store().project(*picked);
        if (project && !rules::projectChoosable(*project))
            return;
    }
    if (picked == m_save->projectId)
        return;
    AppActions &actions = m_parts.actions;
    send([&actions, save = *m_save, picked]() { return actions.performMove(save, picked); });
}

void SaveDetailsModel::newProject()
{
    if (m_save && m_mine)
        m_parts.router.setSheet(RouterSheet::nameProject(m_saveId));
}

#include "moc_SaveDetailsModel.cpp"
