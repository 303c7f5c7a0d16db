// The records kept on disk for the other programs: the projects list the
// share target offers ("projects.json", as the application writes and the
// share target reads it), the session file ("session.json") and this week's
// digest. A record the program writes back writes a text that reads back as the same
// record, and any text a record takes is JSON to every reader.

#include "FuzzCheck.h"

#include "api/APIClient.h"
#include "api/Digest.h"
#include "api/JSONCoding.h"
#include "api/Project.h"
#include "auth/StoredSession.h"

#include <cstdint>
#include <optional>

namespace {

bool isJson(QByteArrayView bytes)
{
    try {
        (void)json::parse(bytes);
        return true;
    } catch (const DecodingError &) {
        return false;
    }
}

// The record the bytes read as, if any; a text a record takes must be JSON to every reader.
template<class T> std::optional<T> reads(QByteArrayView bytes, bool parses)
{
    try {
        T value = APIClient::decode<T>(QByteArray(bytes.data(), bytes.size()));
        FUZZ_CHECK(parses, "a text a record takes is JSON to every reader");
        return value;
    } catch (const DecodingError &) {
        return std::nullopt;
    }
}

// A record the program writes back: it writes a text that reads back as the same record.
template<class T> void roundTrip(QByteArrayView bytes, bool parses)
{
    const std::optional<T> value = reads<T>(bytes, parses);
    if (!value)
        return;
    QByteArray once;
    try {
        once = APIClient::encode(*value);
    } catch (const EncodingError &) {
        return;
    }
    std::optional<T> again;
    try {
        again = APIClient::decode<T>(once);
    } catch (const DecodingError &) { }
    FUZZ_CHECK(again.has_value(), "a written record reads back");
    FUZZ_CHECK(APIClient::encode(*again) == once, "a record read back writes the same text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const bool parses = isJson(bytes);
    roundTrip<QList<Project>>(bytes, parses);
    roundTrip<StoredSession>(bytes, parses);
    (void)reads<DigestCurrent>(bytes, parses);
    return 0;
}
