#include "app/library/TileRules.h"

#include "ui/Phrases.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace TileRules {

bool isMine(const Save &save, const std::optional<QString> &userId)
{
    return !save.userId || !userId || *save.userId == *userId;
}

bool isReading(const Save &save, bool watched)
{
    return save.status.value() == SaveStatus::Processing || watched;
}

QString metaLine(const Save &save, bool reading)
{
    if (reading)
        return save.origin == u"image"_s ? u"Reading the screenshot…"_s : u"Reading the post…"_s;
    if (save.status.value() == SaveStatus::Failed)
        return u"Zib couldn’t read this"_s;
    return save.meta;
}

QString doneWord(const Save &save)
{
    return Phrases::doneLabel(save.intent);
}

QString outcomeWord(const Save &save)
{
    return save.outcomeLabel.value_or(doneWord(save));
}

QString toggleTitle(const Save &save)
{
    return save.isDone() ? u"Undo "_s + doneWord(save).toLower() : doneWord(save);
}

QString intentName(const Save &save)
{
    return save.intent.rawValue();
}

bool showsDone(const Save &save, bool showOutcome)
{
    return showOutcome && save.isDone();
}

QString accessibleText(const Save &save, bool reading, bool showOutcome, const std::optional<Person> &by)
{
    QStringList parts{save.title, metaLine(save, reading), intentName(save)};
    if (showsDone(save, showOutcome))
        parts.append(outcomeWord(save));
    if (save.isVideo())
        parts.append(u"video"_s);
    if (by)
        parts.append(u"added by "_s + Phrases::firstName(by->name));
    return parts.join(u", "_s);
}

namespace {
MenuItem action(const QString &name, const QString &title, bool enabled = true)
{
    MenuItem item;
    item.action = name;
    item.title = title;
    item.enabled = enabled;
    return item;
}
} // namespace

QList<MenuItem> menu(const Save &save, bool mine, const std::optional<QList<Project>> &projects)
{
    QList<MenuItem> items;
    items.append(action(u"open"_s, Phrases::sourceLabel(save)));
    items.append(action(u"details"_s, u"Show Details"_s));
    items.append(MenuItem::divider());
    if (save.status.value() == SaveStatus::Ready)
        items.append(action(u"toggleDone"_s, toggleTitle(save)));
    if (mine && projects && !projects->isEmpty()) {
        MenuItem move;
        move.kind = MenuItem::Kind::submenu;
        move.title = u"Move to Project"_s;
        move.children.append(action(u"moveOut"_s, u"No project"_s, save.projectId.has_value()));
        move.children.append(MenuItem::divider());
        for (const Project &p : *projects) {
            if (p.id.startsWith(u"tmp-"_s))
                continue;
            MenuItem to = action(u"move"_s, p.name, save.projectId != p.id);
            to.projectId = p.id;
            move.children.append(to);
        }
        items.append(move);
    }
    if (save.url || save.extractedUrl)
        items.append(action(u"copyLink"_s, u"Copy Link"_s));
    if (mine) {
        items.append(MenuItem::divider());
        MenuItem del = action(u"delete"_s, u"Delete…"_s);
        del.destructive = true;
        items.append(del);
    }
    return items;
}

} // namespace TileRules
