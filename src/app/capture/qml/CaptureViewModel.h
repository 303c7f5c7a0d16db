#pragma once
// The capture sheet's model: one capture flow as the sheet shows it. It
// chooses the layout from the flow's phase, words its titles and messages,
// hands the flow's values to the sheet's controls and their edits back, and
// turns the sheet's actions (submit, paste, undo, done, escape, drops) into
// calls of the flow. The sheet never closes itself: every way out emits
// closeRequested(), and the surface that shows the sheet closes it.
//
// A surface opens the sheet with start() (a new flow, and optionally a link
// or picture that arrived with the opening) and shows
//
//   CaptureView { model: theModel }
//
// with a close handler connected to closeRequested().

#include "app/capture/CaptureFlow.h"
#include "app/capture/Drop.h"
#include "ui/DropReceiver.h"
#include "ui/qml/SavePreviewModel.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QMimeData;

class CaptureViewModel : public QObject, public DropReceiver
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the surface that opens the capture sheet")
    // "input", "saving", "saved", "queued" or "failed".
    Q_PROPERTY(QString phase READ phase NOTIFY phaseChanged)
    // "input", "saving", "saved" or "message" (queued and failed share one).
    Q_PROPERTY(QString layout READ layout NOTIFY phaseChanged)
    Q_PROPERTY(bool existing READ existing NOTIFY phaseChanged)
    Q_PROPERTY(bool asleep READ asleep NOTIFY phaseChanged)
    Q_PROPERTY(QString title READ title NOTIFY phaseChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
    Q_PROPERTY(QString message READ message NOTIFY phaseChanged)
    Q_PROPERTY(QString linkText READ linkText WRITE setLinkText NOTIFY linkTextChanged)
    Q_PROPERTY(bool saveEnabled READ saveEnabled NOTIFY linkTextChanged)
    // Empty when there is none.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool reading READ reading NOTIFY readingChanged)
    // The edits, null standing for none (intent by its raw value).
    Q_PROPERTY(QVariant intent READ intent WRITE setIntent NOTIFY intentChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(QVariant when READ when WRITE setWhen NOTIFY whenChanged)
    Q_PROPERTY(QVariant projectId READ projectId WRITE setProjectId NOTIFY projectIdChanged)
    // [{ id, name }] of the host's projects.
    Q_PROPERTY(QVariantList projects READ projects NOTIFY projectsChanged)
    Q_PROPERTY(SavePreviewModel *preview READ preview CONSTANT)
    // A drag that may hold a link or a picture is over the sheet.
    Q_PROPERTY(bool dropTargeted READ dropTargeted WRITE setDropTargeted NOTIFY dropTargetedChanged)

public:
    explicit CaptureViewModel(std::shared_ptr<CaptureFlow> flow, QObject *parent = nullptr);
    ~CaptureViewModel() override;

    // A new flow on `host` and its sheet's model. A `drop` given is handled
    // as one dropped on the sheet: a link is put in the field and submitted,
    // a readable picture submitted.
    static CaptureViewModel *start(CaptureHost &host, std::optional<Drop> drop = std::nullopt,
                                   QObject *parent = nullptr, ContinuousClock &clock = ContinuousClock::system());

    const std::shared_ptr<CaptureFlow> &flow() const { return m_flow; }

    QString phase() const;
    QString layout() const;
    bool existing() const;
    bool asleep() const;
    QString title() const;
    QString subtitle() const;
    QString message() const;
    QString linkText() const;
    void setLinkText(const QString &text);
    bool saveEnabled() const;
    QString error() const;
    bool reading() const;
    QVariant intent() const;
    void setIntent(const QVariant &intent);
    QString note() const;
    void setNote(const QString &note);
    QVariant when() const;
    void setWhen(const QVariant &when);
    QVariant projectId() const;
    void setProjectId(const QVariant &projectId);
    QVariantList projects() const { return m_projects; }
    SavePreviewModel *preview() const { return m_preview; }
    bool dropTargeted() const { return m_dropTargeted; }
    void setDropTargeted(bool targeted);

    // The sheet's actions.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void paste();
    Q_INVOKABLE void commitNote();
    Q_INVOKABLE void undo();
    Q_INVOKABLE void done();
    Q_INVOKABLE void close();
    // Return, wherever the focus is: Save in the input layout (when a link is
    // there), Done in the others.
    Q_INVOKABLE void defaultAction();

    // A drag's data dropped on the sheet; read before this returns.
    QCoro::Task<> drop(const QMimeData &data);
    // The sheet's drop area: drags that may hold something usable, the
    // targeted look while one is over it, and drop() for what is dropped.
    bool acceptsDrag(const QMimeData &data) const override;
    void dragTargeted(bool targeted) override { setDropTargeted(targeted); }
    void receiveDrop(const QMimeData &data) override;
    // A link or picture handed to the sheet.
    QCoro::Task<> take(Drop drop);
    // The work started by the sheet's actions and drops, for tests: ends when
    // all of it has.
    QCoro::Task<> idle();

    // The fallback title of the preview: the host of the field's web link, or
    // "Your save".
    QString fallbackTitle() const;

Q_SIGNALS:
    void closeRequested();
    void phaseChanged();
    void subtitleChanged();
    void linkTextChanged();
    void errorChanged();
    void readingChanged();
    void intentChanged();
    void noteChanged();
    void whenChanged();
    void projectIdChanged();
    void projectsChanged();
    void dropTargetedChanged();
    // A piece of the work of idle() ended.
    void workEnded();

private:
    void refreshProjects();
    void refreshPreview();
    void track(QCoro::Task<> task);
    static QCoro::Task<> tracked(QPointer<CaptureViewModel> self, QCoro::Task<> task);
    static QCoro::Task<> undoThenClose(QPointer<CaptureViewModel> self, std::shared_ptr<CaptureFlow> flow);
    static QCoro::Task<> loadThenTake(QPointer<CaptureViewModel> self, std::shared_ptr<CaptureFlow> flow,
                                      QCoro::Task<std::optional<Drop>> loading);
    static QCoro::Task<> takeDrop(QPointer<CaptureViewModel> self, std::shared_ptr<CaptureFlow> flow, Drop drop);

    std::shared_ptr<CaptureFlow> m_flow;
    SavePreviewModel *m_preview = nullptr;
    QVariantList m_projects;
    bool m_dropTargeted = false;
    int m_running = 0;
};
