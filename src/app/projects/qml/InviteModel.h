#pragma once

// The invite sheet: asks the service for the preview behind an invite token,
// shows it (texts from InviteRules) and joins the project. Its phase is
// "loading", "ready" or "failed" (`gone` when the service no longer knows the
// invite). A join refused with 404 or 409 loads the preview again without a
// toast; any other failure is toasted and leaves Join enabled. A join that
// succeeds bursts, toasts, closes the sheet and opens the project's page,
// also when the sheet was closed while it ran.
//
// The token is a capability: it goes to the service only when it has the
// shape of an invite token (otherwise the invite counts as gone), as one
// escaped path segment, and it is neither logged nor kept.

#include "app/projects/InviteRules.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace QCoro {
template<typename T> class Task;
}

class AppModel;
class Party;
class Router;
class Toaster;

class InviteModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sheet host makes the invite sheet.")
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(bool gone READ gone NOTIFY changed)
    Q_PROPERTY(bool joining READ joining NOTIFY joiningChanged)
    // "open", "close" or "join": the buttons of the ready sheet.
    Q_PROPERTY(QString actions READ actionsName NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY changed)
    Q_PROPERTY(QString meta READ meta NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QStringList tones READ tones NOTIFY changed)
    Q_PROPERTY(QString headerLabel READ headerLabel NOTIFY changed)
    // The members for the avatar stack: {id, name}.
    Q_PROPERTY(QVariantList members READ members NOTIFY changed)
    Q_PROPERTY(QString userId READ userId NOTIFY changed)

public:
    struct Parts
    {
        AppModel &model;
        Router &router;
        Toaster &toaster;
        Party &party;
        // The clock and calendar of the due label; the current ones when empty.
        std::function<QDateTime()> now = {};
        std::function<Calendar()> calendar = {};
    };

    // Starts loading the preview at once.
    InviteModel(Parts parts, QString token, QObject *parent = nullptr);

    QString phase() const;
    bool gone() const { return m_gone; }
    bool joining() const { return m_joining; }
    QString actionsName() const;
    QString name() const;
    QString eyebrow() const;
    QString meta() const;
    QString message() const;
    QStringList tones() const;
    QString headerLabel() const;
    QVariantList members() const;
    QString userId() const;
    const std::optional<InvitePreview> &preview() const { return m_preview; }

    // Loads the preview again ("Try again").
    Q_INVOKABLE void load();
    // Joins the project of an open invitation; nothing while a join runs.
    Q_INVOKABLE void join();
    // "Open project": closes the sheet and shows the project's page.
    Q_INVOKABLE void openProject();
    // "Close" and "Not now".
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();
    void joiningChanged();

private:
    enum class Phase { loading, ready, failed };

    QCoro::Task<void> fetch(quint64 serial);
    QCoro::Task<void> accept();
    void setPhase(Phase phase, std::optional<InvitePreview> preview, bool gone);
    void setJoining(bool joining);

    Parts m_parts;
    QString m_token;
    Phase m_phase = Phase::loading;
    bool m_gone = false;
    bool m_joining = false;
    std::optional<InvitePreview> m_preview;
    quint64 m_serial = 0;
};
