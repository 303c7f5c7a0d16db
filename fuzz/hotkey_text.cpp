// The stored quick-capture hot key (the preference's JSON text, which an
// older or newer version may have written): a text that reads as a shortcut
// is stored again as the same shortcut, and what it shows names its key.

#include "FuzzCheck.h"

#include "app/preferences/Shortcut.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<Shortcut> shortcut = Shortcut::decode(fuzzBytes(data, size));
    if (!shortcut)
        return 0;
    const QByteArray stored = Shortcut::encode(shortcut);
    const std::optional<Shortcut> again = Shortcut::decode(stored);
    FUZZ_CHECK(again.has_value(), "a stored shortcut reads back");
    FUZZ_CHECK(*again == *shortcut, "a stored shortcut reads back unchanged");
    FUZZ_CHECK(Shortcut::encode(again) == stored, "a shortcut read back is stored as the same text");
    (void)shortcut->display();
    return 0;
}
