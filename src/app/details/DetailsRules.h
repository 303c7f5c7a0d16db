#pragma once

// The rules of the save details: who added a save and whether it is the
// signed-in person's, the drafts of the title and the note, the hero's size,
// the labels of the open buttons and quick actions, the order of the project
// chips, and which sections a save shows. Plain functions of their inputs;
// SaveDetailsModel applies them to the store's copy of the save.

#include "api/Project.h"
#include "api/Save.h"

#include <QList>
#include <QString>

#include <optional>

namespace DetailsRules {

// How many characters (grapheme clusters) a title or a note may have.
inline constexpr qsizetype textLimit = 80;
// The note's counter shows from this many characters on.
inline constexpr qsizetype counterFrom = 60;
// The hero's width in the 400-wide pane.
inline constexpr double heroWidth = 360;

// The signed-in person added the save: it names nobody, the store knows no
// user yet, or the two are the same.
bool mine(const Save &save, const std::optional<QString> &userId);
// Who added someone else's save: the project's member of that id, else a
// placeholder "Someone". Nothing for one's own save.
std::optional<ProjectMember> adder(const Save &save, bool mine, const std::optional<Project> &project);
// The service is still reading the save, or its capture is being watched.
bool reading(const Save &save, bool watched);
// The save's "when" is a day or a moment (not free text).
bool whenIsDate(const Save &save);

// What a field keeps of typed or pasted text: the first 80 characters, or as
// many as the stored text has when that is longer, so that an edit never
// shortens what is already kept. A field that `shown` already fills takes no
// more: the edit that would grow it is refused and the field keeps `shown`.
QString cutDraft(const QString &typed, const QString &stored, const QString &shown = {});
// The text split at every white space and joined with single spaces.
QString cleaned(const QString &text);

// The hero's height at `width` and whether the picture is too tall for it
// (then it is shown whole over a blurred copy of itself).
struct HeroSize
{
    double height = 0;
    bool tall = false;
    bool operator==(const HeroSize &) const = default;
};
HeroSize heroSize(const Save &save, double width = heroWidth);
// The picture's accessible name: "Screenshot", "Video preview" or "Preview image".
QString pictureName(const Save &save);

// The word for acting on a save of the intent ("Bought" … "Done").
QString doneVerb(const Intent &intent);
// The done action's label: the verb, or "Undo " and the verb in lower case.
QString doneLabel(const Save &save);
// Removal from the project is offered only in the pane opened from the save's
// own project page, and only to its owner.
bool canRemove(const Save &save, const QString &fromProject, bool mine);
QString removeLabel(const std::optional<Project> &project);
// The web link a save can be shared by; nothing unless it is http or https.
std::optional<QUrl> shareURL(const Save &save);
// The screenshot's found link, when it is a web link.
std::optional<QUrl> extractedLink(const Save &save);

// "Why you saved it", or "Why " + the adder's first name + " saved it".
QString whyLabel(bool mine, const QString &adderFirstName);
QString notePlaceholder(const Save &save);
// Whether the note box shows: always for one's own save, else only with a note.
bool noteShown(const Save &save, bool mine);
// Whether the moment section shows: always for one's own save, else only with a moment.
bool momentShown(const Save &save, bool mine);

// The footer: the capitalised "saved ago" (left out when absent) and the
// kind, joined with " · ".
QString footer(const Save &save);
// " · " and the source handle, when the handle is not blank.
QString handleRun(const Save &save);

// The project chips' order: the chosen project first, the others in the
// store's order.
QList<Project> projectOrder(const QList<Project> &projects, const std::optional<QString> &value);
// "Empty", "1 save", "3 saves".
QString projectLine(const Project &project);
// Projects the service has not confirmed yet ("tmp-…") cannot be chosen.
bool projectChoosable(const Project &project);

} // namespace DetailsRules
