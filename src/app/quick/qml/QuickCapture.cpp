#include "app/quick/qml/QuickCapture.h"

#include "app/capture/Logging.h"
#include "app/capture/qml/CaptureViewModel.h"
#include "app/quick/PanelPlacement.h"
#include "platform/AllWorkspaces.h"
#include "platform/Compositor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace {

constexpr int cornerRadius = 20;

QUrl panelUrl()
{
    return QUrl(QStringLiteral("qrc:/qt-project.org/imports/Lurra/Quick/QuickCapturePanel.qml"));
}

QUrl sheetUrl()
{
    return QUrl(QStringLiteral("qrc:/qt-project.org/imports/Lurra/Capture/CaptureView.qml"));
}

} // namespace

QuickCapture::QuickCapture(CaptureHost &host, QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_engine(engine)
{ }

QuickCapture::~QuickCapture()
{
    // The panel goes before the engine that made it.
    qDeleteAll(std::exchange(m_loading, {}));
    delete m_current.view.data();
    delete m_next.view.data();
    delete m_panel.data();
    m_sheetComponent.reset();
    delete m_current.model.data();
    delete m_next.model.data();
}

QQuickWindow *QuickCapture::panel() const
{
    return m_panel.data();
}

CaptureViewModel *QuickCapture::sheet() const
{
    return m_current.model.data();
}

QQmlEngine &QuickCapture::engine()
{
    if (!m_engine) {
        m_ownEngine = std::make_unique<QQmlEngine>();
        m_engine = m_ownEngine.get();
    }
    return *m_engine;
}

void QuickCapture::preload()
{
    if (m_panel) {
        Q_EMIT preloaded();
        return;
    }
    if (!m_loading.isEmpty())
        return;
    for (const QUrl &url : {panelUrl(), sheetUrl()})
        m_loading.append(new QQmlComponent(&engine(), url, QQmlComponent::Asynchronous, this));
    const auto loaded = [this] {
        if (m_loading.isEmpty())
            return;
        for (const QQmlComponent *component : std::as_const(m_loading)) {
            if (component->isLoading())
                return;
        }
        qDeleteAll(std::exchange(m_loading, {}));
        // A show() in the meantime made the panel already.
        if (!m_panel)
            m_panel = makePanel();
        // Its window on the display too, unmapped.
        if (m_panel)
            m_panel->create();
        prepare();
        Q_EMIT preloaded();
    };
    for (QQmlComponent *component : std::as_const(m_loading))
        connect(component, &QQmlComponent::statusChanged, this, loaded, Qt::QueuedConnection);
    QTimer::singleShot(0, this, loaded);
}

QQuickWindow *QuickCapture::makePanel()
{
    QQmlComponent component(&engine(), panelUrl());
    QObject *object = component.create();
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qCWarning(lcCaptureFlow, "The quick-capture panel did not load: %s", qPrintable(component.errorString()));
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    // Hidden, the panel keeps what it needs to draw again at once.
    window->setPersistentGraphics(true);
    window->setPersistentSceneGraph(true);
    m_sheetComponent = std::make_unique<QQmlComponent>(m_engine, sheetUrl());
    // Corners of the sheet's radius, cut by the window's shape: no
    // compositor is needed.
    const auto round = [window] { window->setMask(panelplacement::roundedMask(window->size(), cornerRadius)); };
    connect(window, &QWindow::widthChanged, window, round);
    connect(window, &QWindow::heightChanged, window, round);
    round();
    // However the panel is closed (Escape, Done, the window manager), a note
    // typed after the save goes up as Done sends it. The next empty sheet is
    // made while the panel is hidden, so that the hot key only has to show it.
    connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (visible)
            return;
        if (m_current.model && m_current.model->flow()->phase().kind == CaptureFlow::Phase::Kind::Saved)
            m_current.model->commitNote();
        QTimer::singleShot(0, this, &QuickCapture::prepare);
    });
    return window;
}

QuickCapture::Sheet QuickCapture::makeSheet(std::optional<Drop> drop)
{
    QQuickItem *content = m_panel->findChild<QQuickItem *>(QStringLiteral("panelContent"));
    CaptureViewModel *model = CaptureViewModel::start(m_host, std::move(drop), this);
    QPointer<QQuickWindow> panel = m_panel;
    connect(model, &CaptureViewModel::closeRequested, this, [panel] {
        if (panel)
            panel->close();
    });
    auto *view = qobject_cast<QQuickItem *>(
        m_sheetComponent->createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue(model)}}));
    if (!view || !content) {
        qCWarning(lcCaptureFlow, "The capture sheet did not load: %s", qPrintable(m_sheetComponent->errorString()));
        delete view;
        delete model;
        return {};
    }
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
    view->setParent(m_panel.data());
    view->setVisible(false);
    view->setParentItem(content);
    return {model, view};
}

void QuickCapture::prepare()
{
    if (!m_panel || m_panel->isVisible() || m_next.view)
        return;
    m_next = makeSheet(std::nullopt);
}

void QuickCapture::show(std::optional<Drop> drop)
{
    if (!m_panel)
        m_panel = makePanel();
    if (!m_panel)
        return;
    // A new sheet, not the old one showing another flow: the one made ahead
    // while the panel was hidden, when nothing came with this opening.
    Sheet sheet;
    if (!drop && m_next.model && m_next.view)
        sheet = std::exchange(m_next, {});
    else
        sheet = makeSheet(std::move(drop));
    if (!sheet.model || !sheet.view)
        return;
    Sheet previous = std::exchange(m_current, sheet);
    // The sheet replaced keeps no typed note back either.
    if (previous.model && previous.model->flow()->phase().kind == CaptureFlow::Phase::Kind::Saved)
        previous.model->commitNote();
    sheet.view->setVisible(true);
    m_panel->setProperty("sheet", QVariant::fromValue<QObject *>(sheet.view.data()));
    sheet.view->setFocus(true);
    delete previous.view.data();
    if (previous.model)
        previous.model->deleteLater();
    place();
    // Its own edge where the desktop draws no shadow to set it apart.
    m_panel->setProperty("bordered", !compositor::running());
    // On whichever workspace the person is.
    allworkspaces::prepare(*m_panel);
    m_panel->show();
    m_panel->raise();
    m_panel->requestActivate();
    Q_EMIT shown();
}

void QuickCapture::place()
{
    if (!m_panel)
        return;
    QList<panelplacement::Screen> screens;
    const QList<QScreen *> all = QGuiApplication::screens();
    for (const QScreen *screen : all)
        screens.append({screen->geometry(), screen->availableGeometry()});
    const int primary = int(all.indexOf(QGuiApplication::primaryScreen()));
    const std::optional<QPoint> at = panelplacement::place(screens, primary, QCursor::pos(), m_panel->size());
    if (at)
        m_panel->setPosition(*at);
}

#include "moc_QuickCapture.cpp"
