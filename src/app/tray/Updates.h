#pragma once

// Whether this build keeps itself up to date. A build names the public key
// its updates are signed with in the information key "LurraUpdatePublicKey";
// without one (the default), or with an empty one, there is no updater and
// no "Check for Updates…" command. With one, the updater that the platform
// provides is made and started at once; the application then leaves it alone.

#include <QJsonObject>
#include <QJsonValue>

#include <functional>
#include <memory>

// A running updater.
class Updater
{
public:
    virtual ~Updater() = default;
    // A check the person asked for.
    virtual void checkForUpdates() = 0;
};

class Updates
{
public:
    // Makes and starts the platform's updater.
    using Factory = std::function<std::unique_ptr<Updater>()>;

    static constexpr const char *keyName = "LurraUpdatePublicKey";

    // Decides from `info` (the build's information keys). `factory` is the
    // platform's updater; this platform has none, so a build with a key but
    // no updater says so once and goes on without.
    explicit Updates(const QJsonObject &info, Factory factory = {});
    ~Updates();

    // The updater; none when the build does not update itself.
    Updater *controller() const { return m_controller.get(); }

    // Whether the key's entry configures updates: a string of at least one character.
    static bool isConfigured(const QJsonValue &key);

private:
    std::unique_ptr<Updater> m_controller;
};
