#pragma once

// The profile's model over the app core's scripted rig, with this computer
// in a folder of its own: the autostart folder, the browsers' manifest
// folders, and the programs the extension row would start (recorded).

#include "AppRig.h"

#include "app/profile/qml/ProfileModel.h"
#include "platform/GlobalHotKey.h"

#include <QTemporaryDir>

#include <memory>

struct ProfileRig
{
    // The program paths name a folder with a space, as installs may.
    static QString program() { return QStringLiteral("/opt/Lurra Apps/lurra"); }
    static QString host() { return QStringLiteral("/opt/Lurra Apps/lurra-safari"); }

    ProfileRig() { qputenv("XDG_CONFIG_HOME", computer.filePath(QStringLiteral("config")).toUtf8()); }

    QString autostart() const { return computer.filePath(QStringLiteral("config/autostart")); }
    BrowserExtension::Places places() const
    {
        return {host(), computer.filePath(QStringLiteral("home")), computer.filePath(QStringLiteral("config"))};
    }

    ProfileModel &open()
    {
        profile = std::make_unique<ProfileModel>(ProfileModel::Parts{
            *app.model, app.router, *app.actions, hotKey, LoginItem(autostart(), program()),
            BrowserExtension(places(), {QStringLiteral("lurra@quorvane"), QStringLiteral("abcdefghijklmnop")},
                             [this](const QString &program, const QStringList &arguments) {
                                 started.append(program + u' ' + arguments.join(u' '));
                                 return true;
                             })});
        return *profile;
    }

    QTemporaryDir computer;
    AppRig app;
    GlobalHotKey hotKey;
    QStringList started;
    std::unique_ptr<ProfileModel> profile;
};
