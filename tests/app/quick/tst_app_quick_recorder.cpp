// The shortcut recorder's model over a binding in memory: what its button
// and remove button show in each state, what a key press does while it
// listens (record, remove, keep, refuse with the bell, wait for the key after
// a modifier), that no window or shortcut sees those presses, and that the
// hot key is let go while it listens and comes back after.
#include "app/quick/qml/ShortcutRecorderModel.h"
#include "platform/GlobalHotKey.h"
#include "services/Defaults.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

Q_DECLARE_METATYPE(std::optional<Shortcut>)

namespace {

struct Rig
{
    explicit Rig(std::optional<Shortcut> initial = Shortcut::defaultShortcut())
        : value(std::move(initial))
    {
        hotKey.resetShortcut(value ? std::optional(value->combination()) : std::nullopt);
        model = std::make_unique<ShortcutRecorderModel>(
            ShortcutRecorderModel::Binding{[this] { return value; },
                                           [this](const std::optional<Shortcut> &s) {
                                               value = s;
                                               ++writes;
                                           }},
            hotKey, [this] { ++beeps; });
        window.resize(200, 100);
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    std::optional<Shortcut> value;
    int writes = 0;
    int beeps = 0;
    GlobalHotKey hotKey;
    QWindow window;
    std::unique_ptr<ShortcutRecorderModel> model;
};

const Shortcut ctrlAltK = Shortcut::defaultShortcut();

} // namespace

class TestQuickRecorder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void texts()
    {
        Rig rig;
        QVERIFY(!rig.model->recording());
        QCOMPARE(rig.model->label(), QStringLiteral("Ctrl+Alt+K"));
        QCOMPARE(rig.model->help(), QStringLiteral("Click to change"));
        QVERIFY(rig.model->removable());
        QCOMPARE(rig.model->removeHelp(), QStringLiteral("Remove the shortcut"));

        rig.model->toggle();
        QVERIFY(rig.model->recording());
        QCOMPARE(rig.model->label(), QStringLiteral("Type a shortcut"));
        QCOMPARE(rig.model->help(), QStringLiteral("Esc keeps the current one, Backspace removes it"));
        QVERIFY(!rig.model->removable());

        rig.model->toggle();
        QVERIFY(!rig.model->recording());
        QCOMPARE(rig.writes, 0);

        rig.model->remove();
        QCOMPARE(rig.value, std::nullopt);
        QCOMPARE(rig.model->label(), QStringLiteral("None"));
        QVERIFY(!rig.model->removable());
    }

    void keyWhileRecording_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<std::optional<Shortcut>>("after");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<int>("beeps");
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl+Alt+J") << int(Qt::Key_J) << int(Qt::ControlModifier | Qt::AltModifier)
                                    << std::optional(Shortcut{38, 0x180000, QStringLiteral("J")}) << false << 0;
        QTest::newRow("the current hot key again")
            << int(Qt::Key_K) << int(Qt::ControlModifier | Qt::AltModifier) << std::optional(ctrlAltK) << false << 0;
        QTest::newRow("F6 alone") << int(Qt::Key_F6) << 0 << std::optional(Shortcut{97, 0, QStringLiteral("F6")})
                                  << false << 0;
        QTest::newRow("K alone: the bell") << int(Qt::Key_K) << 0 << std::optional(ctrlAltK) << true << 1;
        QTest::newRow("Ctrl alone: wait") << int(Qt::Key_Control) << ctrl << std::optional(ctrlAltK) << true << 0;
        QTest::newRow("Backspace removes") << int(Qt::Key_Backspace) << 0 << std::optional<Shortcut>() << false << 0;
        QTest::newRow("Escape keeps") << int(Qt::Key_Escape) << 0 << std::optional(ctrlAltK) << false << 0;
    }

    void keyWhileRecording()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(std::optional<Shortcut>, after);
        QFETCH(bool, listening);
        QFETCH(int, beeps);
        Rig rig;
        int seen = 0;
        struct Counter : QObject
        {
            int &seen;
            explicit Counter(int &s)
                : seen(s)
            { }
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::KeyPress)
                    ++seen;
                return false;
            }
        } counter(seen);
        rig.window.installEventFilter(&counter);

        rig.model->start();
        QTest::keyClick(&rig.window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(rig.value, after);
        QCOMPARE(rig.model->recording(), listening);
        QCOMPARE(rig.beeps, beeps);
        QCOMPARE(seen, 0);
        rig.model->stop();
        // Not listening, keys reach the window again.
        QTest::keyClick(&rig.window, Qt::Key_K, Qt::ControlModifier);
        QVERIFY(seen > 0);
    }

    // Ctrl+Q becomes the shortcut; the window's Ctrl+Q does not fire.
    void shortcutsDoNotFire()
    {
        Rig rig;
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nWindow { id: w; property int fired: 0; width: 100; height: 100;"
                          " Shortcut { sequence: \"Ctrl+Q\"; onActivated: w.fired++ } }",
                          QUrl());
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(window, qPrintable(component.errorString()));
        window->show();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(window->property("fired").toInt(), 1);

        rig.model->start();
        QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(window->property("fired").toInt(), 1);
        QCOMPARE(rig.value, std::optional(Shortcut{12, 0x100000, QStringLiteral("Q")}));
        QVERIFY(!rig.model->recording());
    }

    void hotKeyLetGoWhileListening()
    {
        Rig rig;
        const int before = rig.hotKey.registrations();
        rig.model->start();
        QVERIFY(rig.hotKey.suspended());
        QCOMPARE(rig.hotKey.state(), GlobalHotKey::State::None);
        rig.model->stop();
        QVERIFY(!rig.hotKey.suspended());
        QCOMPARE(rig.hotKey.registrations(), before + 1);
        // No grab here (offscreen): the desktop's own settings are the way.
        QCOMPARE(rig.hotKey.state(), GlobalHotKey::State::Unavailable);
        QVERIFY(rig.model->note().endsWith(QStringLiteral("keyboard settings:\nlurra --quick-capture")));

        // Leaving while listening gives the hot key back.
        rig.model->start();
        rig.model.reset();
        QVERIFY(!rig.hotKey.suspended());
        QCOMPARE(rig.hotKey.state(), GlobalHotKey::State::Unavailable);
    }

    void noNoteWithoutShortcut()
    {
        Rig rig(std::nullopt);
        QCOMPARE(rig.model->label(), QStringLiteral("None"));
        QCOMPARE(rig.model->note(), QString());
    }

    // Bound to the preference: a recorded key is stored there, and a change
    // made elsewhere shows.
    void preferenceBinding()
    {
        QTemporaryDir dir;
        Defaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
        GlobalHotKey hotKey;
        QWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        std::unique_ptr<ShortcutRecorderModel> model(ShortcutRecorderModel::forPreference(defaults, hotKey, [] {}));
        QSignalSpy changed(model.get(), &ShortcutRecorderModel::changed);
        QCOMPARE(model->label(), QStringLiteral("Ctrl+Alt+K"));

        model->start();
        QTest::keyClick(&window, Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(Shortcut::read(defaults), std::optional(Shortcut{97, 0x20000, QStringLiteral("F6")}));
        QCOMPARE(model->label(), QStringLiteral("Shift+F6"));

        changed.clear();
        Shortcut::store(defaults, std::nullopt);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(model->label(), QStringLiteral("None"));
    }
};

QTEST_MAIN(TestQuickRecorder)
#include "tst_app_quick_recorder.moc"
