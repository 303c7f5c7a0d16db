// A waiting capture's file in the outbox, which another process may have
// written (or a newer version, or a full disk). An entry that reads must write
// a file that reads back as the same entry, and it must be JSON to every
// reader.

#include "FuzzCheck.h"

#include "api/JSONCoding.h"
#include "capture/OutboxEntry.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    OutboxEntry entry;
    try {
        entry = OutboxEntry::decode(fuzzBytes(data, size));
    } catch (const OutboxEntry::DecodeError &) {
        return 0;
    }
    // One syntax for every text: an entry that reads is JSON to every reader.
    try {
        (void)json::parse(fuzzBytes(data, size));
    } catch (const DecodingError &) {
        FUZZ_CHECK(false, "an entry that reads is JSON");
    }
    const QByteArray written = entry.encode();
    std::optional<OutboxEntry> back;
    try {
        back = OutboxEntry::decode(written);
    } catch (const OutboxEntry::DecodeError &) { }
    FUZZ_CHECK(back.has_value(), "a written entry reads back");
    FUZZ_CHECK(*back == entry, "a written entry reads back unchanged");
    return 0;
}
