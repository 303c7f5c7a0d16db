#pragma once
// The rig of the screenshot tests: a screen drawn on a real X server, light
// and dark, its pictures kept under the build tree as CI output, and the
// lookups the checks use (items by object name, their rectangles, the design's
// colours in the appearance under test).
//
// Use (a test registered with lurra_add_test(… XVFB …), linking its QML
// module's plugin and importing it with Q_IMPORT_QML_PLUGIN):
//
//   class TestThingScreens : public QObject
//   {
//       Q_OBJECT
//       ScreenshotRig m_shots{u"thing"_s}; // PNGs in <build>/screenshots/thing
//       std::unique_ptr<ThingModel> m_model;
//
//   private Q_SLOTS:
//       void initTestCase() { QVERIFY(m_shots.start()); }
//       void initTestCase_data() { ScreenshotRig::addAppearances(); } // every test light, then dark
//       void init() { m_shots.useAppearance(); }                       // reads the row's "dark"
//       void cleanup() { m_shots.close(); m_model.reset(); }
//
//       void full()
//       {
//           m_model = …;
//           QVERIFY(m_shots.show("import Lurra.Thing\nThingView {}", {{u"model"_s, QVariant::fromValue(m_model.get())}},
//                                QSize(900, 760)));
//           QTRY_VERIFY(m_shots.item(u"thingList"_s));
//           const QImage img = m_shots.grab(u"thing-full"_s); // thing-full-light.png / -dark.png
//           QVERIFY(ImageChecks::count(img, m_shots.rectOf(u"thingList"_s), m_shots.rgb(Lu::Colors::ink)) > 100);
//       }
//   };
//
// A window the code under test makes itself (a panel, a popover, the share
// window) is grabbed the same way once the rig is told of it with attach().
// The rig shows the close-up of one screen; the window's own lifetime stays
// with whoever made it.

#include "ImageChecks.h"
#include "QuickItems.h"

#include "design/Lu.h"

#include <QImage>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QQmlComponent;
class QQmlEngine;

class ScreenshotRig
{
public:
    // The pictures go to <build>/screenshots/<folder>.
    explicit ScreenshotRig(const QString &folder);
    ~ScreenshotRig();
    ScreenshotRig(const ScreenshotRig &) = delete;
    ScreenshotRig &operator=(const ScreenshotRig &) = delete;

    // From initTestCase: makes the folder, registers the design's fonts, and
    // with `stillPictures` lands every transition at once (reduce motion).
    // False when the folder cannot be made.
    bool start(bool stillPictures = true);
    QString outputDir() const;
    // The engine the rig's components are made in (made by start()).
    QQmlEngine *engine() const { return m_engine.get(); }
    // Closes the window and starts over with a new engine: for views whose
    // singletons belong to one test's fixture.
    void newEngine();

    // From initTestCase_data: a global bool column "dark", rows "light" and "dark".
    static void addAppearances();
    // From init: the appearance of the row under way (addAppearances()).
    void useAppearance();
    // The appearance under test, set on the app's Appearance.
    void setDark(bool dark);
    bool dark() const { return m_dark; }

    // Makes `qml` (imports, then one type) with `properties` and shows it in
    // a window of the paper colour: at `size`, or, with no size, the window
    // follows the item's own size. `activate`: waits until the window has
    // the keyboard too. False (and the component's errors as a warning) when
    // it cannot be made or shown.
    bool show(const QByteArray &qml, const QVariantMap &properties = {}, QSize size = {}, bool activate = false);
    // The same for a QML file (a gallery page); `prepare` runs once the
    // item is made, before its window is shown.
    bool show(const QUrl &file, const std::function<void(QQuickItem *)> &prepare = {}, QSize size = {},
              bool activate = false);
    // The item show() made.
    QQuickItem *root() const { return m_root; }
    // Resizes what show() made and its window.
    void resize(QSize size);
    // Grabs `window` from now on instead of the rig's own (which is closed).
    void attach(QQuickWindow *window);
    QQuickWindow *window() const { return m_window; }
    // Closes the rig's window (an attached one is only let go).
    void close();

    // Waits until the window is at rest (settled(); the test fails, saying
    // what still moves, when it does not come to rest), grabs it, keeps it as
    // <name>-light.png or <name>-dark.png and returns it (RGB32). Without
    // `settle` it grabs the window as it is now, without handling any event.
    QImage grab(const QString &name, bool settle = true);
    // Keeps `image` as <name>.png (for pictures the test drew itself).
    bool keep(const QImage &image, const QString &name) const;

    // The first shown item with this object name (or, `shownOnly` false, any).
    QQuickItem *item(const QString &objectName, bool shownOnly = true) const;
    // Every shown item with this object name.
    QList<QQuickItem *> items(const QString &objectName) const;
    // Whether every entrance shown in the window (a Rise: content that fades
    // in and lifts into place when first shown) has come to its place.
    bool entrancesDone() const;
    // Whether every picture shown in the window with an address is on the
    // screen: loaded, and a save's picture faded in (one that cannot load
    // never is).
    bool picturesLoaded() const;
    // Whether the window is at rest as a person sees it: its content at the
    // window's size, nothing still being made, every entrance in place, no
    // picture loading or fading in, no view scrolling and nothing on its way.
    // `why` names what is not. (A save's picture still being fetched shows its tone until it
    // comes, and its item does not say: tests that serve pictures wait for
    // picturesLoaded() too.)
    bool settled(QString *why = nullptr) const;
    // Whether a shown text item reads `text`.
    bool shows(const QString &text) const;
    // The accessible name of an item (empty for none).
    static QString accessibleName(QQuickItem *item);
    QString accessibleName(const QString &objectName) const;

    // Where an item lies in the window's pixels.
    static QRect rectOf(QQuickItem *item);
    QRect rectOf(const QString &objectName) const;
    static QPoint centreOf(QQuickItem *item) { return rectOf(item).center(); }

    // A design colour in the appearance under test; `over` a see-through
    // one as it shows on an opaque one.
    QRgb rgb(const LuColor &token) const { return token.color(m_dark).rgb(); }
    QRgb over(const LuColor &top, const LuColor &under) const;
    QRgb paper() const { return rgb(Lu::Colors::paper); }

private:
    // Every item of the window, its overlays' included; the shown ones.
    QList<QQuickItem *> windowItems() const;
    QList<QQuickItem *> shownItems() const;
    // Whether nothing in the window is on its way: every Behavior has
    // brought its property to the value it moves to, and every animation and
    // transition that ends has ended (one that loops for ever, a pulse or a
    // shimmer, is the screen's life rather than a move). `why` names the
    // first that still moves.
    bool movesDone(QString *why) const;
    bool present(QQmlComponent &component, const QVariantMap &properties,
                 const std::function<void(QQuickItem *)> &prepare, QSize size, bool activate);
    // Follows the frames the window shows (see Frames).
    void watchFrames();

    // The size of the last frame the window put on the screen. Until one
    // has been shown at a new size the window's surface may still be of the
    // old one, and a grab reads past it. Set on the thread that draws.
    struct Frames
    {
        QMutex lock;
        QSize synced; // the window's size as the frame under way was made
        QSize shown;
    };
    std::shared_ptr<Frames> m_frames = std::make_shared<Frames>();

    QString m_folder;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_own;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_root;
    bool m_dark = false;
};
