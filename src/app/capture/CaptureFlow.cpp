/*
 * Runs one capture from submit to undo: the host takes the link or picture, its outcome becomes a
 * phase, and a save still being processed is polled until its read is finished. Edits change the
 * local value at once and then go out as patches, queued one behind the other. Answers are merged
 * field by field into the current save, so a late read does not overwrite the note or the project.
 * Submits, patches and undo keep the flow alive while they wait, whereas a follow holds it only
 * weakly. Edits made before there is a save, or after an undo, stay local.
 */
#include "app/capture/CaptureFlow.h"

#include "api/APIClient.h"
#include "api/APIError.h"
#include "app/capture/CaptureHelpers.h"
#include "app/capture/Logging.h"
#include "services/LurraServices.h"

#include <algorithm>
#include <coroutine>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

// The follow of one capture job: its pauses sleep on the flow's clock, and
// cancelling it wakes a pause at once, so a follow never stays suspended.
struct CaptureFlow::Follow
{
    explicit Follow(ContinuousClock &clock)
        : clock(clock)
    { }

    // Held by reference, so the clock must outlive the follow.
    ContinuousClock &clock;
    // Never goes back to false; runFollow checks it after each wait.
    bool cancelled = false;
    ContinuousClock::Handle sleep;
    // Empty while no pause is suspended, as during a poll.
    std::coroutine_handle<> waiter;

    // The flag is set before the pause is woken, so the resumed coroutine sees it and ends. During
    // a poll there is no waiter, and the coroutine finds the flag once the answer is in.
    void cancel()
    {
        if (cancelled)
            return;
        cancelled = true;
        if (sleep)
            sleep->cancel();
        resume();
    }
    // The timer and cancel() both wake the pause through here. Emptying the waiter first makes the
    // second of them do nothing, since one suspension may be resumed only once.
    void resume()
    {
        if (auto h = std::exchange(waiter, {}))
            h.resume();
    }

    struct Pause
    {
        std::shared_ptr<Follow> follow;
        double seconds;

        // A follow already cancelled must not suspend: a second cancel() returns early and would
        // not wake it.
        bool await_ready() const noexcept { return follow->cancelled; }
        void await_suspend(std::coroutine_handle<> h)
        {
            // Stored before the sleep starts, so that the wake-up finds a handle. The clock's
            // callback holds the follow weakly, and its lock keeps the follow alive while the
            // coroutine runs on.
            follow->waiter = h;
            std::weak_ptr<Follow> weak = follow;
            follow->sleep = follow->clock.sleep(seconds, [weak] {
                if (auto f = weak.lock())
                    f->resume();
            });
        }
        void await_resume() const noexcept { }
    };
};

// One patch on its way; the next one waits for its end.
struct CaptureFlow::PatchRun
{
    bool done = false;
    std::vector<std::coroutine_handle<>> waiters;

    // Sets done first, so a coroutine that starts to wait during the loop goes straight on. The
    // handles move to a local list because resumed coroutines run inside the loop.
    void finish()
    {
        done = true;
        const std::vector<std::coroutine_handle<>> waiting = std::exchange(waiters, {});
        for (std::coroutine_handle<> h : waiting)
            h.resume();
    }

    struct Wait
    {
        std::shared_ptr<PatchRun> run;

        bool await_ready() const noexcept { return run->done; }
        void await_suspend(std::coroutine_handle<> h) { run->waiters.push_back(h); }
        void await_resume() const noexcept { }
    };
};

namespace {

bool sameIntent(const std::optional<Intent> &a, const std::optional<Intent> &b)
{
    // Two absent intents are the same; an absent and a present one differ.
    if (!a || !b)
        return !a && !b;
    return a->rawValue() == b->rawValue();
}

} // namespace

QString CaptureFlow::noLinkText()
{
    return u"That doesn’t look like a link"_s;
}

QString CaptureFlow::unknownErrorText()
{
    return u"Something went wrong on our side"_s;
}

std::shared_ptr<CaptureFlow> CaptureFlow::create(CaptureHost &host, ContinuousClock &clock)
{
    // The flow needs a shared owner: submits, patches, settle and undo call shared_from_this(),
    // which throws without one.
    return std::shared_ptr<CaptureFlow>(new CaptureFlow(host, clock));
}

CaptureFlow::CaptureFlow(CaptureHost &host, ContinuousClock &clock)
    : m_host(host)
    , m_clock(clock)
{ }

CaptureFlow::~CaptureFlow()
{
    // Ends a follow waiting for its next poll (it would find the flow gone).
    if (m_follow)
        m_follow->cancel();
}

// ---- Observed state ----

void CaptureFlow::setPhase(const Phase &phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void CaptureFlow::setLinkText(const QString &text)
{
    if (m_linkText == text)
        return;
    m_linkText = text;
    Q_EMIT linkTextChanged();
}

void CaptureFlow::setSave(const std::optional<Save> &save)
{
    // Signals on each call, without comparing, unlike the setters around it.
    m_save = save;
    Q_EMIT saveChanged();
}

void CaptureFlow::setReading(bool reading)
{
    if (m_reading == reading)
        return;
    m_reading = reading;
    Q_EMIT readingChanged();
}

void CaptureFlow::setError(const std::optional<QString> &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

void CaptureFlow::setNote(const QString &note)
{
    if (m_note == note)
        return;
    m_note = note;
    Q_EMIT noteChanged();
}

// ---- Edits ----

void CaptureFlow::setIntent(const std::optional<Intent> &intent)
{
    const std::optional<Intent> old = m_intent;
    if (!sameIntent(old, intent)) {
        m_intent = intent;
        Q_EMIT intentChanged();
    }
    // An intent cannot be cleared from here, and the same one again is no change.
    if (!intent || (old && old->rawValue() == intent->rawValue()))
        return;
    SavePatch patch;
    patch.intent = *intent;
    sendPatch(std::move(patch));
}

void CaptureFlow::setWhen(const std::optional<QString> &when)
{
    if (m_when == when)
        return;
    m_when = when;
    Q_EMIT whenChanged();
    SavePatch patch;
    // An absent moment is sent as an explicit clear; leaving the field alone is what the other
    // setters do.
    patch.when = when ? Patch<QString>::set(*when) : Patch<QString>::clear();
    sendPatch(std::move(patch));
}

void CaptureFlow::setProjectId(const std::optional<QString> &projectId)
{
    if (m_projectId == projectId)
        return;
    m_projectId = projectId;
    Q_EMIT projectIdChanged();
    SavePatch patch;
    patch.projectId = projectId ? Patch<QString>::set(*projectId) : Patch<QString>::clear();
    sendPatch(std::move(patch));
}

void CaptureFlow::commitNote()
{
    const QString trimmed = m_note.trimmed();
    // A save without a note counts as having an empty one, so a note of blanks on it sends
    // nothing.
    const QString current = m_save ? m_save->why.value_or(QString()) : QString();
    if (trimmed == current)
        return;
    // The save's own note changes only when the answer is merged, so without this check a second
    // commit would send the same text again. Once that patch has ended in failure, the same text
    // may be sent anew.
    if (m_notePatch && !m_notePatch->done && m_noteSent == trimmed)
        return;
    SavePatch patch;
    patch.why = trimmed.isEmpty() ? Patch<QString>::clear() : Patch<QString>::set(trimmed);
    // Remembered only when a patch really went out; sendPatch returns null otherwise.
    if (std::shared_ptr<PatchRun> run = sendPatch(std::move(patch))) {
        m_noteSent = trimmed;
        m_notePatch = std::move(run);
    }
}

std::shared_ptr<CaptureFlow::PatchRun> CaptureFlow::sendPatch(SavePatch patch)
{
    // Values that came from the service must not go back to it as edits, and without a save, or
    // after an undo, there is nothing to patch.
    if (m_applyingServer || !m_save || m_undone)
        return nullptr;
    auto run = std::make_shared<PatchRun>();
    // Each run waits for the one before it: of patches A, B and C, B waits for A and C waits for
    // B.
    std::shared_ptr<PatchRun> previous = std::exchange(m_lastPatch, run);
    m_patches.append(run);
    runPatch(shared_from_this(), run, std::move(previous), m_save->id, std::move(patch));
    return run;
}

QCoro::Task<> CaptureFlow::runPatch(std::shared_ptr<CaptureFlow> flow, std::shared_ptr<PatchRun> run,
                                    std::shared_ptr<PatchRun> previous, QString saveId, SavePatch patch)
{
    // One patch at a time, in the order they were made: the service ends
    // with the person's last edit whatever order answers would come in.
    if (previous) {
        PatchRun::Wait turn{previous};
        co_await turn;
        previous.reset();
    }
    std::optional<QString> failure;
    std::optional<Save> answer;
    try {
        const APIClient api = flow->m_host.services().api;
        answer = co_await api.patchSave(saveId, std::move(patch));
    } catch (const APIError &e) {
        failure = e.copy();
    } catch (const std::exception &) {
        failure = unknownErrorText();
    }
    if (failure) {
        // The person's values stay; only the error line tells.
        flow->setError(failure);
    } else if (answer && flow->m_save && flow->m_save->id == saveId) {
        // Starts from the save as it is now, not as it was when the patch left, and takes over
        // only the fields that edits concern. A title read by a poll in the meantime is kept. The
        // id check above drops an answer for a save that has since been replaced.
        Save merged = *flow->m_save;
        merged.why = answer->why;
        merged.when = answer->when;
        merged.projectId = answer->projectId;
        merged.intent = answer->intent;
        merged.intentSetByUser = answer->intentSetByUser;
        flow->setSave(merged);
        flow->m_host.saveChanged(merged);
    }
    // Reached after a failure too, or the next patch and settle() would wait forever. It comes
    // after the merge, so whoever waited sees the merged save.
    run->finish();
}

QCoro::Task<> CaptureFlow::settle()
{
    const std::shared_ptr<CaptureFlow> self = shared_from_this();
    // Takes the patches made so far; one made during the wait goes into the emptied list and is
    // not awaited here.
    const QList<std::shared_ptr<PatchRun>> taken = std::exchange(m_patches, {});
    for (const std::shared_ptr<PatchRun> &run : taken) {
        PatchRun::Wait end{run};
        co_await end;
    }
}

void CaptureFlow::fail(const QString &message)
{
    setPhase(Phase::failed(message));
}

int CaptureFlow::pendingPatches() const
{
    return int(std::count_if(m_patches.begin(), m_patches.end(), [](const auto &run) { return !run->done; }));
}

// ---- Submits ----

QCoro::Task<> CaptureFlow::submitLink(std::optional<QString> title)
{
    const std::shared_ptr<CaptureFlow> self = shared_from_this();
    // Checked before the phase changes, so text without a link only sets the error line.
    const std::optional<QUrl> link = capture::firstWebLink(m_linkText);
    if (!link) {
        setError(noLinkText());
        co_return;
    }
    setError(std::nullopt);
    setPhase(Phase::saving());
    LinkCapture capture;
    capture.url = link->toString(QUrl::FullyEncoded);
    capture.title = std::move(title);
    capture.clientId = capture::newClientId();
    std::optional<CaptureOutcome> outcome;
    try {
        outcome = co_await m_host.captureLink(std::move(capture));
    } catch (const std::exception &) {
        // Hosts report every failure as an outcome; this is a last resort.
        outcome = CaptureOutcome::failed(unknownErrorText());
    }
    apply(*outcome);
}

QCoro::Task<> CaptureFlow::submitImage(ImageCapture capture)
{
    const std::shared_ptr<CaptureFlow> self = shared_from_this();
    setError(std::nullopt);
    setPhase(Phase::saving());
    std::optional<CaptureOutcome> outcome;
    try {
        outcome = co_await m_host.captureImage(std::move(capture));
    } catch (const std::exception &) {
        outcome = CaptureOutcome::failed(unknownErrorText());
    }
    apply(*outcome);
}

void CaptureFlow::apply(const CaptureOutcome &outcome)
{
    switch (outcome.kind) {
    case CaptureOutcome::Kind::Saved: {
        if (!outcome.result) {
            setPhase(Phase::failed(unknownErrorText()));
            return;
        }
        const CaptureResult &result = *outcome.result;
        // The save is in place before the phase changes, so listeners to phaseChanged find it.
        applyServerSave(result.save);
        // The flag is true when there is no job to wait for.
        setPhase(Phase::saved(!result.captureJobId.has_value()));
        if (result.captureJobId && result.save.status.rawValue() == u"processing"_s)
            follow(*result.captureJobId);
        return;
    }
    // The flag is true only for an error with HTTP status 401, the one for missing or refused
    // sign-in; without an error it is false.
    case CaptureOutcome::Kind::Queued: setPhase(Phase::queued(outcome.error && outcome.error->status() == 401)); return;
    case CaptureOutcome::Kind::Failed: setPhase(Phase::failed(outcome.message)); return;
    }
}

void CaptureFlow::applyServerSave(const Save &save)
{
    setSave(save);
    // While this is set the setters below update and signal but send no patch.
    m_applyingServer = true;
    // An intent the service guessed is not shown as chosen.
    setIntent(save.intentSetByUser ? std::optional<Intent>(save.intent) : std::nullopt);
    setWhen(save.when);
    setProjectId(save.projectId);
    // A note typed before the answer came is kept.
    if (m_note.isEmpty())
        setNote(save.why.value_or(QString()));
    m_applyingServer = false;
    m_host.saveChanged(save);
}

// ---- Following the service's read ----

void CaptureFlow::follow(const QString &jobId)
{
    setReading(true);
    // The old follow ends inside cancel() without touching the reading flag, so the flag set above
    // holds for the new one.
    if (m_follow)
        m_follow->cancel();
    m_follow = std::make_shared<Follow>(m_clock);
    runFollow(weak_from_this(), m_follow, jobId);
}

QCoro::Task<> CaptureFlow::runFollow(std::weak_ptr<CaptureFlow> weak, std::shared_ptr<Follow> follow, QString jobId)
{
    // Pauses before each poll, the first included, and gives up after maxPolls attempts.
    for (int attempt = 1; attempt <= maxPolls; ++attempt) {
        Follow::Pause pause{follow, pollInterval};
        co_await pause;
        std::shared_ptr<CaptureFlow> flow = weak.lock();
        // The flow may have gone, or a newer follow may have begun, during the wait; the same test
        // follows the poll.
        if (!flow || follow->cancelled)
            co_return;
        const APIClient api = flow->m_host.services().api;
        flow.reset(); // held only weakly while the service answers
        std::optional<CaptureStatus> status;
        try {
            status = co_await api.captureStatus(jobId);
        } catch (const std::exception &) {
            // A failed poll is one of the attempts.
        }
        flow = weak.lock();
        if (!flow || follow->cancelled)
            co_return;
        if (status && status->finished()) {
            if (status->save)
                flow->mergeRead(*status->save);
            break;
        }
    }
    // Reached when the job has finished or the attempts are used up. The flag is tested again
    // because the merge signals listeners, who may have started another follow.
    if (std::shared_ptr<CaptureFlow> flow = weak.lock(); flow && !follow->cancelled)
        flow->setReading(false);
}

void CaptureFlow::mergeRead(const Save &read)
{
    if (!m_save)
        return;
    // What the service read replaces what it guessed; the person's edits
    // (note, moment, project, a chosen intent) stay as they are.
    Save merged = *m_save;
    merged.title = read.title;
    merged.meta = read.meta;
    merged.kind = read.kind;
    merged.imageUrl = read.imageUrl;
    merged.image = read.image;
    merged.status = read.status;
    merged.tags = read.tags;
    if (!m_save->intentSetByUser)
        merged.intent = read.intent;
    setSave(merged);
    m_host.saveChanged(merged);
}

// ---- Undo ----

QCoro::Task<bool> CaptureFlow::undo()
{
    if (!m_save)
        co_return false;
    const std::shared_ptr<CaptureFlow> self = shared_from_this();
    // Copied, because m_save may change while the service answers.
    const QString id = m_save->id;
    std::optional<QString> failure;
    try {
        const APIClient api = m_host.services().api;
        co_await api.deleteSave(id);
    } catch (const APIError &e) {
        // A save the service no longer has is as good as deleted.
        if (e.status() != 404)
            failure = e.copy();
    } catch (const std::exception &) {
        failure = unknownErrorText();
    }
    if (failure) {
        qCInfo(lcCaptureFlow) << "Undoing a capture failed; the save stays.";
        setError(failure);
        co_return false;
    }
    // Set only after the delete went through, so a failed undo leaves the save open to edits, and
    // before the host is told, so edits it causes are not sent.
    m_undone = true;
    m_host.saveRemoved(id);
    co_return true;
}

#include "moc_CaptureFlow.cpp"
