// A saved link (a property list, XML or binary) dropped on or opened by the
// application: any file at all. Reading never crashes or hangs, and a link
// that reads is an absolute address.

#include "FuzzCheck.h"

#include "platform/PropertyList.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    QString error;
    const auto value = readPropertyList(bytes, &error);
    FUZZ_CHECK(value.has_value() == error.isEmpty(), "a refusal, and only a refusal, gives a reason");

    error.clear();
    const auto url = readWebloc(bytes, &error);
    FUZZ_CHECK(url.has_value() == error.isEmpty(), "a refused link gives a reason");
    if (url) {
        FUZZ_CHECK(value.has_value(), "a link comes from a property list");
        FUZZ_CHECK(url->isValid() && !url->isRelative(), "a link is an absolute address");
    }
    return 0;
}
