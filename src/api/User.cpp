#include "api/User.h"

Me Me::fromJson(const QJsonValue &v, const QString &path)
{
    return json::at(path, [&] {
        User user = User::fromJson(v);
        return Me{.user = std::move(user), .stats = json::required<MeStats>(json::object(v), "stats")};
    });
}
