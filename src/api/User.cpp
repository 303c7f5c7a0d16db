#include "api/User.h"

namespace {

// The "stats" member of the account answer, beside the user's keys.
struct StatsMember
{
    MeStats stats;

    static constexpr auto jsonFields() { return std::tuple{json::field("stats", &StatsMember::stats)}; }
};

} // namespace

Me Me::fromReader(JSONReader &r)
{
    // The user's keys and "stats" share one object: its text is read once as each.
    if (const auto type = r.peek(); type != QJsonValue::Object)
        json::typeMismatch("an object", type);
    const QByteArrayView text = r.rawValue();
    User user = decodeJson<User>(text);
    return Me{.user = std::move(user), .stats = decodeJson<StatsMember>(text).stats};
}
