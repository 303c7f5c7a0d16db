#pragma once

// The local effect of each edit on a cached copy, applied before the service
// answers, and the small rules these effects rest on.

#include "api/Patch.h"
#include "api/User.h"
#include "api/Project.h"
#include "api/Save.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

namespace LocalEdits {

// The tone palette in order, and the mosaic of a new project: the requested tone,
// then the palette entries two and four places further on (an unknown tone counts
// as the first of the palette).
const QStringList &tonePalette();
QList<QString> toneTrio(const QString &tone);

// A due text in the strict form "2025-03-01T00:00:00Z" or with an offset written
// "+0100" or "+01:00"; anything else gives nothing.
std::optional<QDateTime> parseDueAt(const QString &text);

// The project that `createProject` shows until the service answers.
Project optimisticProject(const NewProject &request, const QString &id, const QDateTime &now);

// A project with a patch applied; `dueAt` is the instant of a date that the
// patch sets (the patch itself carries only its text).
Project applying(Project project, const ProjectPatch &patch, const std::optional<QDateTime> &dueAt);
// What a refused project patch leaves: `current` with each field that
// `applied` (`before` with the patch applied) changed put back to its value
// in `before`, but only while `current` still holds the applied value.
Project reverting(Project current, const Project &before, const Project &applied);
// A project without the member `userId`.
Project removingMember(Project project, const QString &userId);

// When the reminder of a save's moment is due: a date-time text or a day
// (09:00 that day in `zone`), only when later than `now`; free words give nothing.
std::optional<QDateTime> reminderTime(const QString &when, const QDateTime &now, const QTimeZone &zone);
// A save with a patch applied.
Save applying(Save save, const SavePatch &patch, const QDateTime &now, const QTimeZone &zone);

// A user with an account patch applied.
User applying(User user, const MePatch &patch);
// What a refused account patch leaves: `current` with each field that
// `applied` (`before` with the patch applied) changed put back to its value
// in `before`, but only while `current` still holds the applied value; a
// field another edit has changed since keeps that edit.
User reverting(User current, const User &before, const User &applied);

} // namespace LocalEdits
