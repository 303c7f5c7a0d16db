#include "ScreenshotRig.h"

#include "TestPaths.h"

#include "design/Appearance.h"
#include "design/LurraFonts.h"

#include <QAccessible>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <algorithm>

ScreenshotRig::ScreenshotRig(const QString &folder)
    : m_folder(folder)
{ }

ScreenshotRig::~ScreenshotRig()
{
    close();
}

bool ScreenshotRig::start(bool stillPictures)
{
    if (!QDir().mkpath(outputDir()))
        return false;
    qInfo("screenshots: %s", qPrintable(outputDir()));
    LurraFonts::registerFonts();
    Appearance::instance()->setReduceMotionOverride(stillPictures);
    if (!m_engine)
        m_engine = std::make_unique<QQmlEngine>();
    return true;
}

void ScreenshotRig::newEngine()
{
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
    QFETCH_GLOBAL(bool, dark);
    setDark(dark);
}

void ScreenshotRig::setDark(bool dark)
{
    m_dark = dark;
    Appearance::instance()->setAppearance(dark ? QStringLiteral("dark") : QStringLiteral("light"));
}

bool ScreenshotRig::show(const QByteArray &qml, const QVariantMap &properties, QSize size, bool activate)
{
    QQmlComponent component(m_engine.get());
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
    m_root = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
    if (!m_root) {
        qWarning().noquote() << component.errorString();
        return false;
    }
    m_root->setParent(m_window);
    m_root->setParentItem(m_window->contentItem());
    if (size.isValid()) {
        resize(size);
    } else {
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
    if (m_root)
        m_root->setSize(size);
    if (m_window)
        m_window->resize(size);
}

void ScreenshotRig::attach(QQuickWindow *window)
{
    close();
    m_window = window;
}

void ScreenshotRig::close()
{
    m_root = nullptr;
    m_window = nullptr;
    m_own.reset();
}

QImage ScreenshotRig::grab(const QString &name, int settleMs)
{
    if (!m_window)
        return {};
    if (settleMs > 0)
        QTest::qWait(settleMs);
    const QImage img = m_window->grabWindow().convertToFormat(QImage::Format_RGB32);
    keep(img, name + (m_dark ? QStringLiteral("-dark") : QStringLiteral("-light")));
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

QList<QQuickItem *> ScreenshotRig::shownItems() const
{
    QList<QQuickItem *> shown;
    if (!m_window)
        return shown;
    QQuickItem *root = m_window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    for (QQuickItem *i : allItems(root)) {
        if (i->isVisible())
            shown.append(i);
    }
    return shown;
}

bool ScreenshotRig::entrancesDone() const
{
    const QList<QQuickItem *> shown = shownItems();
    return std::none_of(shown.cbegin(), shown.cend(), [](const QQuickItem *i) {
        return QByteArray(i->metaObject()->className()).startsWith("Rise_QMLTYPE")
            && i->property("shownProgress").toDouble() < 1;
    });
}

bool ScreenshotRig::picturesLoaded() const
{
    constexpr int ready = 1; // Image.Ready
    const QList<QQuickItem *> shown = shownItems();
    return std::none_of(shown.cbegin(), shown.cend(), [](const QQuickItem *i) {
        if (i->inherits("TonePicture"))
            return !i->property("url").toUrl().isEmpty()
                && (!i->property("loaded").toBool() || i->property("reveal").toDouble() < 1);
        return i->inherits("QQuickImageBase") && !i->property("source").toUrl().isEmpty()
            && i->property("status").toInt() != ready;
    });
}

bool ScreenshotRig::shows(const QString &text) const
{
    if (!m_window)
        return false;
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
    const qreal a = t.alphaF();
    return QColor::fromRgbF(t.redF() * a + u.redF() * (1 - a), t.greenF() * a + u.greenF() * (1 - a),
                            t.blueF() * a + u.blueF() * (1 - a))
        .rgb();
}
