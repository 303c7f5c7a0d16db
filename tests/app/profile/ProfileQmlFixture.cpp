#include "ProfileQmlFixture.h"

#include <QQmlEngine>

ProfileFixture::ProfileFixture(QObject *parent)
    : QObject(parent)
{
    rig.app.startSignedIn();
    rig.open();
}

namespace {
void registerAtStart()
{
    qmlRegisterSingletonType<ProfileFixture>("ProfileFixtures", 1, 0, "ProfileFixture",
                                             [](QQmlEngine *, QJSEngine *) -> QObject * { return new ProfileFixture; });
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(registerAtStart)
