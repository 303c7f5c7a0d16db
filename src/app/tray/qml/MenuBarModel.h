#pragma once

// The tray popover's model: what the popover shows (a greeting with the count
// of captures still waiting to go up, then either the capture button and the
// latest saves, or an invitation to sign in, then a footer) and what its
// buttons do. It keeps no state of its own: everything is read from the app
// model, its library store and the stored hot key, and `changed` tells the
// popover whenever one of them moves.

#include "app/capture/Drop.h"
#include "app/tray/StatusDrop.h"
#include "ui/DropReceiver.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AppModel;
class LinkOpener;
class LoadPhase;
struct Save;

class MenuBarModel : public QObject, public DropReceiver
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The tray makes the popover's model.")
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    // "3 waiting to go up"; empty when nothing waits.
    Q_PROPERTY(QString waitingText READ waitingText NOTIFY changed)
    // The hot key as it reads ("Ctrl+Alt+K"); empty when there is none.
    Q_PROPERTY(QString shortcutText READ shortcutText NOTIFY changed)
    // "signedOut", "loading", "empty" or "recent".
    Q_PROPERTY(QString body READ bodyName NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // The rows of the latest saves: [{id, title, imageUrl, tone, status, reading}].
    Q_PROPERTY(QVariantList recent READ recent NOTIFY changed)
    // The title widths of the loading rows.
    Q_PROPERTY(QVariantList skeletonWidths READ skeletonWidths CONSTANT)

public:
    enum class Body { signedOut, loading, empty, recent };

    // What the buttons do; the tray closes the popover first where it should.
    struct Actions
    {
        std::function<void()> quickCapture;
        std::function<void()> openMain;
        std::function<void()> openSettings;
        std::function<void()> quit;
        // Escape.
        std::function<void()> dismiss;
        // What a drag dropped on the popover became.
        std::function<void(const Drop &)> drop;
    };

    // One row of the latest saves.
    struct Row
    {
        QString id;
        QString title;
        QUrl imageUrl; // empty when the save has none that parses
        QString tone; // a tone's name; "sand" for a word that is none
        QString status; // "Zib is reading it…" or the app the save came from
        bool reading = false;
        bool operator==(const Row &) const = default;
    };

    // How many of the latest saves are listed.
    static constexpr qsizetype rowCount = 5;

    MenuBarModel(AppModel &model, Actions actions, LinkOpener *opener = nullptr, QObject *parent = nullptr);

    bool signedIn() const;
    QString waitingText() const { return waitingText(waiting()); }
    QString shortcutText() const;
    Body body() const;
    QString bodyName() const;
    QString emptyText() const { return emptyText(storedShortcut()); }
    QList<Row> rows() const;
    QVariantList recent() const;
    QVariantList skeletonWidths() const;

    // The rules, without a model.
    static Body choose(bool signedIn, qsizetype recentSaves, const LoadPhase &libraryPhase);
    static QString waitingText(int waiting);
    static QString emptyText(const std::optional<QString> &shortcut);
    static Row row(const Save &save);

    Q_INVOKABLE void capture();
    Q_INVOKABLE void openMain();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void quit();
    Q_INVOKABLE void dismiss();
    // Opens the link of the listed save with that id, when it is a web link.
    Q_INVOKABLE bool open(const QString &id);
    // Resolves a dropped offer (a picture file is read off the main thread)
    // and hands what it gives to the drop action; a drop that gives nothing
    // is ignored without a word.
    void drop(statusdrop::Offer offer);
    // The popover's drop area: every drag is taken (nothing is checked or
    // shown before the drop); dragTargeted() reports it as dragOver.
    bool acceptsDrag(const QMimeData &data) const override;
    void dragTargeted(bool targeted) override;
    void receiveDrop(const QMimeData &data) override;
    // A drag is over the popover.
    bool dragOver() const { return m_dragOver; }

Q_SIGNALS:
    void changed();
    // A drop has been resolved (tests).
    void dropHandled(bool used);
    void dragOverChanged();

private:
    int waiting() const;
    std::optional<QString> storedShortcut() const;

    AppModel &m_model;
    Actions m_actions;
    LinkOpener *m_opener;
    bool m_dragOver = false;
};
