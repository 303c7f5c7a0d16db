#pragma once

// Projects: a project, its members, the project-detail answer and a proposed project.

#include "api/JSONCoding.h"
#include "api/Page.h"
#include "api/Save.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A person in a shared project.
struct ProjectMember
{
    QString id;
    QString name;
    QString role; // as the service names it, for example "owner" or "member"
    std::optional<QDateTime> joinedAt = {};

    static constexpr auto jsonFields()
    {
        using R = ProjectMember;
        return std::tuple{json::field("id", &R::id), json::field("name", &R::name), json::field("role", &R::role),
                          json::field("joinedAt", &R::joinedAt)};
    }
    LURRA_JSON_CODING(ProjectMember)
    LURRA_JSON_VALUE(ProjectMember)
};

struct Project
{
    QString id; // "tmp-…" only for optimistic local projects
    QString name;
    QString tone; // a design tone name
    std::optional<QList<QString>> tones = {};
    std::optional<QString> due = {}; // the due day as text, not parsed
    std::optional<QDateTime> dueAt = {};
    std::optional<bool> urgent = {};
    std::optional<bool> overdue = {};
    std::optional<QString> hint = {};
    qint64 saves = 0;
    qint64 acted = 0;
    std::optional<double> pct = {};
    qint64 left = 0;
    std::optional<QString> role = {}; // the signed-in user's role
    std::optional<bool> shared = {};
    std::optional<QList<ProjectMember>> members = {};
    std::optional<QDateTime> createdAt = {};

    // No role, or the role "owner".
    bool isOwner() const { return !role || *role == QLatin1StringView("owner"); }
    // Shared, with more than one member.
    bool isShared() const { return shared.value_or(false) && members && members->size() > 1; }
    // `tones` when it holds exactly three, else three times `tone`.
    QList<QString> mosaicTones() const
    {
        if (tones && tones->size() == 3)
            return *tones;
        return {tone, tone, tone};
    }

    static constexpr auto jsonFields()
    {
        using R = Project;
        using json::field;
        return std::tuple{
            field("id", &R::id),
            field("name", &R::name),
            field("tone", &R::tone),
            field("tones", &R::tones),
            field("due", &R::due),
            field("dueAt", &R::dueAt),
            field("urgent", &R::urgent),
            field("overdue", &R::overdue),
            field("hint", &R::hint),
            field("saves", &R::saves),
            field("acted", &R::acted),
            field("pct", &R::pct),
            field("left", &R::left),
            field("role", &R::role),
            field("shared", &R::shared),
            field("members", &R::members),
            field("createdAt", &R::createdAt),
        };
    }
    LURRA_JSON_CODING(Project)
    LURRA_JSON_VALUE(Project)
};

// The project-detail answer: the project's keys stand at the top level beside "upNext"
// and "saves"; "saves" holds the first page of saves, and the project's save count is
// acted + left.
struct ProjectDetail
{
    Project project;
    QList<Save> upNext; // empty when the answer has none
    Page<Save> page;

    static ProjectDetail fromReader(JSONReader &r);
    LURRA_JSON_DECODING(ProjectDetail)
};

// A project the service proposes to make from the user's saves.
struct Suggestion
{
    QString name;
    QList<QString> saveIds;
    QString summary;
    qint64 count = 0;

    static constexpr auto jsonFields()
    {
        using R = Suggestion;
        return std::tuple{json::field("name", &R::name), json::field("saveIds", &R::saveIds),
                          json::field("summary", &R::summary), json::field("count", &R::count)};
    }
    LURRA_JSON_CODING(Suggestion)
    LURRA_JSON_VALUE(Suggestion)
};
