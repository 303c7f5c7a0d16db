/*
 * Turns an invite's preview into the sheet's texts and its choice of buttons, as plain functions
 * that keep no state. The status decides the buttons through actions(), and message() switches on
 * that same result so that text and buttons agree. Names are shortened to first names throughout,
 * and names() also puts "you" in place of the signed-in person, which message() relies on to leave
 * them out again.
 */
#include "app/projects/InviteRules.h"

#include "ui/Dates.h"
#include "ui/Phrases.h"

using namespace Qt::StringLiterals;

namespace InviteRules {

Actions actions(const QString &status)
{
    if (status == u"owner"_s || status == u"member"_s)
        return Actions::open;
    if (status == u"full"_s)
        return Actions::close;
    return Actions::join;
}

QStringList names(const InvitePreview &preview, const std::optional<QString> &userId)
{
    QStringList out;
    out.reserve(preview.members.size());
    // Matching is by id, so two members with the same first name stay distinct. Order and count
    // follow the preview.
    for (const InvitePreview::Member &member : preview.members)
        out.append(userId && member.id == *userId ? u"you"_s : Phrases::firstName(member.name));
    return out;
}

QString eyebrow(const InvitePreview &preview)
{
    if (preview.status == u"owner"_s)
        return u"Your project"_s;
    return Phrases::firstName(preview.invitedBy.name) + u" invited you"_s;
}

QString metaLine(const InvitePreview::Project &project, const QDateTime &now, const Calendar &calendar)
{
    QStringList parts{Phrases::plural(project.saves, u"save"_s)};
    // Zero done is left out: 3 saves with none done and no date gives just "3 saves".
    if (project.acted >= 1)
        parts.append(QString::number(project.acted) + u" done"_s);
    // A date that can be worded wins over the free text in `due`, which is used only when it is
    // not empty, so the line never ends in a bare separator.
    if (const std::optional<Dates::Due> due = Dates::dueText(project.dueAt, now, calendar))
        parts.append(due->label);
    else if (project.due && !project.due->isEmpty())
        parts.append(*project.due);
    return parts.join(u" · "_s);
}

QString message(const InvitePreview &preview, const std::optional<QString> &userId)
{
    const QString inviter = Phrases::firstName(preview.invitedBy.name);
    switch (actions(preview.status)) {
    case Actions::close:
        // The sentence counts one more than memberLimit: a limit of 4 reads as "5 people already
        // share it".
        return preview.project.name + u" is full: "_s + QString::number(preview.memberLimit + 1)
            + u" people already share it. Ask "_s + inviter + u" to make room."_s;
    case Actions::open: {
        if (preview.status == u"owner"_s)
            return u"This is your own invite link. Send it to the people you’re planning with."_s;
        QStringList others = names(preview, userId);
        // Takes out the entry names() wrote for the signed-in person. Without a user id there is
        // no such entry and every member is named.
        others.removeAll(u"you"_s);
        // Nobody else left to name: the sentence ends after "it".
        if (others.isEmpty())
            return u"You’re already planning it."_s;
        return u"You’re already planning it with "_s + Phrases::namesList(others, 2) + u"."_s;
    }
    case Actions::join: break;
    }
    const QStringList all = names(preview, userId);
    const QString rest = u"Join to see everything saved to it and add your own. The rest of your Lurra stays yours."_s;
    // Nobody to name: the invitation alone.
    if (all.isEmpty())
        return rest;
    // The verb follows the number of entries, "you" included: two or more take "are".
    return Phrases::namesList(all, 2) + (all.size() >= 2 ? u" are"_s : u" is"_s) + u" planning it. "_s + rest;
}

QStringList tones(const InvitePreview::Project &project)
{
    // An absent list and an empty one are treated alike, so the result always has at least one
    // entry.
    if (project.tones && !project.tones->isEmpty())
        return *project.tones;
    return {project.tone};
}

QString headerLabel(const InvitePreview &preview)
{
    QStringList firsts;
    // Uses first names directly rather than names(), so the signed-in person appears by name here,
    // not as "you".
    for (const InvitePreview::Member &member : preview.members)
        firsts.append(Phrases::firstName(member.name));
    // Without members the label is the project's name alone, avoiding a dangling "with".
    if (firsts.isEmpty())
        return preview.project.name;
    return preview.project.name + u", with "_s + Phrases::namesList(firsts, 3);
}

} // namespace InviteRules
