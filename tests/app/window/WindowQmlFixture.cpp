#include "WindowQmlFixture.h"

#include <QQmlEngine>

WindowFixture::WindowFixture(QObject *parent)
    : QObject(parent)
    , m_shell(std::make_unique<MainShellModel>(MainShellModel::Parts{*rig.model, rig.router, *rig.toaster, *rig.party,
                                                                     *rig.actions, rig.announcer, rig.clock, [] {}}))
    , m_save(new Celebration(rig.clock, std::nullopt, this))
    , m_milestone(new Celebration(rig.clock, 12, this))
{
    // Nothing presents itself at start in these tests.
    rig.services->defaults().setValue(QLatin1String(MainShellModel::welcomeShownKey), true);
}

WindowFixture::~WindowFixture()
{
    m_shell.reset();
}

namespace {
// The load-every-type test knows nothing of this fixture: it registers itself.
void registerAtStart()
{
    qmlRegisterSingletonType<WindowFixture>("WindowFixtures", 1, 0, "WindowFixture",
                                            [](QQmlEngine *, QJSEngine *) -> QObject * { return new WindowFixture; });
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(registerAtStart)

#include "moc_WindowQmlFixture.cpp"
