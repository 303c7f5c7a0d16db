#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

// The configuration of one executable, read from its build information keys
// (the resource :/Info.json, overridden key by key by the JSON file that the
// environment variable LURRA_INFO names) with built-in defaults.
struct Config
{
    QUrl apiOrigin; // LurraAPIOrigin
    QString appGroup; // LurraAppGroup
    QString keychainGroup; // LurraKeychainGroup
    QString version; // CFBundleShortVersionString

    static const QUrl defaultAPIOrigin;

    // Applies the key rules to one information dictionary; missing keys and
    // values of the wrong kind give the defaults. An origin must be https,
    // or http on a loopback host (the local stand-in of the service).
    static Config fromInfo(const QJsonObject &info);

    // The merged information dictionary of this process (read once): every
    // key of :/Info.json, then every key of the LURRA_INFO file. Other parts
    // of the program read their own keys (sign-in client identifiers, the
    // web domain, …) from it.
    static const QJsonObject &info();

    // The configuration of this process, read once on first use.
    static const Config &current();

    // The storage directory the three executables share:
    // $XDG_DATA_HOME/Lurra (by default ~/.local/share/Lurra), mode 0700.
    // Nothing creates it up front: each writer creates it before writing.
    QString storageDirectory() const;

    // Reads an information file: :/Info.json or a LURRA_INFO file. An
    // unreadable or malformed file gives an empty object (with a warning).
    static QJsonObject readInfoFile(const QString &path);
    // The dictionary of an information file's bytes; nothing for a text that
    // is not a JSON object.
    static std::optional<QJsonObject> parseInfo(const QByteArray &bytes);

    bool operator==(const Config &) const = default;
};
