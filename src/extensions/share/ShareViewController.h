#pragma once

#include "extensions/share/ShareItems.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class CaptureFlow;
class CaptureViewModel;
class ContinuousClock;
class LurraServices;
class QQmlEngine;
class ShareHost;
class ShareWindow;

// One share request: its own service container and host, one capture flow
// and its sheet in a window of its own. The shared items resolve to one link
// or picture, which is captured at once; the person then sees the capture
// through and edits it, and the sheet's way out (Escape, Done, the end of
// Undo, or closing the window) settles what is still on its way and
// completes the request.
//
// Main thread only. loadView() makes everything, viewDidLoad() starts
// resolving the items.
class ShareViewController : public QObject
{
    Q_OBJECT

public:
    struct Environment
    {
        // The service container; none: built from this program's configuration.
        std::function<std::unique_ptr<LurraServices>()> makeServices;
        // Times the flow's status polls; none: real time.
        ContinuousClock *clock = nullptr;
        // Where the sheet is made; none: no window (the flow and its model only).
        QQmlEngine *engine = nullptr;
        // Tells the running application of a save; none: nobody is told.
        std::function<QFuture<void>()> tellApplication;
    };

    ShareViewController(ShareContext context, Environment environment, QObject *parent = nullptr);
    ~ShareViewController() override;

    void loadView();
    void viewDidLoad();

    // Resolves the items and starts their capture, or fails the flow with
    // what was wrong with them.
    QCoro::Task<> receive(QList<ShareItem> items);

    // The one link or picture in the items: a web link wins over a picture,
    // a picture (a picture file included) over a link written in text; one
    // provider is loaded at a time, and only for the kind it holds.
    static QCoro::Task<std::optional<Shared>> resolve(QList<ShareItem> items);
    // The items' title: the first item's title that is not blank (an item
    // without a title gives its content text instead), as written.
    static std::optional<QString> title(const QList<ShareItem> &items);
    // A provider's text or bytes; its failures count as nothing.
    static QCoro::Task<std::optional<QString>> object(ShareProvider::Type type, ShareProviderPtr provider);
    static QCoro::Task<std::optional<QByteArray>> imageData(ShareProviderPtr provider);

    // The sheet's way out: hides the window and finishes the request. Once.
    void close();
    // Waits for the capture's delivery attempt and every edit on its way
    // (those made while waiting too), then completes the request.
    QCoro::Task<> finish();

    static QString nothingUsableText(); // "Lurra saves links and pictures, and there’s no link in this."
    static QString unreadablePictureText(); // "Zib couldn’t open that picture."

    const std::shared_ptr<CaptureFlow> &flow() const { return m_flow; }
    CaptureViewModel *model() const { return m_model; }
    ShareWindow *window() const { return m_window.get(); }
    LurraServices *services() const { return m_services.get(); }
    bool closing() const { return m_closing; }

Q_SIGNALS:
    // The items were resolved and their capture (if any) has its outcome.
    void itemsReceived();
    // The request was completed.
    void completed();

private:
    static QCoro::Task<> receiveThenReport(QPointer<ShareViewController> self, QList<ShareItem> items);
    static QCoro::Task<> finishNow(QPointer<ShareViewController> self);

    ShareContext m_context;
    Environment m_environment;
    std::unique_ptr<LurraServices> m_services;
    std::unique_ptr<ShareHost> m_host;
    std::shared_ptr<CaptureFlow> m_flow;
    CaptureViewModel *m_model = nullptr;
    std::unique_ptr<ShareWindow> m_window;
    bool m_closing = false;
};
