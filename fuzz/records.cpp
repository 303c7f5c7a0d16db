// The service's answers and the stored session: the same bytes decoded as
// every record the client reads. A decoded record that the client also writes
// must write text that reads back, and writing that again gives the same text;
// a text that any record takes is JSON to every reader (one syntax for all).

#include "FuzzCheck.h"

#include "api/AuthResponse.h"
#include "api/CaptureResult.h"
#include "api/Digest.h"
#include "api/ErrorEnvelope.h"
#include "api/Invite.h"
#include "api/JSONCoding.h"
#include "api/JSONValue.h"
#include "api/MoveResult.h"
#include "api/Page.h"
#include "api/Project.h"
#include "api/Save.h"
#include "api/SearchResult.h"
#include "api/User.h"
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

template<class T> void decode(QByteArrayView bytes, bool parses)
{
    std::optional<T> value;
    try {
        value = decodeJson<T>(bytes);
    } catch (const DecodingError &) {
        return;
    }
    FUZZ_CHECK(parses, "a text a record takes is JSON to every reader");
    if constexpr (requires(const T &t) { t.toJson(); }) {
        QByteArray once;
        try {
            once = encodeJson(*value);
        } catch (const EncodingError &) {
            return; // a number JSON cannot hold (1e999 reads as infinity)
        }
        std::optional<T> again;
        try {
            again = decodeJson<T>(once);
        } catch (const DecodingError &) { }
        FUZZ_CHECK(again.has_value(), "a written record reads back");
        FUZZ_CHECK(encodeJson(*again) == once, "a record read back writes the same text");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const bool parses = isJson(bytes);
    decode<AuthResponse>(bytes, parses);
    decode<StoredSession>(bytes, parses);
    decode<User>(bytes, parses);
    decode<Me>(bytes, parses);
    decode<Save>(bytes, parses);
    decode<Page<Save>>(bytes, parses);
    decode<Project>(bytes, parses);
    decode<Items<Project>>(bytes, parses);
    decode<ProjectDetail>(bytes, parses);
    decode<Items<Suggestion>>(bytes, parses);
    decode<SearchResult>(bytes, parses);
    decode<MoveResult>(bytes, parses);
    decode<CaptureResult>(bytes, parses);
    decode<CaptureStatus>(bytes, parses);
    decode<CapturePreview>(bytes, parses);
    decode<Today>(bytes, parses);
    decode<DigestCurrent>(bytes, parses);
    decode<OutcomeResult>(bytes, parses);
    decode<Invite>(bytes, parses);
    decode<InvitePreview>(bytes, parses);
    decode<InviteAccepted>(bytes, parses);
    decode<ErrorEnvelope>(bytes, parses);
    decode<JSONValue>(bytes, parses);
    return 0;
}
