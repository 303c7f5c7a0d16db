#pragma once

// The weekly digest, the day-by-day "today" answer, and the answer of marking what
// became of a save.

#include "api/JSONCoding.h"
#include "api/Save.h"
#include "api/User.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// The streak as of one day (all three fields required, unlike Streak's).
struct DayStreak
{
    qint64 weeks = 0;
    bool doneThisWeek = false;
    bool atRisk = false;

    static constexpr auto jsonFields()
    {
        using R = DayStreak;
        return std::tuple{json::field("weeks", &R::weeks), json::field("doneThisWeek", &R::doneThisWeek),
                          json::field("atRisk", &R::atRisk)};
    }
    LURRA_JSON_CODING(DayStreak)
    LURRA_JSON_VALUE(DayStreak)
};

// The save picked for one day.
struct TodayPick
{
    Save save;
    QString reason; // display text
    QString yesLabel; // the wording of the positive answer
    bool done = false;

    static constexpr auto jsonFields()
    {
        using R = TodayPick;
        return std::tuple{json::field("save", &R::save), json::field("reason", &R::reason),
                          json::field("yesLabel", &R::yesLabel), json::field("done", &R::done)};
    }
    LURRA_JSON_CODING(TodayPick)
    LURRA_JSON_VALUE(TodayPick)
};

// One day of the today answer.
struct TodayDay
{
    QString date; // as the service writes it, not parsed
    QDateTime startsAt;
    std::optional<TodayPick> pick = {}; // absent on a day without a pick
    DayStreak streak;

    static constexpr auto jsonFields()
    {
        using R = TodayDay;
        return std::tuple{json::field("date", &R::date), json::field("startsAt", &R::startsAt),
                          json::field("pick", &R::pick), json::field("streak", &R::streak)};
    }
    LURRA_JSON_CODING(TodayDay)
    LURRA_JSON_VALUE(TodayDay)
};

// The today answer.
struct Today
{
    QString date; // as the service writes it, not parsed
    QString timezone;
    Streak streak;
    QList<TodayDay> days;

    static constexpr auto jsonFields()
    {
        using R = Today;
        return std::tuple{json::field("date", &R::date), json::field("timezone", &R::timezone),
                          json::field("streak", &R::streak), json::field("days", &R::days)};
    }
    LURRA_JSON_CODING(Today)
    LURRA_JSON_VALUE(Today)
};

// The streak as the digest shows it.
struct DigestStreak
{
    qint64 weeks = 0;
    qint64 actedThisWeek = 0;
    qint64 actedLastWeek = 0;

    static constexpr auto jsonFields()
    {
        using R = DigestStreak;
        return std::tuple{json::field("weeks", &R::weeks), json::field("actedThisWeek", &R::actedThisWeek),
                          json::field("actedLastWeek", &R::actedLastWeek)};
    }
    LURRA_JSON_CODING(DigestStreak)
    LURRA_JSON_VALUE(DigestStreak)
};

// One weekly digest.
struct Digest
{
    QString id;
    QString weekKey;
    QString dateLabel; // display text, not parsed
    std::optional<QDateTime> scheduledFor = {};
    std::optional<QDateTime> sentAt = {};
    std::optional<QDateTime> openedAt = {};
    std::optional<qint64> resolvedCount = {};
    DigestStreak streak;
    QList<Save> picks;

    static constexpr auto jsonFields()
    {
        using R = Digest;
        using json::field;
        return std::tuple{field("id", &R::id),
                          field("weekKey", &R::weekKey),
                          field("dateLabel", &R::dateLabel),
                          field("scheduledFor", &R::scheduledFor),
                          field("sentAt", &R::sentAt),
                          field("openedAt", &R::openedAt),
                          field("resolvedCount", &R::resolvedCount),
                          field("streak", &R::streak),
                          field("picks", &R::picks)};
    }
    LURRA_JSON_CODING(Digest)
    LURRA_JSON_VALUE(Digest)
};

// The current-digest answer: ready with a digest, or empty with what is still needed.
// A present "digest" decides alone; otherwise "nextAt", "eligibleCount" (default 0) and
// "needed" (default 3) are read.
struct DigestCurrent
{
    struct Empty
    {
        std::optional<QDateTime> nextAt = {};
        qint64 eligibleCount = 0;
        qint64 needed = 3;

        bool operator==(const Empty &) const = default;
    };

    std::variant<Digest, Empty> value;

    bool isReady() const { return std::holds_alternative<Digest>(value); }
    // The digest when ready, else absent.
    std::optional<Digest> digest() const
    {
        if (const Digest *d = std::get_if<Digest>(&value))
            return *d;
        return std::nullopt;
    }
    // The empty case's facts (absent when ready).
    const Empty *empty() const { return std::get_if<Empty>(&value); }

    static DigestCurrent fromReader(JSONReader &r);
    LURRA_JSON_DECODING(DigestCurrent)
    bool operator==(const DigestCurrent &) const = default;
};
size_t qHash(const DigestCurrent &d, size_t seed = 0);

// The answer of setting a save's outcome.
struct OutcomeResult
{
    // The streak after the outcome; an absent Bool means the service did not say.
    struct StreakAfter
    {
        qint64 weeks = 0;
        std::optional<bool> doneThisWeek = {};
        std::optional<bool> atRisk = {};
        std::optional<bool> frozenLastWeek = {};
        std::optional<qint64> milestone = {}; // absent when none was reached

        static constexpr auto jsonFields()
        {
            using R = StreakAfter;
            return std::tuple{json::field("weeks", &R::weeks), json::field("doneThisWeek", &R::doneThisWeek),
                              json::field("atRisk", &R::atRisk), json::field("frozenLastWeek", &R::frozenLastWeek),
                              json::field("milestone", &R::milestone)};
        }
        LURRA_JSON_DECODING(StreakAfter)
    };

    // The progress of the save's project after the outcome.
    struct ProjectProgress
    {
        QString id;
        qint64 acted = 0;
        qint64 total = 0;

        static constexpr auto jsonFields()
        {
            using R = ProjectProgress;
            return std::tuple{json::field("id", &R::id), json::field("acted", &R::acted),
                              json::field("total", &R::total)};
        }
        LURRA_JSON_DECODING(ProjectProgress)
    };

    Save save;
    StreakAfter streak;
    std::optional<ProjectProgress> project = {};

    static constexpr auto jsonFields()
    {
        using R = OutcomeResult;
        return std::tuple{json::field("save", &R::save), json::field("streak", &R::streak),
                          json::field("project", &R::project)};
    }
    LURRA_JSON_DECODING(OutcomeResult)
};
