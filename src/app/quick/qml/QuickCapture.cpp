#include "app/quick/qml/QuickCapture.h"

#include "app/capture/Logging.h"
#include "app/capture/qml/CaptureViewModel.h"
#include "app/quick/PanelPlacement.h"
#include "platform/Compositing.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

QuickCapture::QuickCapture(CaptureHost &host, QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_engine(engine)
{
}

QuickCapture::~QuickCapture()
{
    // The panel goes before the engine that made it.
    delete m_panel.data();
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
    QObject *object
        = component.createWithInitialProperties({{QStringLiteral("rounded"), m_rounded.value_or(compositing::active())}});
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qCWarning(lcCaptureFlow, "The quick-capture panel did not load: %s", qPrintable(component.errorString()));
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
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
    m_panel->setProperty("sheetModel", QVariant::fromValue<QObject *>(nullptr));
    m_panel->setProperty("sheetModel", QVariant::fromValue<QObject *>(sheet));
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
