/*
 * Turns form values and an optional save into what the capture form and preview show. It keeps no
 * state: callers pass the current choice in and store what comes back, then ask for the chips
 * again.
 */
#include "ui/CaptureRules.h"

#include "api/Project.h"
#include "api/Save.h"
#include "design/Lu.h"
#include "ui/Graphemes.h"

using namespace Qt::StringLiterals;

namespace CaptureRules {

QString cutNote(const QString &note)
{
    return Graphemes::left(note, noteMax);
}

// Counts graphemes, as the cut does: 59 gives nothing, 60 gives 20 and 80 gives 0.
std::optional<int> counter(const QString &note)
{
    const qsizetype n = Graphemes::count(note);
    if (n < counterFrom)
        return std::nullopt;
    return int(noteMax - n);
}

// The raw value serves as label and id; a choice matching no intent selects no chip.
QList<Chip> intentChips(const std::optional<QString> &intent)
{
    QList<Chip> out;
    for (const Intent &i : Intent::all()) {
        const QString raw = i.rawValue();
        out.append({raw, intent && *intent == raw, raw});
    }
    return out;
}

bool showsGuessHint(const std::optional<QString> &intent)
{
    return !intent.has_value();
}

// Selection compares the chip's value, while its id is the label without the bell.
QList<Chip> whenChips(const QList<WhenChip> &chips, const std::optional<QString> &when)
{
    QList<Chip> out;
    for (const WhenChip &chip : chips) {
        const QString label = chip.moment ? u"\U0001F514 "_s + chip.label : chip.label;
        out.append({label, when && *when == chip.value, chip.label});
    }
    return out;
}

std::optional<QString> tapWhen(const std::optional<QString> &when, const QString &value)
{
    if (when && *when == value)
        return std::nullopt;
    return value;
}

// "No project" is selected only when the id is absent; an id matching no listed project leaves
// every chip unselected.
QList<Chip> projectChips(const QList<Project> &projects, const std::optional<QString> &projectId)
{
    QList<Chip> out{{u"No project"_s, !projectId.has_value(), QString()}};
    for (const Project &p : projects)
        out.append({p.name, projectId && *projectId == p.id, p.id});
    return out;
}

namespace {
std::optional<QUrl> parse(const QString &text)
{
    // Strict mode rejects malformed text instead of repairing it.
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        return std::nullopt;
    return url;
}
} // namespace

std::optional<QUrl> previewPicture(const std::optional<Save> &save, const std::optional<QUrl> &fallback)
{
    if (save && save->imageUrl) {
        if (auto url = parse(*save->imageUrl))
            return url;
    }
    return fallback;
}

QString previewTone(const std::optional<Save> &save)
{
    if (save && Lu::toneFromName(save->tone))
        return save->tone;
    return Lu::toneName(Lu::Tone::sand);
}

QString previewTitle(const std::optional<Save> &save, const QString &fallbackTitle)
{
    return save ? save->title : fallbackTitle;
}

QString previewSource(const std::optional<Save> &save)
{
    if (!save)
        return {};
    if (save->source.app != u"Web"_s)
        return save->source.app;
    if (!save->url)
        return {};
    const auto url = parse(*save->url);
    // Text can parse as a URL and still have no host, such as a relative path.
    if (!url || url->host().isEmpty())
        return {};
    return url->host().remove(u"www."_s);
}

} // namespace CaptureRules
