#pragma once

#include "api/CaptureResult.h"
#include "api/OpenEnum.h"
#include "api/Patch.h"
#include "api/Save.h"
#include "services/ContinuousClock.h"
#include "services/CaptureHost.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// One capture, from the link or picture the person hands over to the save
// the service keeps: delivers it through its host (the app model, or the
// share target's host), shows where it stands, follows the service while it
// reads the capture, sends the person's edits as patches and can undo the
// save. Every capture surface runs this one flow; the capture sheet is its
// view.
//
// A flow serves one capture and is never reset. It lives in a shared
// pointer (create()): a patch holds it until its answer is handled, the
// follow of the service's read only weakly. Everything runs on the main
// thread; steps interleave only where they wait for the host or the service.
class CaptureFlow : public QObject, public std::enable_shared_from_this<CaptureFlow>
{
    Q_OBJECT

public:
    // Where the capture stands.
    struct Phase
    {
        enum class Kind {
            Input, // waiting for a link or a picture
            Saving, // handed to the host; its outcome is awaited
            Saved, // the service holds the save (`existing`: it started no read of it)
            Queued, // kept in the outbox for later (`signedOut`: it was refused with 401)
            Failed, // could not be kept; `message` says why
        };
        Kind kind = Kind::Input;
        bool existing = false;
        bool signedOut = false;
        QString message;

        static Phase input() { return {}; }
        static Phase saving() { return {Kind::Saving, false, false, {}}; }
        static Phase saved(bool existing) { return {Kind::Saved, existing, false, {}}; }
        static Phase queued(bool signedOut) { return {Kind::Queued, false, signedOut, {}}; }
        static Phase failed(QString message) { return {Kind::Failed, false, false, std::move(message)}; }

        bool operator==(const Phase &) const = default;
    };

    // Status polls of one read: how many at most, and the pause before each.
    static constexpr int maxPolls = 20;
    static constexpr double pollInterval = 1.0;

    static QString noLinkText(); // "That doesn’t look like a link"
    static QString unknownErrorText(); // "Something went wrong on our side"

    // A new flow in the input phase. `clock` times the pauses between polls
    // (real time by default); host and clock must outlive the flow.
    static std::shared_ptr<CaptureFlow> create(CaptureHost &host, ContinuousClock &clock = ContinuousClock::system());
    ~CaptureFlow() override;

    CaptureHost &host() const { return m_host; }

    const Phase &phase() const { return m_phase; }
    const QString &linkText() const { return m_linkText; }
    void setLinkText(const QString &text);
    const std::optional<Save> &save() const { return m_save; }
    bool reading() const { return m_reading; }
    const std::optional<QString> &error() const { return m_error; }

    // The person's edits. Setting the intent, the moment or the project sends
    // a patch when it changes something and the save exists; the note goes
    // only on commitNote().
    const std::optional<Intent> &intent() const { return m_intent; }
    void setIntent(const std::optional<Intent> &intent);
    const QString &note() const { return m_note; }
    void setNote(const QString &note);
    const std::optional<QString> &when() const { return m_when; }
    void setWhen(const std::optional<QString> &when);
    const std::optional<QString> &projectId() const { return m_projectId; }
    void setProjectId(const std::optional<QString> &projectId);

    // Captures the web link in linkText(); without one, only sets the error.
    QCoro::Task<> submitLink(std::optional<QString> title = std::nullopt);
    // Captures a picture (made by capture::imageCapture()).
    QCoro::Task<> submitImage(ImageCapture capture);
    // Sends the note when it differs from the save's and is not already on
    // its way.
    void commitNote();
    // Deletes the save. Gives true when it is gone (deleted, or the service
    // no longer had it): then the host is told. Any other failure sets the
    // error and keeps everything as it was.
    QCoro::Task<bool> undo();
    // Waits for every patch started so far.
    QCoro::Task<> settle();
    // Ends the flow without a capture: what was handed over cannot be used
    // (`message` says why).
    void fail(const QString &message);

    // Patches started and not yet ended.
    int pendingPatches() const;

Q_SIGNALS:
    void phaseChanged();
    void linkTextChanged();
    void saveChanged();
    void readingChanged();
    void errorChanged();
    void intentChanged();
    void noteChanged();
    void whenChanged();
    void projectIdChanged();

private:
    struct Follow;
    struct PatchRun;

    CaptureFlow(CaptureHost &host, ContinuousClock &clock);

    void setPhase(const Phase &phase);
    void setSave(const std::optional<Save> &save);
    void setReading(bool reading);
    void setError(const std::optional<QString> &error);

    void apply(const CaptureOutcome &outcome);
    void applyServerSave(const Save &save);
    void follow(const QString &jobId);
    void mergeRead(const Save &read);
    // The patch's run, or none when no save is there to patch.
    std::shared_ptr<PatchRun> sendPatch(SavePatch patch);

    static QCoro::Task<> runFollow(std::weak_ptr<CaptureFlow> flow, std::shared_ptr<Follow> follow, QString jobId);
    static QCoro::Task<> runPatch(std::shared_ptr<CaptureFlow> flow, std::shared_ptr<PatchRun> run,
                                  std::shared_ptr<PatchRun> previous, QString saveId, SavePatch patch);

    CaptureHost &m_host;
    ContinuousClock &m_clock;
    Phase m_phase;
    QString m_linkText;
    std::optional<Save> m_save;
    bool m_reading = false;
    std::optional<QString> m_error;
    std::optional<Intent> m_intent;
    QString m_note;
    std::optional<QString> m_when;
    std::optional<QString> m_projectId;
    std::shared_ptr<Follow> m_follow;
    bool m_applyingServer = false;
    // Every patch started and not yet settled, oldest first; each one waits
    // for the one before it, so the service gets them in the order made.
    QList<std::shared_ptr<PatchRun>> m_patches;
    std::shared_ptr<PatchRun> m_lastPatch;
    // The note last sent and the patch that carries it: the same note is not
    // sent again while it is on its way (Done, then the closing of the panel).
    // Undo deleted the save: it takes no more edits.
    bool m_undone = false;
    QString m_noteSent;
    std::shared_ptr<PatchRun> m_notePatch;
};
