// The configuration file (Info.json, or the file LURRA_INFO names): any bytes
// give a configuration, and its API origin is one the client may talk to
// (https, or http on a loopback host), whatever the file says.

#include "FuzzCheck.h"

#include "services/Config.h"

#include <QHostAddress>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QJsonObject> info = Config::parseInfo(fuzzBytes(data, size));
    if (!info)
        return 0;
    const Config config = Config::fromInfo(*info);
    const QUrl &origin = config.apiOrigin;
    FUZZ_CHECK(origin.isValid() && !origin.host().isEmpty(), "the origin names a host");
    const QString scheme = origin.scheme().toLower();
    const QString host = origin.host();
    const bool loopback = host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || (!QHostAddress(host).isNull() && QHostAddress(host).isLoopback());
    FUZZ_CHECK(scheme == QLatin1String("https") || (scheme == QLatin1String("http") && loopback),
               "the origin is https, or http on this computer");
    FUZZ_CHECK(Config::fromInfo(*info) == config, "the same file gives the same configuration");
    return 0;
}
