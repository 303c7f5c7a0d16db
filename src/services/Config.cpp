/*
 * Builds the process's configuration from JSON information files. readInfoFile() and parseInfo()
 * turn a file into an object, info() lays the override file over the built-in one, and fromInfo()
 * picks out the known keys and fills the gaps with defaults. info() and current() keep their first
 * result, so later changes to the files or the environment are not noticed.
 */
#include "services/Config.h"
#include "services/Logging.h"

#include "api/HTTPTransport.h"

#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>

const QUrl Config::defaultAPIOrigin(QStringLiteral("https://api.lurra.app"));

namespace {

// An origin the client may talk to: https anywhere, http only on loopback.
bool isAcceptableOrigin(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopback(url);
}

// A number, null or missing key gives the fallback, but an empty string is a string and is kept.
QString stringOr(const QJsonObject &info, const char *key, const QString &fallback)
{
    const QJsonValue value = info.value(QLatin1String(key));
    return value.isString() ? value.toString() : fallback;
}

} // namespace

Config Config::fromInfo(const QJsonObject &info)
{
    Config config;
    config.apiOrigin = defaultAPIOrigin;
    const QJsonValue origin = info.value(QLatin1String("LurraAPIOrigin"));
    // An empty origin counts as not set and keeps the default without a warning.
    if (origin.isString() && !origin.toString().isEmpty()) {
        // Strict parsing makes a malformed address invalid, where the tolerant mode would try to
        // repair it.
        const QUrl url(origin.toString(), QUrl::StrictMode);
        if (isAcceptableOrigin(url))
            config.apiOrigin = url;
        else
            qCWarning(lcServices, "ignoring the API origin %s: it must be https (or http on this computer)",
                      qPrintable(url.toDisplayString()));
    }
    config.appGroup = stringOr(info, "LurraAppGroup", QStringLiteral("com.quorvane.app"));
    config.keychainGroup = stringOr(info, "LurraKeychainGroup", QStringLiteral("com.quorvane.app.shared"));
    config.version = stringOr(info, "CFBundleShortVersionString", QStringLiteral("0"));
    return config;
}

QJsonObject Config::readInfoFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A leading colon marks a Qt resource; a missing one is passed over silently, since the
        // defaults then apply.
        if (!path.startsWith(QLatin1Char(':')))
            qCWarning(lcServices, "can’t read the information file %s", qPrintable(path));
        return {};
    }
    const std::optional<QJsonObject> info = parseInfo(file.readAll());
    if (!info) {
        qCWarning(lcServices, "the information file %s is not a JSON object", qPrintable(path));
        return {};
    }
    return *info;
}

std::optional<QJsonObject> Config::parseInfo(const QByteArray &bytes)
{
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    // Valid JSON with an array at the top is refused as well, because the keys need an object.
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    return json.object();
}

const QJsonObject &Config::info()
{
    static const QJsonObject merged = [] {
        QJsonObject info = readInfoFile(QStringLiteral(":/Info.json"));
        const QString overrides = qEnvironmentVariable("LURRA_INFO");
        if (!overrides.isEmpty()) {
            const QJsonObject extra = readInfoFile(overrides);
            // Values are replaced whole, not merged inside: {"a":1,"b":2} with {"b":3} over it
            // gives a = 1 and b = 3. An override of null hides the built-in value, and fromInfo()
            // then uses its default.
            for (auto it = extra.begin(); it != extra.end(); ++it)
                info.insert(it.key(), it.value());
        }
        return info;
    }();
    return merged;
}

const Config &Config::current()
{
    static const Config config = fromInfo(info());
    return config;
}

// Depends on none of the fields, so overriding the information keys does not move the folder.
QString Config::storageDirectory() const
{
    // There are no application-group containers here: the three executables
    // of one user share the one folder under the XDG data home.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lurra");
}
