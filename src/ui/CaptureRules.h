#pragma once
// What the capture form and the save preview show, as pure functions of the
// caller's values: the note's cut and counter, the chips of each row and what a
// tap on one writes, and the preview's picture, tone, title and source line.

#include "api/OpenEnum.h"
#include "ui/When.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

struct Project;
struct Save;

namespace CaptureRules {

// The longest note, in user-perceived characters.
inline constexpr int noteMax = 80;
// The counter shows from this many characters on.
inline constexpr int counterFrom = 60;

// The note after an edit: its first noteMax characters when it is longer.
QString cutNote(const QString &note);
// The remaining characters while the note has counterFrom or more, else nothing.
std::optional<int> counter(const QString &note);

// One chip of a row: what it reads, whether it is selected, and its identity.
struct Chip
{
    QString label;
    bool selected = false;
    QString id;
    bool operator==(const Chip &) const = default;
};

// The intent chips (Buy, Visit, Try, Inspire); `intent` is the chosen raw
// value, none while nothing is chosen.
QList<Chip> intentChips(const std::optional<QString> &intent);
// Whether the heading row shows "Skip it and Zib will guess".
bool showsGuessHint(const std::optional<QString> &intent);

// The "when" chips: a moment chip reads "🔔 " before its label; id is the label.
QList<Chip> whenChips(const QList<WhenChip> &chips, const std::optional<QString> &when);
// What tapping a "when" chip of `value` writes: none when it is the chosen one.
std::optional<QString> tapWhen(const std::optional<QString> &when, const QString &value);

// "No project" (id empty) and then one chip per project, identified by its id.
QList<Chip> projectChips(const QList<Project> &projects, const std::optional<QString> &projectId);

// The preview's picture: the save's imageUrl when it parses, else the fallback.
std::optional<QUrl> previewPicture(const std::optional<Save> &save, const std::optional<QUrl> &fallback);
// The preview's tone name: the save's tone when it names a tone, else "sand".
QString previewTone(const std::optional<Save> &save);
QString previewTitle(const std::optional<Save> &save, const QString &fallbackTitle);
// The line under the title: the link's host without any "www." for the web,
// else the source app's name; empty without a save.
QString previewSource(const std::optional<Save> &save);

} // namespace CaptureRules
