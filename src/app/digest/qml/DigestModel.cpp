/*
 * Serves the digest screen by reading the library store at each property read and passing what it
 * finds to DigestRules. Signals of the store and the defaults are folded into one changed signal.
 * The cards are the exception: picksMoved keeps a list of them in step with the held digest, and
 * cardsChanged tells when that list itself differs. A visit runs from appeared through arrive to
 * disappeared, and marks the digest as opened only if it is still the current visit after the
 * load.
 */
#include "app/digest/qml/DigestModel.h"

#include "app/core/AppModel.h"
#include "app/digest/DigestRules.h"
#include "app/library/LibraryRules.h"
#include "services/Defaults.h"
#include "services/LurraServices.h"
#include "store/LibraryStore.h"
#include "ui/Dates.h"

#include <QPointer>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace {

const Digest *readyDigest(const LibraryStore &store)
{
    // Can be null, so callers check it. They use the pointer within one call and do not keep it,
    // since the store can replace its digest.
    return LibraryStore::ready(store.digest());
}

const DigestCurrent::Empty *emptyAnswer(const LibraryStore &store)
{
    return store.digest() ? store.digest()->empty() : nullptr;
}

int clampedInt(qint64 n)
{
    // Clamping comes before the cast, which would otherwise lose the high bits: 3000000000 becomes
    // 2147483647, not a negative number.
    return int(std::clamp<qint64>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

DigestModel::DigestModel(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_defaults(m_parts.model.services().defaults())
{
    LibraryStore &store = m_parts.model.store();
    // A new digest goes through picksMoved, so the cards are in step before changed is emitted.
    // The phase and the account do not alter the picks and need only the signal.
    connect(&store, &LibraryStore::digestChanged, this, &DigestModel::picksMoved);
    connect(&store, &LibraryStore::digestPhaseChanged, this, &DigestModel::changed);
    connect(&store, &LibraryStore::meChanged, this, &DigestModel::changed);
    connect(&m_defaults, &Defaults::changed, this, [this](const QString &key) {
        if (key == QLatin1String(LibraryRules::awakeKey) || key == QLatin1String(LibraryRules::sampleKey))
            Q_EMIT changed();
    });
    // The store may already hold a digest, for which no digestChanged will come.
    picksMoved();
}

Calendar DigestModel::calendar() const
{
    return m_parts.calendar ? m_parts.calendar() : Dates::calendar();
}

// Builds the new list in the digest's order, taking each matching card out of the old list and
// leaving null in its place. Whatever is still there at the end belongs to a pick that is gone.
void DigestModel::picksMoved()
{
    const Digest *digest = readyDigest(m_parts.model.store());
    const QList<Save> picks = digest ? digest->picks : QList<Save>();
    // Cards follow their pick by identifier, so a refreshed digest with the
    // same picks keeps each card.
    QList<DigestCardModel *> next;
    next.reserve(picks.size());
    bool moved = picks.size() != m_cards.size();
    for (qsizetype i = 0; i < picks.size(); ++i) {
        const Save &pick = picks[i];
        auto held = std::find_if(m_cards.begin(), m_cards.end(),
                                 [&](DigestCardModel *c) { return c && c->saveId() == pick.id; });
        DigestCardModel *card = nullptr;
        if (held != m_cards.end()) {
            // The null left behind keeps a card from being taken twice: a second pick with the
            // same identifier gets a card of its own.
            card = std::exchange(*held, nullptr);
            card->setSave(pick);
        } else {
            card = new DigestCardModel({m_parts.router, m_parts.actions, m_parts.opener}, pick, this);
            // cards() hands these objects to QML. With C++ ownership the engine's garbage
            // collector does not delete a card that m_cards still lists.
            QQmlEngine::setObjectOwnership(card, QQmlEngine::CppOwnership);
        }
        // Detects a changed order. From A, B to B, A, the first pick takes its card from place 1
        // while place 0 still holds A, so the list has moved. With the order unchanged, place i
        // has just been emptied at each step. The size test comes first to keep the index in
        // range.
        moved |= i >= m_cards.size() || m_cards[i] != nullptr || card->saveId() != pick.id;
        next.append(card);
    }
    for (DigestCardModel *gone : std::as_const(m_cards)) {
        if (gone) {
            moved = true;
            // Deletion waits for the event loop, so views that still show the card can let go of
            // it on cardsChanged.
            gone->deleteLater();
        }
    }
    m_cards = std::move(next);
    // The new list is in place before either signal, so handlers read the current cards. New
    // content alone leaves cardsChanged out, and the views keep their list.
    if (moved)
        Q_EMIT cardsChanged();
    Q_EMIT changed();
}

QString DigestModel::state() const
{
    const LibraryStore &store = m_parts.model.store();
    switch (DigestRules::state(store.digest(), store.digestPhase())) {
    case DigestRules::State::failed: return u"failed"_s;
    case DigestRules::State::loading: return u"loading"_s;
    case DigestRules::State::empty: return u"empty"_s;
    case DigestRules::State::ready: break;
    }
    return u"ready"_s;
}

QString DigestModel::title() const
{
    return DigestRules::title();
}

QString DigestModel::subtitle() const
{
    const LibraryStore &store = m_parts.model.store();
    if (const Digest *digest = readyDigest(store))
        return DigestRules::readySubtitle(*digest);
    if (const DigestCurrent::Empty *empty = emptyAnswer(store))
        return DigestRules::firstDigestSubtitle(empty->nextAt, DigestRules::slot(store.me()), calendar());
    return {};
}

bool DigestModel::hasError() const
{
    return m_parts.model.store().digestPhase().error().has_value();
}

QString DigestModel::errorCode() const
{
    const auto &e = m_parts.model.store().digestPhase().error();
    return e ? e->code() : QString();
}

int DigestModel::errorStatus() const
{
    const auto &e = m_parts.model.store().digestPhase().error();
    return e ? int(e->status()) : 0;
}

int DigestModel::streakWeeks() const
{
    const LibraryStore &store = m_parts.model.store();
    // A ready digest and a missing one each have their own source of weeks. A held answer that is
    // not ready gives 0, which hides the strip.
    if (const Digest *digest = readyDigest(store))
        return clampedInt(DigestRules::weeksShown(*digest, store.me()));
    if (!store.digest())
        return clampedInt(DigestRules::weeksLoading(store.me()).value_or(0));
    return 0;
}

bool DigestModel::streakShown() const
{
    const QString s = state();
    // The state is tested too, because after a failed load no digest is held either and
    // streakWeeks can still be 1 or more from the account.
    return (s == u"ready"_s || s == u"loading"_s) && streakWeeks() >= 1;
}

int DigestModel::litSquares() const
{
    return int(DigestRules::litSquares(streakWeeks()));
}

QString DigestModel::streakLead() const
{
    return DigestRules::streakLead(streakWeeks());
}

QString DigestModel::streakStatus() const
{
    const LibraryStore &store = m_parts.model.store();
    const Digest *digest = readyDigest(store);
    return digest ? DigestRules::streakStatus(*digest, store.me()) : QString();
}

QString DigestModel::closingLine() const
{
    return DigestRules::closingLine(DigestRules::slot(m_parts.model.store().me()));
}

QVariantList DigestModel::skeletons() const
{
    QVariantList out;
    for (const auto &card : DigestRules::skeletonCards())
        out.append(QVariantMap{{u"tone"_s, card.tone}, {u"titleWidth"_s, card.titleWidth}});
    return out;
}

QString DigestModel::loadingName() const
{
    return DigestRules::loadingName();
}

QVariantList DigestModel::cards() const
{
    QVariantList out;
    for (DigestCardModel *card : m_cards)
        out.append(QVariant::fromValue(card));
    return out;
}

namespace {
qint64 neededOf(const LibraryStore &store)
{
    const DigestCurrent::Empty *empty = emptyAnswer(store);
    // Without an empty answer the default count of Empty is used, so the first-run texts can be
    // read on the other faces as well.
    return empty ? empty->needed : DigestCurrent::Empty().needed;
}
} // namespace

QString DigestModel::headline() const
{
    const LibraryStore &store = m_parts.model.store();
    return DigestRules::emptyHeadline(neededOf(store), DigestRules::slot(store.me()));
}

QString DigestModel::explanation() const
{
    const LibraryStore &store = m_parts.model.store();
    return DigestRules::emptyExplanation(neededOf(store), DigestRules::slot(store.me()));
}

bool DigestModel::sampleShown() const
{
    return !DigestRules::emptyReady(neededOf(m_parts.model.store())) && LibraryRules::sampleLeft(m_defaults);
}

bool DigestModel::awake() const
{
    return LibraryRules::awake(m_defaults);
}

QString DigestModel::zibName() const
{
    return LibraryRules::zibName(awake());
}

int DigestModel::columnCount(double width) const
{
    return DigestRules::columnCount(width);
}

void DigestModel::appeared()
{
    arrive();
}

QCoro::Task<> DigestModel::arrive()
{
    // The number tells visits apart. If the screen leaves and returns during a load, m_shown is
    // true again, but visit 1 resumes to find m_visit at 2 and stops, leaving the mark to visit 2.
    m_shown = true;
    const int visit = ++m_visit;
    // Both guards are made before the wait, as this object or the store may be gone when the
    // coroutine resumes. self is tested first because the later tests read members.
    QPointer<DigestModel> self(this);
    QPointer<LibraryStore> store(&m_parts.model.store());
    co_await store->loadDigest(true);
    if (!self || !store || !m_shown || m_visit != visit)
        co_return;
    co_await store->digestOpened();
}

void DigestModel::disappeared()
{
    m_shown = false;
}

void DigestModel::retry()
{
    // Leaves m_visit alone, so a visit that is still waiting for its load stays valid.
    m_parts.model.store().loadDigest(true);
}

void DigestModel::wakeZib()
{
    LibraryRules::wake(m_defaults);
}

void DigestModel::trySample()
{
    // Tested again here, since a call can arrive after the button's condition has changed.
    if (!sampleShown())
        return;
    const auto sample = LibraryRules::takeSample(m_defaults);
    if (sample && m_parts.captureLink)
        m_parts.captureLink(*sample);
}

#include "moc_DigestModel.cpp"
