#include "app/quick/qml/QuickCapture.h"

#include "app/capture/Logging.h"
#include "app/capture/qml/CaptureViewModel.h"
#include "app/quick/PanelPlacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

namespace {

constexpr int cornerRadius = 20;

} // namespace

QuickCapture::QuickCapture(CaptureHost &host, QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_engine(engine)
{ }

QuickCapture::~QuickCapture()
{
    // The panel goes before the engine that made it.
    delete m_view.data();
    delete m_panel.data();
    m_sheetComponent.reset();
    delete m_sheet.data();
}

QQuickWindow *QuickCapture::panel() const
{
    return m_panel.data();
}

CaptureViewModel *QuickCapture::sheet() const
{
    return m_sheet.data();
}

QQuickWindow *QuickCapture::makePanel()
{
    if (!m_engine) {
        m_ownEngine = std::make_unique<QQmlEngine>();
        m_engine = m_ownEngine.get();
    }
    QQmlComponent component(m_engine,
                            QUrl(QStringLiteral("qrc:/qt-project.org/imports/Lurra/Quick/QuickCapturePanel.qml")));
    QObject *object = component.create();
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qCWarning(lcCaptureFlow, "The quick-capture panel did not load: %s", qPrintable(component.errorString()));
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    m_sheetComponent = std::make_unique<QQmlComponent>(
        m_engine, QUrl(QStringLiteral("qrc:/qt-project.org/imports/Lurra/Capture/CaptureView.qml")));
    // Corners of the sheet's radius, cut by the window's shape: no
    // compositor is needed.
    const auto round = [window] { window->setMask(panelplacement::roundedMask(window->size(), cornerRadius)); };
    connect(window, &QWindow::widthChanged, window, round);
    connect(window, &QWindow::heightChanged, window, round);
    round();
    return window;
}

void QuickCapture::show(std::optional<Drop> drop)
{
    if (!m_panel)
        m_panel = makePanel();
    if (!m_panel)
        return;
    CaptureViewModel *previous = m_sheet.data();
    CaptureViewModel *sheet = CaptureViewModel::start(m_host, std::move(drop), this);
    m_sheet = sheet;
    QPointer<QQuickWindow> panel = m_panel;
    connect(sheet, &CaptureViewModel::closeRequested, this, [panel] {
        if (panel)
            panel->close();
    });
    // A new sheet, not the old one showing another flow.
    QQuickItem *content = m_panel->findChild<QQuickItem *>(QStringLiteral("panelContent"));
    auto *view = qobject_cast<QQuickItem *>(
        m_sheetComponent->createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue(sheet)}}));
    if (!view || !content) {
        qCWarning(lcCaptureFlow, "The capture sheet did not load: %s", qPrintable(m_sheetComponent->errorString()));
        delete view;
        return;
    }
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
    QQuickItem *previousView = m_view.data();
    view->setParent(m_panel.data());
    view->setParentItem(content);
    m_view = view;
    m_panel->setProperty("sheet", QVariant::fromValue<QObject *>(view));
    view->setFocus(true);
    delete previousView;
    if (previous)
        previous->deleteLater();
    place();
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
