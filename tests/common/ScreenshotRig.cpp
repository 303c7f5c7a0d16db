/*
 * Puts a QML item in a window, waits until nothing in it changes, and saves what it looks like as
 * a PNG with "-light" or "-dark" in its name. start() has to come first, as it makes the output
 * folder and the engine; then show() or attach() chooses the window that the lookups and grab()
 * work on. Each newly chosen window gets its own record of shown frames, written by the drawing
 * side and read under a lock by settled(). grab() polls settled(), which joins that record with a
 * walk over the window's items for loaders, pictures, scrolling, entrances and animations. close()
 * ends the round and may be repeated.
 */
#include "ScreenshotRig.h"

#include "TestPaths.h"

#include "design/Appearance.h"
#include "design/LurraFonts.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQmlProperty>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

QString typeOf(const QObject *o)
{
    return o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("nothing");
}

// Whether a property reads a value it was given, as far as the screen can
// tell: a colour as the property keeps it (a text keeps eight bits a
// channel), a number to a thousandth.
bool same(const QVariant &now, const QVariant &given)
{
    // Exact comparison would never end for some colours: an alpha of 0.5 kept in eight bits reads
    // back as 128/255, about 0.502. rgba() brings both sides to eight bits first.
    if (now.typeId() == QMetaType::QColor && given.typeId() == QMetaType::QColor)
        return now.value<QColor>().rgba() == given.value<QColor>().rgba();
    bool numbers = false;
    const double a = now.toDouble(&numbers);
    // A string such as "12" converts to a number too, so strings are kept out here and compared
    // exactly below. For numbers, 0.9995 counts as having reached 1, while 0.99 does not.
    if (numbers && now.typeId() != QMetaType::QString) {
        const double b = given.toDouble(&numbers);
        if (numbers && given.typeId() != QMetaType::QString)
            return std::abs(a - b) < 1e-3;
    }
    return now == given;
}

// What a Behavior, an animation or a transition still moves, in words; empty
// when it is at rest.
QString moving(const QObject *o)
{
    // A Behavior is judged by its value rather than by a running flag: it moves as long as the
    // property differs from the target. One that was never given a value has no valid target and
    // counts as at rest.
    if (o->inherits("QQuickBehavior")) {
        // The value the Behavior was last given, and where its property is now.
        const QVariant target = o->property("targetValue");
        const auto property = o->property("targetProperty").value<QQmlProperty>();
        if (!target.isValid() || !property.isValid())
            return {};
        const QVariant now = property.read();
        if (same(now, target))
            return {};
        return QStringLiteral("the %1 of a %2 (at %3, on its way to %4)")
            .arg(property.name(), typeOf(property.object()), now.toString(), target.toString());
    }
    constexpr int forEver = -2; // Animation.Infinite
    // Endless animations are passed over because waiting for them would never finish, and paused
    // ones because they change nothing on the screen.
    if (o->inherits("QQuickAbstractAnimation") && o->property("running").toBool() && !o->property("paused").toBool()
        && o->property("loops").toInt() != forEver)
        return QStringLiteral("a %1 of a %2").arg(typeOf(o), typeOf(o->parent()));
    if (o->inherits("QQuickTransition") && o->property("running").toBool())
        return QStringLiteral("a transition of a %1").arg(typeOf(o->parent()));
    return {};
}

// The first move under way among an item's own objects (its Behaviors,
// animations, transitions and what they hold), its child items left out.
QString movingIn(const QObject *owner)
{
    // Child items are skipped since movesDone() calls this for every item of the window anyway.
    // The recursion reaches nested objects, such as an animation inside a group.
    for (const QObject *o : owner->children()) {
        if (o->isQuickItemType())
            continue;
        QString what = moving(o);
        if (what.isEmpty())
            what = movingIn(o);
        if (!what.isEmpty())
            return what;
    }
    return {};
}

} // namespace

ScreenshotRig::ScreenshotRig(const QString &folder)
    : m_folder(folder)
{ }

ScreenshotRig::~ScreenshotRig()
{
    // The window and the items in it go while the engine that made them still exists.
    close();
}

bool ScreenshotRig::start(bool stillPictures)
{
    if (!QDir().mkpath(outputDir()))
        return false;
    qInfo("screenshots: %s", qPrintable(outputDir()));
    LurraFonts::registerFonts();
    Appearance::instance()->setReduceMotionOverride(stillPictures);
    // A repeated start() keeps the engine, so components already made from it stay valid;
    // newEngine() is the way to replace it.
    if (!m_engine)
        m_engine = std::make_unique<QQmlEngine>();
    return true;
}

void ScreenshotRig::newEngine()
{
    // Assigning the new engine destroys the old one, so the items made by the old one have to be
    // gone before that.
    close();
    m_engine = std::make_unique<QQmlEngine>();
}

QString ScreenshotRig::outputDir() const
{
    return testpaths::build(QStringLiteral("screenshots/") + m_folder);
}

void ScreenshotRig::addAppearances()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void ScreenshotRig::useAppearance()
{
    // The lookup goes by column name and type, so `dark` and bool must match what addAppearances()
    // declares.
    QFETCH_GLOBAL(bool, dark);
    setDark(dark);
}

void ScreenshotRig::setDark(bool dark)
{
    // Kept beside the app's setting because the file suffix, rgb() and over() read it. A window
    // already shown keeps its background, which present() sets once, so the appearance belongs
    // before show().
    m_dark = dark;
    Appearance::instance()->setAppearance(dark ? QStringLiteral("dark") : QStringLiteral("light"));
}

bool ScreenshotRig::show(const QByteArray &qml, const QVariantMap &properties, QSize size, bool activate)
{
    QQmlComponent component(m_engine.get());
    // The URL only serves as a base: relative addresses in `qml` resolve against the output
    // folder, and errors are reported under this name. No such file is written.
    component.setData(qml, QUrl::fromLocalFile(QDir(outputDir()).filePath(QStringLiteral("Shown.qml"))));
    return present(component, properties, {}, size, activate);
}

bool ScreenshotRig::show(const QUrl &file, const std::function<void(QQuickItem *)> &prepare, QSize size, bool activate)
{
    QQmlComponent component(m_engine.get(), file);
    return present(component, {}, prepare, size, activate);
}

bool ScreenshotRig::present(QQmlComponent &component, const QVariantMap &properties,
                            const std::function<void(QQuickItem *)> &prepare, QSize size, bool activate)
{
    close();
    m_own = std::make_unique<QQuickWindow>();
    m_window = m_own.get();
    m_window->setColor(paper());
    // Initial properties are in place before the bindings first run, which also satisfies required
    // properties. The result is null both when creation fails and when the root object is not an
    // Item.
    m_root = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
    if (!m_root) {
        qWarning().noquote() << component.errorString();
        return false;
    }
    // Two parents with two jobs: the QObject parent owns the item, so it is deleted with the
    // window, and the parent item puts it in the scene to be drawn.
    m_root->setParent(m_window);
    m_root->setParentItem(m_window->contentItem());
    // Connected before show(), so that the very first frame is recorded as well.
    watchFrames();
    if (size.isValid()) {
        resize(size);
    } else {
        // Fractions are cut off: an item 320.7 wide gives a window 320 wide. The window is the
        // context of both connections, so they end with it.
        auto follow = [this] { m_window->resize(int(m_root->width()), int(m_root->height())); };
        follow();
        QObject::connect(m_root, &QQuickItem::widthChanged, m_window, follow);
        QObject::connect(m_root, &QQuickItem::heightChanged, m_window, follow);
    }
    if (prepare)
        prepare(m_root);
    m_window->show();
    if (!activate)
        return QTest::qWaitForWindowExposed(m_window);
    m_window->requestActivate();
    return QTest::qWaitForWindowExposed(m_window) && QTest::qWaitForWindowActive(m_window);
}

void ScreenshotRig::resize(QSize size)
{
    // After attach() there is no root item, and only the window is resized.
    if (m_root)
        m_root->setSize(size);
    if (m_window)
        m_window->resize(size);
}

void ScreenshotRig::attach(QQuickWindow *window)
{
    // This destroys the rig's own window, so `window` must be a different one.
    close();
    m_window = window;
    watchFrames();
    // A window already at rest shows its next frame on asking.
    m_window->update();
}

void ScreenshotRig::watchFrames()
{
    // A fresh record starts with invalid sizes, which match no window, so settled() stays false
    // until a frame has been shown. The handlers hold the record itself rather than the rig: a
    // late frame of an earlier window writes to its own record and cannot pass for one of this
    // window.
    const std::shared_ptr<Frames> frames = m_frames = std::make_shared<Frames>();
    QQuickWindow *window = m_window;
    // The window's thread waits while a frame is synchronised.
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [frames, window] {
            const QMutexLocker locked(&frames->lock);
            frames->synced = window->size();
        },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [frames] {
            // The window may have been resized since this frame was synchronised, so its present
            // size would be wrong here. A frame made at 900x760 and swapped after a resize to
            // 400x300 is recorded as 900x760, and settled() goes on waiting.
            const QMutexLocker locked(&frames->lock);
            frames->shown = frames->synced;
        },
        Qt::DirectConnection);
}

void ScreenshotRig::close()
{
    // Deleting the rig's window takes the root item along, as its child. For an attached window
    // m_own is empty, so the reset deletes nothing.
    m_root = nullptr;
    m_window = nullptr;
    m_own.reset();
}

QImage ScreenshotRig::grab(const QString &name, bool settle)
{
    if (!m_window)
        return {};
    const QString file = name + (m_dark ? QStringLiteral("-dark") : QStringLiteral("-light"));
    // One limit of five seconds for all rounds of the loop together, not for each.
    const QDeadlineTimer deadline(5000);
    QImage img;
    for (;;) {
        // Without `settle` the wait is skipped entirely, so no event is handled. The wait also
        // ends when the window is deleted meanwhile, which the QPointer shows as null.
        const bool rest
            = !settle || QTest::qWaitFor([this] { return !m_window || settled(); }, int(deadline.remainingTime()));
        if (!m_window)
            return {};
        img = m_window->grabWindow().convertToFormat(QImage::Format_RGB32);
        // The grab lays the window out first: a layout that set something
        // moving has not shown the window at rest.
        if (!settle || (rest && settled()))
            break;
        // qFail() records the failure but does not leave the function, so the unsettled picture is
        // still saved and returned for someone to look at.
        if (deadline.hasExpired()) {
            QString why;
            settled(&why);
            QTest::qFail(qPrintable(QStringLiteral("%1 taken before the window came to rest: %2").arg(file, why)),
                         __FILE__, __LINE__);
            break;
        }
    }
    keep(img, file);
    return img;
}

bool ScreenshotRig::keep(const QImage &image, const QString &name) const
{
    return image.save(QDir(outputDir()).filePath(name + QStringLiteral(".png")));
}

QQuickItem *ScreenshotRig::item(const QString &objectName, bool shownOnly) const
{
    if (!m_window)
        return nullptr;
    // Parents come before their children, so the outermost match wins. isVisible() takes hidden
    // ancestors into account, but an item with opacity 0 still counts as shown.
    for (QQuickItem *i : allItems(m_window->contentItem())) {
        if (i->objectName() == objectName && (!shownOnly || i->isVisible()))
            return i;
    }
    return nullptr;
}

QList<QQuickItem *> ScreenshotRig::items(const QString &objectName) const
{
    QList<QQuickItem *> found;
    if (!m_window)
        return found;
    for (QQuickItem *i : allItems(m_window->contentItem())) {
        if (i->objectName() == objectName && i->isVisible())
            found.append(i);
    }
    return found;
}

QList<QQuickItem *> ScreenshotRig::windowItems() const
{
    if (!m_window)
        return {};
    QQuickItem *root = m_window->contentItem();
    // Climbs to the topmost item, so anything lying beside the content item is listed too. The
    // topmost item itself is not in the list.
    while (root->parentItem())
        root = root->parentItem();
    return allItems(root);
}

QList<QQuickItem *> ScreenshotRig::shownItems() const
{
    QList<QQuickItem *> shown = windowItems();
    shown.removeIf([](const QQuickItem *i) { return !i->isVisible(); });
    return shown;
}

bool ScreenshotRig::entrancesDone() const
{
    const QList<QQuickItem *> shown = shownItems();
    return std::none_of(shown.cbegin(), shown.cend(), [](const QQuickItem *i) {
        // QML gives a type from Rise.qml a class name with a varying number, such as
        // Rise_QMLTYPE_7, so only the beginning is compared. With no such item shown the answer is
        // true.
        return QByteArray(i->metaObject()->className()).startsWith("Rise_QMLTYPE")
            && i->property("shownProgress").toDouble() < 1;
    });
}

bool ScreenshotRig::picturesLoaded() const
{
    constexpr int ready = 1; // Image.Ready
    const QList<QQuickItem *> shown = shownItems();
    return std::none_of(shown.cbegin(), shown.cend(), [](const QQuickItem *i) {
        // A picture without an address has nothing to load and does not hold this up. One that
        // failed does, unlike in settled(), which only waits for pictures still loading.
        if (i->inherits("TonePicture"))
            return !i->property("url").toUrl().isEmpty()
                && (!i->property("loaded").toBool() || i->property("reveal").toDouble() < 1);
        return i->inherits("QQuickImageBase") && !i->property("source").toUrl().isEmpty()
            && i->property("status").toInt() != ready;
    });
}

bool ScreenshotRig::movesDone(QString *why) const
{
    // Hidden items too: one that fades in is hidden until its first step.
    for (const QQuickItem *i : windowItems()) {
        const QString what = movingIn(i);
        if (!what.isEmpty()) {
            if (why)
                *why = what + QStringLiteral(" moves");
            return false;
        }
    }
    return true;
}

bool ScreenshotRig::settled(QString *why) const
{
    const auto no = [why](const QString &what) {
        if (why)
            *why = what;
        return false;
    };
    // No window counts as at rest, so a wait on this ends instead of running out its time.
    if (!m_window)
        return true;
    if (m_window->contentItem()->size() != QSizeF(m_window->size()))
        return no(QStringLiteral("the content is not yet at the window's size"));
    {
        // The lock covers just this comparison, as the drawing thread needs it for its next frame.
        const QMutexLocker locked(&m_frames->lock);
        if (m_frames->shown != m_window->size())
            return no(QStringLiteral("no frame shown yet at the window's size"));
    }
    constexpr int loading = 2; // Loader.Loading, Image.Loading
    const QQmlEngine *engine = nullptr;
    for (const QQuickItem *i : shownItems()) {
        if (i->inherits("QQuickLoader") && i->property("status").toInt() == loading)
            return no(QStringLiteral("a loader still makes its item"));
        if (i->inherits("QQuickFlickable") && i->property("moving").toBool())
            return no(QStringLiteral("a view still scrolls"));
        // An image loading, or a save's picture that has come and still fades in.
        if (i->inherits("TonePicture") ? i->property("loaded").toBool() && i->property("reveal").toDouble() < 1
                                       : i->inherits("QQuickImageBase") && i->property("status").toInt() == loading)
            return no(QStringLiteral("a picture is still on its way"));
        // An attached window may belong to another engine than the rig's, so the engine is taken
        // from the first shown item that has one.
        if (!engine)
            engine = qmlEngine(i);
    }
    const QQmlIncubationController *controller = engine ? engine->incubationController() : nullptr;
    if (controller && controller->incubatingObjectCount() > 0)
        return no(QStringLiteral("items are still being made"));
    if (!entrancesDone())
        return no(QStringLiteral("an entrance is not yet in place"));
    // Last because it walks the objects of every item, hidden ones included; it fills in `why`
    // itself.
    return movesDone(why);
}

bool ScreenshotRig::shows(const QString &text) const
{
    if (!m_window)
        return false;
    // The whole text must match exactly, as the property holds it, even where the screen shows it
    // elided. Input fields are not QQuickText and are not searched.
    for (QQuickItem *i : allItems(m_window->contentItem())) {
        if (i->isVisible() && i->inherits("QQuickText") && i->property("text").toString() == text)
            return true;
    }
    return false;
}

QString ScreenshotRig::accessibleName(QQuickItem *item)
{
    QAccessibleInterface *a = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return a ? a->text(QAccessible::Name) : QString();
}

QString ScreenshotRig::accessibleName(const QString &objectName) const
{
    return accessibleName(item(objectName));
}

QRect ScreenshotRig::rectOf(QQuickItem *item)
{
    // Rounded outwards to whole pixels: an item at x 10.4 and 20 wide covers 10 to 31, a width of
    // 21. These are scene coordinates, which equal a grab's pixels at a device pixel ratio of 1.
    return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect() : QRect();
}

QRect ScreenshotRig::rectOf(const QString &objectName) const
{
    return rectOf(item(objectName));
}

QRgb ScreenshotRig::over(const LuColor &top, const LuColor &under) const
{
    const QColor t = top.color(m_dark);
    const QColor u = under.color(m_dark);
    // Each channel is mixed by the alpha of `top`: black at 0.25 over white gives 0.75, or 191 of
    // 255. The alpha of `under` is ignored, so it has to be opaque.
    const qreal a = t.alphaF();
    return QColor::fromRgbF(t.redF() * a + u.redF() * (1 - a), t.greenF() * a + u.greenF() * (1 - a),
                            t.blueF() * a + u.blueF() * (1 - a))
        .rgb();
}
