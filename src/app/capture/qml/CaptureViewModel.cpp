/*
 * Stands between a capture flow and the QML sheet: getters work out their answer from the flow on
 * each call, setters write straight into it, and the flow's signals are passed on as the sheet's
 * own. Only the project list, the preview, the drop highlight and a count of running work are kept
 * here. Asynchronous actions go through track(), which keeps the count that idle() waits on. Their
 * coroutines are static and hold the flow by shared pointer and the model by QPointer, so either
 * wait may outlast the sheet.
 */
#include "app/capture/qml/CaptureViewModel.h"

#include "app/capture/CaptureHelpers.h"
#include "ui/qml/SavePreviewModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QQmlEngine>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>
#include <qcorosignal.h>

using namespace Qt::StringLiterals;

using Kind = CaptureFlow::Phase::Kind;

CaptureViewModel::CaptureViewModel(std::shared_ptr<CaptureFlow> flow, QObject *parent)
    : QObject(parent)
    , m_flow(std::move(flow))
    , m_preview(new SavePreviewModel(this))
{
    // A flow is required: the getters use it without a null check.
    Q_ASSERT(m_flow);
    CaptureFlow *f = m_flow.get();
    // Projects are refreshed first, so a handler of phaseChanged() already sees the current list.
    // The subtitle depends on both the phase and the reading state, hence its signal here and
    // below.
    connect(f, &CaptureFlow::phaseChanged, this, [this] {
        refreshProjects();
        Q_EMIT phaseChanged();
        Q_EMIT subtitleChanged();
    });
    connect(f, &CaptureFlow::readingChanged, this, [this] {
        Q_EMIT readingChanged();
        Q_EMIT subtitleChanged();
    });
    // The preview's fallback title comes from the link text, so it is renewed before the change is
    // announced.
    connect(f, &CaptureFlow::linkTextChanged, this, [this] {
        refreshPreview();
        Q_EMIT linkTextChanged();
    });
    connect(f, &CaptureFlow::saveChanged, this, &CaptureViewModel::refreshPreview);
    connect(f, &CaptureFlow::errorChanged, this, &CaptureViewModel::errorChanged);
    connect(f, &CaptureFlow::intentChanged, this, &CaptureViewModel::intentChanged);
    connect(f, &CaptureFlow::noteChanged, this, &CaptureViewModel::noteChanged);
    connect(f, &CaptureFlow::whenChanged, this, &CaptureViewModel::whenChanged);
    connect(f, &CaptureFlow::projectIdChanged, this, &CaptureViewModel::projectIdChanged);
    // The connections report later changes only; these calls fill in the starting state.
    refreshProjects();
    refreshPreview();
}

CaptureViewModel::~CaptureViewModel() = default;

CaptureViewModel *CaptureViewModel::start(CaptureHost &host, std::optional<Drop> drop, QObject *parent,
                                          ContinuousClock &clock)
{
    auto *model = new CaptureViewModel(CaptureFlow::create(host, clock), parent);
    // Keeps the QML engine from garbage-collecting the model when it has no parent. Without a
    // parent, the caller has to delete it.
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    if (drop)
        model->track(model->take(std::move(*drop)));
    return model;
}

// ---- What the sheet shows ----

QString CaptureViewModel::phase() const
{
    switch (m_flow->phase().kind) {
    case Kind::Input: return u"input"_s;
    case Kind::Saving: return u"saving"_s;
    case Kind::Saved: return u"saved"_s;
    case Kind::Queued: return u"queued"_s;
    case Kind::Failed: return u"failed"_s;
    }
    // Reached only by a value outside the enum; leaving out a default lets the compiler warn about
    // an unhandled kind.
    return u"input"_s;
}

QString CaptureViewModel::layout() const
{
    const Kind kind = m_flow->phase().kind;
    return kind == Kind::Queued || kind == Kind::Failed ? u"message"_s : phase();
}

bool CaptureViewModel::existing() const
{
    return m_flow->phase().kind == Kind::Saved && m_flow->phase().existing;
}

bool CaptureViewModel::asleep() const
{
    return m_flow->phase().kind == Kind::Failed;
}

QString CaptureViewModel::title() const
{
    const CaptureFlow::Phase &p = m_flow->phase();
    switch (p.kind) {
    case Kind::Input:
    case Kind::Saving: return u"Save to Lurra"_s;
    case Kind::Saved: return p.existing ? u"Already saved"_s : u"Saved to Lurra"_s;
    case Kind::Queued: return u"Saved for later"_s;
    case Kind::Failed: return u"Zib couldn’t save that"_s;
    }
    return {};
}

QString CaptureViewModel::subtitle() const
{
    // Reading wins over the phase: an already saved link still shows this line until reading ends.
    if (m_flow->reading())
        return u"Zib is reading it…"_s;
    return existing() ? u"It’s in your Library"_s : u"Zib will bring it back when it matters"_s;
}

QString CaptureViewModel::message() const
{
    const CaptureFlow::Phase &p = m_flow->phase();
    if (p.kind == Kind::Queued)
        return p.signedOut ? u"Sign in to Lurra and it goes up straight away."_s
                           : u"It goes up as soon as Lurra is reachable."_s;
    if (p.kind == Kind::Failed)
        return p.message;
    return {};
}

QString CaptureViewModel::linkText() const
{
    return m_flow->linkText();
}

void CaptureViewModel::setLinkText(const QString &text)
{
    m_flow->setLinkText(text);
}

bool CaptureViewModel::saveEnabled() const
{
    return capture::firstWebLink(m_flow->linkText()).has_value();
}

QString CaptureViewModel::error() const
{
    return m_flow->error().value_or(QString());
}

bool CaptureViewModel::reading() const
{
    return m_flow->reading();
}

QString CaptureViewModel::fallbackTitle() const
{
    if (const std::optional<QUrl> link = capture::firstWebLink(m_flow->linkText())) {
        const QString host = capture::displayHost(*link, m_flow->linkText());
        if (!host.isEmpty())
            return host;
    }
    return u"Your save"_s;
}

// ---- The edits ----

QVariant CaptureViewModel::intent() const
{
    const std::optional<Intent> &intent = m_flow->intent();
    return intent ? QVariant(intent->rawValue()) : QVariant();
}

void CaptureViewModel::setIntent(const QVariant &intent)
{
    // QML's null and undefined both clear the intent.
    if (intent.isNull() || !intent.isValid()) {
        m_flow->setIntent(std::nullopt);
        return;
    }
    const QString raw = intent.toString();
    // A raw value that is not recognised is kept as an unknown intent, not turned into none.
    m_flow->setIntent(Intent::fromRawValue(raw).value_or(Intent::unknown(raw)));
}

QString CaptureViewModel::note() const
{
    return m_flow->note();
}

void CaptureViewModel::setNote(const QString &note)
{
    m_flow->setNote(note);
}

namespace {

QVariant toVariant(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

std::optional<QString> fromVariant(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    return value.toString();
}

} // namespace

QVariant CaptureViewModel::when() const
{
    return toVariant(m_flow->when());
}

void CaptureViewModel::setWhen(const QVariant &when)
{
    m_flow->setWhen(fromVariant(when));
}

QVariant CaptureViewModel::projectId() const
{
    return toVariant(m_flow->projectId());
}

void CaptureViewModel::setProjectId(const QVariant &projectId)
{
    m_flow->setProjectId(fromVariant(projectId));
}

void CaptureViewModel::setDropTargeted(bool targeted)
{
    if (m_dropTargeted == targeted)
        return;
    m_dropTargeted = targeted;
    Q_EMIT dropTargetedChanged();
}

void CaptureViewModel::refreshProjects()
{
    QVariantList projects;
    for (const Project &project : m_flow->host().projects())
        projects.append(QVariantMap{{u"id"_s, project.id}, {u"name"_s, project.name}});
    // The list is rebuilt at every phase change, but announced only when it differs, so the
    // sheet's controls are not reset for nothing.
    if (projects == m_projects)
        return;
    m_projects = projects;
    Q_EMIT projectsChanged();
}

void CaptureViewModel::refreshPreview()
{
    m_preview->setSave(m_flow->save());
    m_preview->setFallbackTitle(fallbackTitle());
}

// ---- Actions ----

void CaptureViewModel::submit()
{
    track(m_flow->submitLink());
}

void CaptureViewModel::paste()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    // Without text on the clipboard the field keeps what it has.
    if (!data || !data->hasText())
        return;
    m_flow->setLinkText(data->text());
}

void CaptureViewModel::commitNote()
{
    m_flow->commitNote();
}

void CaptureViewModel::undo()
{
    track(undoThenClose(this, m_flow));
}

// The parameters are copied into the coroutine, so the undo can finish even if the model is
// deleted meanwhile; self is then null and nothing is emitted.
QCoro::Task<> CaptureViewModel::undoThenClose(QPointer<CaptureViewModel> self, std::shared_ptr<CaptureFlow> flow)
{
    // Closes only when the save is really gone; otherwise the flow shows why
    // and the sheet stays, so the person can try again or keep the save.
    const bool gone = co_await flow->undo();
    if (gone && self)
        Q_EMIT self->closeRequested();
}

void CaptureViewModel::done()
{
    // The note is committed before the signal, because the surface may delete the model in
    // response. close() commits nothing.
    if (m_flow->phase().kind == Kind::Saved)
        m_flow->commitNote();
    Q_EMIT closeRequested();
}

void CaptureViewModel::close()
{
    Q_EMIT closeRequested();
}

void CaptureViewModel::defaultAction()
{
    switch (m_flow->phase().kind) {
    case Kind::Input:
        if (saveEnabled())
            submit();
        return;
    // Return does nothing here, so it can neither submit twice nor close the sheet during a save.
    case Kind::Saving: return;
    case Kind::Saved:
    case Kind::Queued:
    case Kind::Failed: done(); return;
    }
}

// ---- Drops ----

QCoro::Task<> CaptureViewModel::drop(const QMimeData &data)
{
    // Read now, while the drag's data exists; resolved on a worker thread.
    track(loadThenTake(this, m_flow, loadDrop(data)));
    // Waits for all tracked work, not just this drop.
    co_await idle();
}

bool CaptureViewModel::acceptsDrag(const QMimeData &data) const
{
    return DropOffer::accepts(data);
}

void CaptureViewModel::receiveDrop(const QMimeData &data)
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    drop(data);
}

QCoro::Task<> CaptureViewModel::loadThenTake(QPointer<CaptureViewModel> self, std::shared_ptr<CaptureFlow> flow,
                                             QCoro::Task<std::optional<Drop>> loading)
{
    std::optional<Drop> drop = co_await loading;
    if (drop)
        co_await takeDrop(self, flow, std::move(*drop));
}

// Does not count towards idle() by itself; start() wraps it in track() for that.
QCoro::Task<> CaptureViewModel::take(Drop drop)
{
    return takeDrop(this, m_flow, std::move(drop));
}

QCoro::Task<> CaptureViewModel::takeDrop(QPointer<CaptureViewModel> self, std::shared_ptr<CaptureFlow> flow, Drop drop)
{
    Q_UNUSED(self);
    if (drop.kind == Drop::Kind::Link) {
        // Encoding turns a space into "%20", so the address stays in one piece as text. It must be
        // set before submitLink(), which takes no link of its own.
        flow->setLinkText(drop.url.toString(QUrl::FullyEncoded));
        co_await flow->submitLink();
        co_return;
    }
    // Decoding and re-encoding a picture takes a while: off the main thread.
    const QByteArray bytes = drop.bytes;
    // The lambda holds its own reference to the shared bytes, which copies no picture data. After
    // the await, work continues on the calling thread.
    QFuture<std::optional<ImageCapture>> making = QtConcurrent::run([bytes] { return capture::imageCapture(bytes); });
    std::optional<ImageCapture> capture = co_await making;
    if (!capture)
        co_return; // no readable picture: nothing changes
    co_await flow->submitImage(std::move(*capture));
}

void CaptureViewModel::track(QCoro::Task<> task)
{
    // Raised before tracked() starts, since a task that has already finished lowers the count
    // within that call: 0, 1, 0.
    ++m_running;
    tracked(this, std::move(task));
}

QCoro::Task<> CaptureViewModel::tracked(QPointer<CaptureViewModel> self, QCoro::Task<> task)
{
    co_await task;
    if (self) {
        // Lowered before the signal, because idle() checks the count again when it wakes.
        --self->m_running;
        Q_EMIT self->workEnded();
    }
}

QCoro::Task<> CaptureViewModel::idle()
{
    QPointer<CaptureViewModel> self = this;
    // Each signal ends one piece only: with two running, the first wake finds 1 and waits again.
    // The pointer is checked each time, as the model may be gone by then.
    while (self && self->m_running > 0)
        co_await qCoro(self.data(), &CaptureViewModel::workEnded);
}

#include "moc_CaptureViewModel.cpp"
