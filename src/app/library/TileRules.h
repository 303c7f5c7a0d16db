#pragma once

// What a save's tile says and offers: its second line, its badge words, the
// text an assistive technology reads, and its context menu as a list of
// items. Pure functions of the save and what the store knows.

#include "api/Project.h"
#include "api/Save.h"
#include "ui/Person.h"

#include <QList>
#include <QString>

#include <optional>

namespace TileRules {

// The save is the signed-in person's: it names no user, nobody is known to be
// signed in, or the two are the same.
bool isMine(const Save &save, const std::optional<QString> &userId);
// The service is still reading it, or its capture is being watched.
bool isReading(const Save &save, bool watched);
// The line under the title.
QString metaLine(const Save &save, bool reading);
// "Bought", "Visited", "Made it", "Used it" or "Done".
QString doneWord(const Save &save);
// The service's outcome label, else the done word.
QString outcomeWord(const Save &save);
// "Undo bought" for a done save, else the done word.
QString toggleTitle(const Save &save);
QString intentName(const Save &save);
// Whether the dark done badge shows instead of the intent badge.
bool showsDone(const Save &save, bool showOutcome);
// Title, line, intent and the parts that apply, joined with ", ".
QString accessibleText(const Save &save, bool reading, bool showOutcome, const std::optional<Person> &by);

// One entry of the tile's context menu.
struct MenuItem
{
    enum class Kind { action, divider, submenu };
    Kind kind = Kind::action;
    // action: "open", "details", "toggleDone", "moveOut", "move", "copyLink", "delete".
    QString action;
    QString title;
    bool enabled = true;
    bool destructive = false;
    QString projectId; // "move"
    QList<MenuItem> children; // submenu

    static MenuItem divider()
    {
        MenuItem item;
        item.kind = Kind::divider;
        return item;
    }
    friend bool operator==(const MenuItem &, const MenuItem &) = default;
};

QList<MenuItem> menu(const Save &save, bool mine, const std::optional<QList<Project>> &projects);

} // namespace TileRules
