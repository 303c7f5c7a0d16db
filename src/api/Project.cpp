#include "api/Project.h"

using json::optional;
using json::required;

ProjectDetail ProjectDetail::fromJson(const QJsonValue &v, const QString &path)
{
    return json::at(path, [&] {
        const QJsonObject o = json::object(v);
        const qint64 acted = required<qint64>(o, "acted");
        const qint64 left = required<qint64>(o, "left");
        qint64 saves = 0;
        if (__builtin_add_overflow(acted, left, &saves))
            throw DecodingError(QStringLiteral("acted + left out of range"), QStringLiteral("left"));
        Project project{
            .id = required<QString>(o, "id"),
            .name = required<QString>(o, "name"),
            .tone = required<QString>(o, "tone"),
            .tones = optional<QList<QString>>(o, "tones"),
            .due = optional<QString>(o, "due"),
            .dueAt = optional<QDateTime>(o, "dueAt"),
            .urgent = optional<bool>(o, "urgent"),
            .overdue = optional<bool>(o, "overdue"),
            .hint = optional<QString>(o, "hint"),
            .saves = saves,
            .acted = acted,
            .pct = optional<double>(o, "pct"),
            .left = left,
            .role = optional<QString>(o, "role"),
            .shared = optional<bool>(o, "shared"),
            .members = optional<QList<ProjectMember>>(o, "members"),
            .createdAt = optional<QDateTime>(o, "createdAt"),
        };
        return ProjectDetail{
            .project = std::move(project),
            .upNext = optional<QList<Save>>(o, "upNext").value_or(QList<Save>()),
            .page = required<Page<Save>>(o, "saves"),
        };
    });
}
