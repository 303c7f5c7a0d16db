#pragma once

// The signed-in person: the user with settings and notification switches, the user's
// counts with the week streak, and the account answer that joins both.

#include "api/JSONCoding.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Which notices the service sends the person.
struct NotifyPrefs
{
    bool digest = false; // the weekly digest notice
    bool reminders = false; // reminders at the moments set on saves and projects
    bool streak = false; // the notice when the week's streak still needs one thing done
    bool shared = false; // the notice when someone joins a shared project
    bool email = false; // notices by e-mail as well

    static constexpr auto jsonFields()
    {
        using R = NotifyPrefs;
        return std::tuple{json::field("digest", &R::digest), json::field("reminders", &R::reminders),
                          json::field("streak", &R::streak), json::field("shared", &R::shared),
                          json::field("email", &R::email)};
    }
    LURRA_JSON_CODING(NotifyPrefs)
    LURRA_JSON_VALUE(NotifyPrefs)
};

// The person's settings.
struct Prefs
{
    qint64 digestWeekday = 0; // 0 = Sunday to 6 = Saturday
    qint64 digestHour = 0; // 0 to 23
    QString nudges; // "off" turns nudges off
    std::optional<NotifyPrefs> notify = {};

    static constexpr auto jsonFields()
    {
        using R = Prefs;
        return std::tuple{json::field("digestWeekday", &R::digestWeekday), json::field("digestHour", &R::digestHour),
                          json::field("nudges", &R::nudges), json::field("notify", &R::notify)};
    }
    LURRA_JSON_CODING(Prefs)
    LURRA_JSON_VALUE(Prefs)
};

struct User
{
    QString id;
    QString name;
    QString email;
    std::optional<QString> joined = {}; // as text, not parsed
    QString provider; // the sign-in provider, as the service names it
    QString timezone;
    QString appearance; // "system", "light" or "dark"
    std::optional<Prefs> prefs = {};
    std::optional<QDateTime> onboardedAt = {};

    static constexpr auto jsonFields()
    {
        using R = User;
        using json::field;
        return std::tuple{field("id", &R::id),
                          field("name", &R::name),
                          field("email", &R::email),
                          field("joined", &R::joined),
                          field("provider", &R::provider),
                          field("timezone", &R::timezone),
                          field("appearance", &R::appearance),
                          field("prefs", &R::prefs),
                          field("onboardedAt", &R::onboardedAt)};
    }
    LURRA_JSON_CODING(User)
    LURRA_JSON_VALUE(User)
};

// The week streak.
struct Streak
{
    struct Freezes
    {
        qint64 perMonth = 0; // granted per month
        qint64 left = 0; // left this month

        static constexpr auto jsonFields()
        {
            using R = Freezes;
            return std::tuple{json::field("perMonth", &R::perMonth), json::field("left", &R::left)};
        }
        LURRA_JSON_CODING(Freezes)
        LURRA_JSON_VALUE(Freezes)
    };

    qint64 weeks = 0;
    std::optional<bool> doneThisWeek = {};
    std::optional<bool> atRisk = {};
    std::optional<QDateTime> weekEndsAt = {};
    std::optional<Freezes> freezes = {};
    std::optional<bool> frozenLastWeek = {};

    static constexpr auto jsonFields()
    {
        using R = Streak;
        using json::field;
        return std::tuple{field("weeks", &R::weeks),     field("doneThisWeek", &R::doneThisWeek),
                          field("atRisk", &R::atRisk),   field("weekEndsAt", &R::weekEndsAt),
                          field("freezes", &R::freezes), field("frozenLastWeek", &R::frozenLastWeek)};
    }
    LURRA_JSON_CODING(Streak)
    LURRA_JSON_VALUE(Streak)
};

// The person's counts.
struct MeStats
{
    qint64 saves = 0;
    qint64 actedOn = 0;
    qint64 streakWeeks = 0;
    qint64 projects = 0;
    std::optional<Streak> streak = {};

    // The streak's weeks when there is a streak, else streakWeeks.
    qint64 weeks() const { return streak ? streak->weeks : streakWeeks; }

    static constexpr auto jsonFields()
    {
        using R = MeStats;
        return std::tuple{json::field("saves", &R::saves), json::field("actedOn", &R::actedOn),
                          json::field("streakWeeks", &R::streakWeeks), json::field("projects", &R::projects),
                          json::field("streak", &R::streak)};
    }
    LURRA_JSON_CODING(MeStats)
    LURRA_JSON_VALUE(MeStats)
};

// The account answer: the user's keys at the top level of the object, beside "stats".
struct Me
{
    User user;
    MeStats stats;

    static Me fromReader(JSONReader &r);
    LURRA_JSON_DECODING(Me)
    bool operator==(const Me &) const = default;
    friend size_t qHash(const Me &me, size_t seed = 0) { return hashFields(seed, me.user, me.stats); }
};
