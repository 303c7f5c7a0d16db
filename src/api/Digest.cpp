#include "api/Digest.h"

DigestCurrent DigestCurrent::fromJson(const QJsonValue &v, const QString &path)
{
    return json::at(path, [&]() -> DigestCurrent {
        const QJsonObject o = json::object(v);
        if (auto digest = json::optional<Digest>(o, "digest"))
            return DigestCurrent{.value = std::move(*digest)};
        auto nextAt = json::optional<QDateTime>(o, "nextAt");
        const qint64 eligibleCount = json::optional<qint64>(o, "eligibleCount").value_or(0);
        const qint64 needed = json::optional<qint64>(o, "needed").value_or(3);
        return DigestCurrent{.value = Empty{.nextAt = nextAt, .eligibleCount = eligibleCount, .needed = needed}};
    });
}

size_t qHash(const DigestCurrent &d, size_t seed)
{
    if (const Digest *digest = std::get_if<Digest>(&d.value))
        return hashFields(seed, 0, *digest);
    const auto &empty = std::get<DigestCurrent::Empty>(d.value);
    return hashFields(seed, 1, empty.nextAt, empty.eligibleCount, empty.needed);
}
