#include "app/tray/qml/MenuBarModel.h"

#include "app/core/AppModel.h"
#include "app/core/LinkHelpers.h"
#include "app/preferences/Shortcut.h"
#include "design/Lu.h"
#include "store/LoadPhase.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

void call(const std::function<void()> &action)
{
    if (action)
        action();
}

QCoro::Task<> resolve(QPointer<MenuBarModel> self, statusdrop::Offer offer, std::function<void(const Drop &)> deliver)
{
    const std::optional<Drop> drop = co_await statusdrop::load(std::move(offer));
    if (!self)
        co_return;
    if (drop && deliver)
        deliver(*drop);
    Q_EMIT self->dropHandled(drop.has_value());
}

} // namespace

MenuBarModel::MenuBarModel(AppModel &model, Actions actions, LinkOpener *opener, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_actions(std::move(actions))
    , m_opener(opener)
{
    connect(&model, &AppModel::userChanged, this, &MenuBarModel::changed);
    connect(&model, &AppModel::waitingChanged, this, &MenuBarModel::changed);
    connect(&model.store(), &LibraryStore::listChanged, this, [this](const SaveFilters &filters) {
        if (filters == SaveFilters::library())
            Q_EMIT changed();
    });
    connect(&model.store(), &LibraryStore::listsChanged, this, &MenuBarModel::changed);
    connect(&model.services().defaults(), &Defaults::changed, this, [this](const QString &key) {
        if (key == QLatin1String(Shortcut::defaultsKey))
            Q_EMIT changed();
    });
}

bool MenuBarModel::signedIn() const
{
    return m_model.isSignedIn();
}

int MenuBarModel::waiting() const
{
    return m_model.waiting();
}

std::optional<QString> MenuBarModel::storedShortcut() const
{
    return Shortcut::text(m_model.services().defaults());
}

QString MenuBarModel::shortcutText() const
{
    return storedShortcut().value_or(QString());
}

MenuBarModel::Body MenuBarModel::choose(bool signedIn, qsizetype recentSaves, const LoadPhase &libraryPhase)
{
    if (!signedIn)
        return Body::signedOut;
    if (recentSaves == 0)
        return libraryPhase.isInitial() ? Body::loading : Body::empty;
    return Body::recent;
}

MenuBarModel::Body MenuBarModel::body() const
{
    return choose(signedIn(), m_model.recentSaves().size(), m_model.store().list(SaveFilters::library()).phase);
}

QString MenuBarModel::bodyName() const
{
    switch (body()) {
    case Body::signedOut: return u"signedOut"_s;
    case Body::loading: return u"loading"_s;
    case Body::empty: return u"empty"_s;
    case Body::recent: return u"recent"_s;
    }
    return {};
}

QString MenuBarModel::waitingText(int waiting)
{
    if (waiting <= 0)
        return {};
    // One form for every count: "1 waiting to go up" reads like "3 waiting to go up".
    return QString::number(waiting) + u" waiting to go up"_s;
}

QString MenuBarModel::emptyText(const std::optional<QString> &shortcut)
{
    // The ways in that Linux offers: the hot key, the browser extension and
    // the file manager's Open With (lurra-share's desktop entry).
    if (!shortcut)
        return u"Nothing saved yet. Use the browser extension, or Open With → Save to Lurra in your file manager."_s;
    return u"Nothing saved yet. Press "_s + *shortcut
        + u", use the browser extension, or Open With → Save to Lurra in your file manager."_s;
}

MenuBarModel::Row MenuBarModel::row(const Save &save)
{
    Row row;
    row.id = save.id;
    row.title = save.title;
    if (save.imageUrl) {
        const QUrl url(*save.imageUrl, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty())
            row.imageUrl = url;
    }
    row.tone = Lu::toneFromName(save.tone) ? save.tone : Lu::toneName(Lu::Tone::sand);
    row.reading = save.status.rawValue() == u"processing"_s;
    row.status = row.reading ? u"Zib is reading it…"_s : save.source.app;
    return row;
}

QList<MenuBarModel::Row> MenuBarModel::rows() const
{
    const QList<Save> saves = m_model.recentSaves();
    QList<Row> out;
    for (qsizetype i = 0; i < std::min(rowCount, saves.size()); ++i)
        out.append(row(saves[i]));
    return out;
}

QVariantList MenuBarModel::recent() const
{
    QVariantList out;
    for (const Row &r : rows()) {
        out.append(QVariantMap{{u"id"_s, r.id},
                               {u"title"_s, r.title},
                               {u"imageUrl"_s, r.imageUrl},
                               {u"tone"_s, r.tone},
                               {u"status"_s, r.status},
                               {u"reading"_s, r.reading}});
    }
    return out;
}

QVariantList MenuBarModel::skeletonWidths() const
{
    return {190, 150, 210, 170, 130};
}

void MenuBarModel::capture()
{
    call(m_actions.quickCapture);
}

void MenuBarModel::openMain()
{
    call(m_actions.openMain);
}

void MenuBarModel::openSettings()
{
    call(m_actions.openSettings);
}

void MenuBarModel::quit()
{
    call(m_actions.quit);
}

void MenuBarModel::dismiss()
{
    call(m_actions.dismiss);
}

bool MenuBarModel::open(const QString &id)
{
    for (const Save &save : m_model.recentSaves()) {
        if (save.id == id)
            return m_opener ? openLink(save, *m_opener) : openLink(save);
    }
    return false;
}

bool MenuBarModel::acceptsDrag(const QMimeData &data) const
{
    Q_UNUSED(data);
    return true;
}

void MenuBarModel::dragTargeted(bool targeted)
{
    if (targeted == m_dragOver)
        return;
    m_dragOver = targeted;
    Q_EMIT dragOverChanged();
}

void MenuBarModel::receiveDrop(const QMimeData &data)
{
    // The drag's data lives only as long as the event: read it now.
    drop(statusdrop::Offer::from(data));
}

void MenuBarModel::drop(statusdrop::Offer offer)
{
    resolve(QPointer<MenuBarModel>(this), std::move(offer), m_actions.drop);
}

#include "moc_MenuBarModel.cpp"
