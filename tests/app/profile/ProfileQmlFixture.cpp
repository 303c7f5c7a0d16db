/*
 * Builds the profile and settings models over one signed-in scripted app, and registers their
 * holder when the application object is constructed.
 */
#include "ProfileQmlFixture.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

ProfileFixture::ProfileFixture(QObject *parent)
    : QObject(parent)
{
    rig.app.startSignedIn();
    // profile() is null until this runs, and a CONSTANT property could not tell QML of a later
    // change.
    rig.open();
    const NotificationsModel::Parts parts{*rig.app.model, rig.app.router, *rig.app.actions};
    notifications = new NotificationsModel(parts, this);
    digestSlot = new DigestSlotModel(parts, this);
    reminder = new ReminderModel({*rig.app.model, rig.app.router, *rig.app.actions}, u"s1"_s, this);
}

namespace {
void registerAtStart()
{
    // Each QML engine that uses the singleton gets its own fixture and deletes it.
    qmlRegisterSingletonType<ProfileFixture>("ProfileFixtures", 1, 0, "ProfileFixture",
                                             [](QQmlEngine *, QJSEngine *) -> QObject * { return new ProfileFixture; });
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(registerAtStart)

#include "moc_ProfileQmlFixture.cpp"
