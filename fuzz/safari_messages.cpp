// What a page of the browser extension sends the native host: one JSON
// message read as an API call on the allow-list, a link to open, a session
// question, or a refusal. An accepted call stays on its route; a refusal is
// a reply the page can read.

#include "FuzzCheck.h"

#include "extensions/safari/SafariMessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <cstdint>

namespace {

void checkReply(const SafariReply &reply)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(reply.jsonText(), &error);
    FUZZ_CHECK(error.error == QJsonParseError::NoError && doc.isObject(), "a reply is one JSON object");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const SafariMessage message(fuzzBytes(data, size));
    if (const auto *api = std::get_if<SafariMessage::Api>(&message.value())) {
        const SafariRequest &request = api->request;
        FUZZ_CHECK(!request.path.startsWith(QLatin1Char('/')), "a call's path is relative to the origin");
        FUZZ_CHECK(request.route.matches(request.method, QLatin1Char('/') + request.path), "a call stays on its route");
        for (const QString &piece : request.path.split(QLatin1Char('/')))
            FUZZ_CHECK(piece != QLatin1String(".") && piece != QLatin1String(".."), "no path piece climbs");
        if (const std::optional<QString> id = request.captureId())
            FUZZ_CHECK(id->size() == 36 && !QUuid::fromString(*id).isNull(), "a capture id is a UUID");
    } else if (const auto *refused = std::get_if<SafariMessage::Refused>(&message.value())) {
        checkReply(refused->reply);
    } else if (const auto *open = std::get_if<SafariMessage::Open>(&message.value())) {
        FUZZ_CHECK(open->url.scheme().compare(QLatin1String("lurra"), Qt::CaseInsensitive) == 0,
                   "a page opens only our own links");
    }
    return 0;
}
