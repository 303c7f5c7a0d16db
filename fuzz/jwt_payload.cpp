// An access token's payload, read for the session's expiry: the token as it
// comes, and the bytes as the payload of a token (base64url between two dots),
// so that the JSON inside is reached. An expiry, when there is one, is a
// valid date within what a date can hold.

#include "FuzzCheck.h"

#include "auth/JWT.h"

#include <cstdint>

namespace {

void check(const QString &token)
{
    const std::optional<QDateTime> expiry = JWT::expiry(token);
    if (!expiry)
        return;
    FUZZ_CHECK(expiry->isValid(), "an expiry is a valid date");
    const int year = expiry->toUTC().date().year();
    FUZZ_CHECK(year >= -271820 && year <= 275759, "an expiry lies within a date's range");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    check(QString::fromLatin1(bytes));
    const QByteArray payload = bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    check(QStringLiteral("eyJhbGciOiJub25lIn0.") + QString::fromLatin1(payload) + QStringLiteral(".sig"));
    return 0;
}
