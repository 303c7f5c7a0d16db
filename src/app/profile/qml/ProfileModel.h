#pragma once

// The Profile tab: who is signed in, the three counters, the streak's
// freezes, the "Profile", "Preferences" and "On this computer" cards, and
// sign out and delete account behind their confirmations.
//
// It keeps no copy of the user record: every value is derived from the
// library store's record when it is read, and `changed` follows the store.
// A value a row has not got yet (the record still loading) is undefined in
// QML, which the rows show as a placeholder. The screen asks for a fresh
// record every time it comes on screen (reload()).

#include "app/profile/BrowserExtension.h"
#include "app/quick/qml/ShortcutRecorderModel.h"
#include "platform/LoginItem.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class AppActions;
class AppModel;
class Defaults;
class GlobalHotKey;
class Router;
struct User;
struct Me;

// The fixed texts of the profile screen (titles, labels, subs, hints).
class ProfileTexts : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString profile MEMBER profile CONSTANT)
    Q_PROPERTY(QString preferences MEMBER preferences CONSTANT)
    Q_PROPERTY(QString computer MEMBER computer CONSTANT)
    Q_PROPERTY(QString weekStreak MEMBER weekStreak CONSTANT)
    Q_PROPERTY(QString saves MEMBER saves CONSTANT)
    Q_PROPERTY(QString done MEMBER done CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    Q_PROPERTY(QString provider MEMBER provider CONSTANT)
    Q_PROPERTY(QString darkMode MEMBER darkMode CONSTANT)
    Q_PROPERTY(QString digest MEMBER digest CONSTANT)
    Q_PROPERTY(QString nudges MEMBER nudges CONSTANT)
    Q_PROPERTY(QString quickSave MEMBER quickSave CONSTANT)
    Q_PROPERTY(QString tray MEMBER tray CONSTANT)
    Q_PROPERTY(QString traySub MEMBER traySub CONSTANT)
    Q_PROPERTY(QString login MEMBER login CONSTANT)
    Q_PROPERTY(QString loginSub MEMBER loginSub CONSTANT)
    Q_PROPERTY(QString extension MEMBER extension CONSTANT)
    Q_PROPERTY(QString waysToSave MEMBER waysToSave CONSTANT)
    Q_PROPERTY(QString waysToSaveHint MEMBER waysToSaveHint CONSTANT)
    Q_PROPERTY(QString signOut MEMBER signOut CONSTANT)
    Q_PROPERTY(QString deleteAccount MEMBER deleteAccount CONSTANT)

public:
    using QObject::QObject;

    QString profile = QStringLiteral("Profile");
    QString preferences = QStringLiteral("Preferences");
    QString computer = QStringLiteral("On this computer");
    QString weekStreak = QStringLiteral("week streak");
    QString saves = QStringLiteral("saves");
    QString done = QStringLiteral("done");
    QString name = QStringLiteral("Name");
    QString email = QStringLiteral("Email");
    QString provider = QStringLiteral("Sign in with");
    QString darkMode = QStringLiteral("Dark mode");
    QString digest = QStringLiteral("Digest");
    QString nudges = QStringLiteral("Nudges");
    QString quickSave = QStringLiteral("Quick save");
    QString tray = QStringLiteral("Show Zib in the tray");
    QString traySub = QStringLiteral("Drop a link or a picture on him");
    QString login = QStringLiteral("Open Lurra at login");
    QString loginSub = QStringLiteral("Zib waits in the tray");
    QString extension = QStringLiteral("Browser extension");
    QString waysToSave = QStringLiteral("How to save on this computer");
    QString waysToSaveHint = QStringLiteral("Shows the ways to save");
    QString signOut = QStringLiteral("Sign out");
    QString deleteAccount = QStringLiteral("Delete account");
};

class ProfileModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the profile's model.")

    // No record yet (the page's loading form).
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // No record and its load failed: only the error box shows.
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QString errorCode READ errorCode NOTIFY changed)
    Q_PROPERTY(int errorStatus READ errorStatus NOTIFY changed)

    // ---- Header ----
    Q_PROPERTY(QString initials READ initials NOTIFY changed)
    Q_PROPERTY(QString nameLine READ nameLine NOTIFY changed)
    Q_PROPERTY(QString detailLine READ detailLine NOTIFY changed)
    // "Loading your profile" while loading, else empty.
    Q_PROPERTY(QString headerName READ headerName NOTIFY changed)

    // ---- Counters and freezes ----
    Q_PROPERTY(int streakWeeks READ streakWeeks NOTIFY changed)
    // The live dot before the streak: while loading and for a streak of a
    // week or more, never beside 0.
    Q_PROPERTY(bool streakLive READ streakLive NOTIFY changed)
    Q_PROPERTY(int saves READ saves NOTIFY changed)
    Q_PROPERTY(int done READ done NOTIFY changed)
    Q_PROPERTY(bool freezesShown READ freezesShown NOTIFY changed)
    Q_PROPERTY(QString freezesText READ freezesText NOTIFY changed)

    // ---- "Profile" (undefined while loading) ----
    Q_PROPERTY(QVariant nameValue READ nameValue NOTIFY changed)
    Q_PROPERTY(QVariant emailValue READ emailValue NOTIFY changed)
    Q_PROPERTY(QVariant providerValue READ providerValue NOTIFY changed)
    Q_PROPERTY(bool providerMark READ providerMark NOTIFY changed)

    // ---- "Preferences" ----
    // The look the window shows now.
    Q_PROPERTY(bool darkModeOn READ darkModeOn NOTIFY changed)
    Q_PROPERTY(QVariant darkModeSub READ darkModeSub NOTIFY changed)
    Q_PROPERTY(QVariant digestValue READ digestValue NOTIFY changed)
    Q_PROPERTY(QVariant nudgesValue READ nudgesValue NOTIFY changed)

    // ---- "On this computer" ----
    Q_PROPERTY(ShortcutRecorderModel *recorder READ recorder CONSTANT)
    Q_PROPERTY(bool trayShown READ trayShown NOTIFY changed)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY changed)
    Q_PROPERTY(bool extensionOn READ extensionOn NOTIFY changed)
    Q_PROPERTY(QString extensionStatus READ extensionStatus NOTIFY changed)
    Q_PROPERTY(QString extensionButton READ extensionButton NOTIFY changed)
    // What the button does: off it sets up the browsers' connection to Lurra,
    // on it opens the browser's page of extensions.
    Q_PROPERTY(QString extensionHint READ extensionHint NOTIFY changed)

    Q_PROPERTY(ProfileTexts *texts READ texts CONSTANT)

public:
    struct Parts
    {
        AppModel &model;
        Router &router;
        AppActions &actions;
        GlobalHotKey &hotKey;
        LoginItem loginItem;
        BrowserExtension extension;
    };

    explicit ProfileModel(Parts parts, QObject *parent = nullptr);
    ~ProfileModel() override;

    bool loading() const;
    bool failed() const;
    QString errorCode() const;
    int errorStatus() const;

    QString initials() const;
    QString nameLine() const;
    QString detailLine() const;
    QString headerName() const;

    int streakWeeks() const;
    bool streakLive() const { return loading() || streakWeeks() >= 1; }
    int saves() const;
    int done() const;
    bool freezesShown() const;
    QString freezesText() const;

    QVariant nameValue() const;
    QVariant emailValue() const;
    QVariant providerValue() const;
    bool providerMark() const;

    bool darkModeOn() const;
    QVariant darkModeSub() const;
    QVariant digestValue() const;
    QVariant nudgesValue() const;

    ShortcutRecorderModel *recorder() const { return m_recorder.get(); }
    bool trayShown() const;
    bool launchAtLogin() const { return m_launchAtLogin; }
    bool extensionOn() const { return m_extensionOn; }
    QString extensionStatus() const;
    QString extensionButton() const;
    QString extensionHint() const;

    ProfileTexts *texts() const { return m_texts.get(); }

    // The screen came on screen, or the error box's retry: a fresh record.
    Q_INVOKABLE void reload();
    // The dark-mode switch moved to `on`.
    Q_INVOKABLE void setDarkMode(bool on);
    Q_INVOKABLE void openDigestSlot();
    // Ignored while the record loads.
    Q_INVOKABLE void openNotifications();
    Q_INVOKABLE void setTrayShown(bool shown);
    // Asks for the autostart entry (or its removal), then shows what is there.
    Q_INVOKABLE void setLaunchAtLogin(bool on);
    // Off: writes the browsers' manifests; on: opens the browser's extensions.
    Q_INVOKABLE void pressExtension();
    // Reads the extension's state again (also whenever the application becomes active).
    Q_INVOKABLE void checkExtension();
    Q_INVOKABLE void showWaysToSave();
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void deleteAccount();

Q_SIGNALS:
    void changed();

private:
    const std::optional<Me> &me() const;
    const User *user() const;

    Parts m_parts;
    std::unique_ptr<ShortcutRecorderModel> m_recorder;
    std::unique_ptr<ProfileTexts> m_texts = std::make_unique<ProfileTexts>();
    bool m_launchAtLogin = false;
    bool m_extensionOn = false;
};
