#include "api/Digest.h"

namespace {

// An optional member kept as text (absent when the key was not there), read only when
// it is needed.
template<class T> std::optional<T> readLater(QByteArrayView text, QLatin1StringView key)
{
    if (text.isNull())
        return std::nullopt;
    JSONReader reader(text);
    return json::readOptional<T>(reader, key);
}

} // namespace

DigestCurrent DigestCurrent::fromReader(JSONReader &r)
{
    // A present digest decides alone: the other members are read only without one.
    std::optional<Digest> digest;
    QByteArrayView nextAt, eligibleCount, needed;
    json::readMembers(r, [&](QByteArrayView key) {
        if (key == "digest")
            digest = json::readOptional<Digest>(r, QLatin1StringView("digest"));
        else if (key == "nextAt")
            nextAt = r.rawValue();
        else if (key == "eligibleCount")
            eligibleCount = r.rawValue();
        else if (key == "needed")
            needed = r.rawValue();
        else
            return false;
        return true;
    });
    if (digest)
        return DigestCurrent{.value = std::move(*digest)};
    return DigestCurrent{
        .value = Empty{
            .nextAt = readLater<QDateTime>(nextAt, QLatin1StringView("nextAt")),
            .eligibleCount = readLater<qint64>(eligibleCount, QLatin1StringView("eligibleCount")).value_or(0),
            .needed = readLater<qint64>(needed, QLatin1StringView("needed")).value_or(3),
        }};
}

size_t qHash(const DigestCurrent &d, size_t seed)
{
    if (const Digest *digest = std::get_if<Digest>(&d.value))
        return hashFields(seed, 0, *digest);
    const auto &empty = std::get<DigestCurrent::Empty>(d.value);
    return hashFields(seed, 1, empty.nextAt, empty.eligibleCount, empty.needed);
}
