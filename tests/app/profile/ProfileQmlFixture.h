#pragma once

// The profile's model over the app core's scripted rig, for the
// load-every-type test: registered for QML as the singleton ProfileFixture
// of module ProfileFixtures.

#include "ProfileRig.h"

#include "app/profile/qml/SettingsModels.h"

#include <QObject>

class ProfileFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ProfileModel *profile READ profile CONSTANT)
    Q_PROPERTY(NotificationsModel *notifications MEMBER notifications CONSTANT)
    Q_PROPERTY(DigestSlotModel *digestSlot MEMBER digestSlot CONSTANT)
    Q_PROPERTY(ReminderModel *reminder MEMBER reminder CONSTANT)

public:
    explicit ProfileFixture(QObject *parent = nullptr);

    ProfileModel *profile() const { return rig.profile.get(); }

    ProfileRig rig;
    NotificationsModel *notifications;
    DigestSlotModel *digestSlot;
    ReminderModel *reminder;
};
