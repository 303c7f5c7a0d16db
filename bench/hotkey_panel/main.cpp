// From the quick-capture key to the panel on screen: the time from the X key
// event reaching the application to the first frame of the panel (a new
// capture sheet in the reused panel), against the same key showing a bare Qt
// Quick window (a new window with one rectangle) in the same process. Both
// are typed with xdotool; rounds alternate; medians. The first opening is
// printed on its own: as in the application, the panel and its first sheet
// are made ahead (QuickCapture::preload()) before the key is typed; the time
// that took is printed too. With --cold nothing is made ahead (the first
// opening then makes the panel, as without the preload).
//
// Needs an X server: xvfb-run -a build/bench/hotkey_panel/hotkey_panel
#include "app/core/AppModel.h"
#include "app/preferences/Shortcut.h"
#include "app/quick/qml/QuickCapture.h"
#include "design/LurraFonts.h"
#include "platform/GlobalHotKey.h"
#include "services/Config.h"
#include "services/LurraServices.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(Lurra_QuickPlugin)

namespace {

// Notes when a key press reaches the application, before anything else sees it.
class KeyClock : public QAbstractNativeEventFilter
{
public:
    QElapsedTimer clock;
    qint64 pressedAt = -1;

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type == "xcb_generic_event_t"
            && (static_cast<xcb_generic_event_t *>(message)->response_type & ~0x80) == XCB_KEY_PRESS)
            pressedAt = clock.nsecsElapsed();
        return false;
    }
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

bool type(const QString &keys)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    return xdotool.waitForFinished(10000) && xdotool.exitCode() == 0;
}

void settle()
{
    QEventLoop loop;
    QTimer::singleShot(150, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "hotkey_panel needs an X server (xvfb-run -a …)\n");
        return 2;
    }
    LurraFonts::registerFonts();
    LurraServices services(
        Config::fromInfo(QJsonObject{{QStringLiteral("LurraAPIOrigin"), QStringLiteral("http://127.0.0.1:9")}}));
    AppModel model(services, AppModel::Environment{});
    QuickCapture capture(model);

    KeyClock keys;
    keys.clock.start();
    app.installNativeEventFilter(&keys);

    enum class Show { panel, bare };
    Show next = Show::panel;
    QQuickWindow *bare = nullptr;
    // The first frame after the key: noted on the render thread.
    std::atomic<qint64> frameAt = -1;
    std::atomic<bool> awaiting = false;
    const auto watch = [&](QQuickWindow *window) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [&] {
                if (awaiting.exchange(false))
                    frameAt = keys.clock.nsecsElapsed();
            },
            Qt::DirectConnection);
    };
    GlobalHotKey hotKey;
    hotKey.setAction([&] {
        if (next == Show::panel) {
            const bool made = capture.panel() != nullptr;
            capture.show();
            if (!made && capture.panel())
                watch(capture.panel());
            return;
        }
        bare = new QQuickWindow;
        watch(bare);
        auto *rect = new QQuickItem(bare->contentItem());
        rect->setSize(QSizeF(440, 200));
        bare->setColor(Qt::white);
        bare->resize(440, 200);
        bare->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        bare->show();
    });
    hotKey.setShortcut(Shortcut::defaultShortcut().combination());
    if (hotKey.state() != GlobalHotKey::State::Registered) {
        std::fprintf(stderr, "could not take Ctrl+Alt+K\n");
        return 2;
    }

    // One opening: the key, then the first frame of what it showed (ms).
    const auto round = [&](Show what) -> double {
        next = what;
        keys.pressedAt = -1;
        frameAt = -1;
        awaiting = true;
        if (!type(QStringLiteral("ctrl+alt+k")))
            return -1;
        QElapsedTimer limit;
        limit.start();
        while (frameAt < 0 && limit.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const qint64 pressed = keys.pressedAt;
        const double ms = frameAt < 0 || pressed < 0 ? -1 : double(frameAt - pressed) / 1e6;
        if (what == Show::panel) {
            if (capture.panel())
                capture.panel()->close();
        } else {
            delete bare;
            bare = nullptr;
        }
        settle();
        return ms;
    };

    // The application makes the panel ahead after its first frame.
    const bool ahead = !QCoreApplication::arguments().contains(QStringLiteral("--cold"));
    QElapsedTimer preloading;
    preloading.start();
    if (ahead) {
        QEventLoop loop;
        QObject::connect(&capture, &QuickCapture::preloaded, &loop, &QEventLoop::quit);
        capture.preload();
        if (!capture.panel())
            loop.exec();
    }
    const double preloadMs = double(preloading.nsecsElapsed()) / 1e6;
    if (capture.panel())
        watch(capture.panel());
    settle();
    const double cold = round(Show::panel);
    QList<double> panel;
    QList<double> plain;
    QList<double> ratios;
    for (int i = 0; i < 15; ++i) {
        const double p = round(Show::panel);
        const double b = round(Show::bare);
        if (p < 0 || b <= 0)
            continue;
        panel.append(p);
        plain.append(b);
        ratios.append(p / b);
    }
    if (ratios.isEmpty()) {
        std::fprintf(stderr, "no round completed\n");
        return 1;
    }
    std::printf("ratio hot key to panel frame: %.2f (target <= 2.0); first opening: %.1f ms (target < 150 ms)\n",
                median(ratios), cold);
    std::printf("panel: %.1f ms median (goal < 100 ms); bare Qt Quick window: %.1f ms median; %d rounds; "
                "panel made ahead in %.1f ms\n",
                median(panel), median(plain), int(ratios.size()), preloadMs);
    return 0;
}
