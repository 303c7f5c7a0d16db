// The service's answers and the stored session: the same bytes decoded as
// every record the client reads. A decoded record that the client also writes
// must write text that reads back, and writing that again gives the same text.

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

template<class T> void decode(QByteArrayView bytes)
{
    std::optional<T> value;
    try {
        value = decodeJson<T>(bytes);
    } catch (const DecodingError &) {
        return;
    }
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
    decode<AuthResponse>(bytes);
    decode<StoredSession>(bytes);
    decode<User>(bytes);
    decode<Me>(bytes);
    decode<Save>(bytes);
    decode<Page<Save>>(bytes);
    decode<Project>(bytes);
    decode<Items<Project>>(bytes);
    decode<ProjectDetail>(bytes);
    decode<Items<Suggestion>>(bytes);
    decode<SearchResult>(bytes);
    decode<MoveResult>(bytes);
    decode<CaptureResult>(bytes);
    decode<CaptureStatus>(bytes);
    decode<CapturePreview>(bytes);
    decode<Today>(bytes);
    decode<DigestCurrent>(bytes);
    decode<OutcomeResult>(bytes);
    decode<Invite>(bytes);
    decode<InvitePreview>(bytes);
    decode<InviteAccepted>(bytes);
    decode<ErrorEnvelope>(bytes);
    decode<JSONValue>(bytes);
    return 0;
}
