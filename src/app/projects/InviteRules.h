#pragma once

// What the invite sheet shows of an invite's preview: the names of the people
// in the project (the signed-in person as "you"), the eyebrow, the meta line,
// the message by the preview's status, the tones of its mosaic, the header's
// accessibility label and which buttons it offers.

#include "api/Invite.h"
#include "ui/Calendar.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace InviteRules {

// What the ready sheet offers: "Open project" (the person is in already),
// "Close" (the project is full) or Join with "Not now" (an open invitation).
enum class Actions { open, close, join };

// By status, compared exactly: "owner" and "member" open, "full" closes,
// anything else ("Owner" included) is an open invitation.
Actions actions(const QString &status);

// The members' first names in order; the member whose id is `userId` is
// "you" (nobody is without a user id).
QStringList names(const InvitePreview &preview, const std::optional<QString> &userId);

// "Your project" for the owner, else "<inviter> invited you".
QString eyebrow(const InvitePreview &preview);

// "3 saves · 1 done · <due>", the parts present.
QString metaLine(const InvitePreview::Project &project, const QDateTime &now, const Calendar &calendar);

// The message under the name, by status.
QString message(const InvitePreview &preview, const std::optional<QString> &userId);

// The mosaic's tones: the project's tones, or its one tone when it has none
// (an empty list included).
QStringList tones(const InvitePreview::Project &project);

// "<name>, with A, B and C" (everybody by their first name), for the header.
QString headerLabel(const InvitePreview &preview);

} // namespace InviteRules
