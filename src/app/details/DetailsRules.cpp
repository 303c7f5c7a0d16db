#include "app/details/DetailsRules.h"

#include "app/core/LinkHelpers.h"
#include "ui/Dates.h"
#include "ui/Graphemes.h"
#include "ui/Phrases.h"
#include "ui/SavePicture.h"
#include "ui/When.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace DetailsRules {

bool mine(const Save &save, const std::optional<QString> &userId)
{
    return !save.userId || !userId || *save.userId == *userId;
}

std::optional<ProjectMember> adder(const Save &save, bool mine, const std::optional<Project> &project)
{
    if (mine)
        return std::nullopt;
    const QString id = save.userId.value_or(QString());
    if (project && project->members) {
        for (const ProjectMember &member : *project->members) {
            if (member.id == id)
                return member;
        }
    }
    return ProjectMember{id, u"Someone"_s, u"member"_s, std::nullopt};
}

bool reading(const Save &save, bool watched)
{
    return save.status == SaveStatus::Processing || watched;
}

bool whenIsDate(const Save &save)
{
    return Dates::isMoment(save.when) || Dates::isYmd(save.when);
}

QString cutDraft(const QString &typed, const QString &stored, const QString &shown)
{
    const qsizetype cap = std::max(textLimit, Graphemes::count(stored));
    if (Graphemes::count(typed) <= cap)
        return typed;
    if (Graphemes::count(shown) >= cap)
        return shown;
    return Graphemes::left(typed, cap);
}

QString cleaned(const QString &text)
{
    // Every Unicode white space, line breaks included.
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!word.isEmpty())
                words.append(std::exchange(word, QString()));
        } else {
            word.append(c);
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words.join(u' ');
}

HeroSize heroSize(const Save &save, double width)
{
    if (save.image && save.image->width && save.image->height && *save.image->width > 0) {
        const double natural = double(*save.image->height) * width / double(*save.image->width);
        if (natural < 140)
            return {140, false};
        // Halves away from zero.
        return {std::round(std::min(natural, 240.0)), natural > 240};
    }
    return {pictureURL(save) ? 200.0 : 160.0, false};
}

QString pictureName(const Save &save)
{
    if (save.isScreenshot())
        return u"Screenshot"_s;
    return save.isVideo() ? u"Video preview"_s : u"Preview image"_s;
}

QString doneVerb(const Intent &intent)
{
    return Phrases::doneLabel(intent);
}

QString doneLabel(const Save &save)
{
    const QString verb = doneVerb(save.intent);
    return save.isDone() ? u"Undo "_s + verb.toLower() : verb;
}

bool canRemove(const Save &save, const QString &fromProject, bool mine)
{
    return !fromProject.isEmpty() && save.projectId && *save.projectId == fromProject && mine;
}

QString removeLabel(const std::optional<Project> &project)
{
    return u"Remove from "_s + (project ? project->name : u"project"_s);
}

std::optional<QUrl> shareURL(const Save &save)
{
    const std::optional<QUrl> url = save.openURL();
    if (!url || !isWebLink(*url))
        return std::nullopt;
    return url;
}

std::optional<QUrl> extractedLink(const Save &save)
{
    if (!save.extractedUrl)
        return std::nullopt;
    const QUrl url(*save.extractedUrl, QUrl::StrictMode);
    if (!isWebLink(url))
        return std::nullopt;
    return url;
}

QString whyLabel(bool mine, const QString &adderFirstName)
{
    return mine ? u"Why you saved it"_s : u"Why "_s + adderFirstName + u" saved it"_s;
}

QString notePlaceholder(const Save &save)
{
    return save.intentSetByUser ? When::notePlaceholder(save.intent.rawValue()) : u"Add a note"_s;
}

bool noteShown(const Save &save, bool mine)
{
    return mine || (save.why && !save.why->isEmpty());
}

bool momentShown(const Save &save, bool mine)
{
    return mine || (save.when && !save.when->isEmpty());
}

QString footer(const Save &save)
{
    QStringList parts;
    if (save.savedAgo)
        parts.append(Phrases::capitalizedFirst(*save.savedAgo));
    parts.append(save.kind);
    return parts.join(u" · "_s);
}

QString handleRun(const Save &save)
{
    return save.source.handle.trimmed().isEmpty() ? QString() : u" · "_s + save.source.handle;
}

QList<Project> projectOrder(const QList<Project> &projects, const std::optional<QString> &value)
{
    QList<Project> ordered = projects;
    if (!value)
        return ordered;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const Project &a, const Project &b) { return a.id == *value && b.id != *value; });
    return ordered;
}

QString projectLine(const Project &project)
{
    return project.saves < 1 ? u"Empty"_s : Phrases::plural(project.saves, u"save"_s);
}

bool projectChoosable(const Project &project)
{
    return !project.id.startsWith(u"tmp-"_s);
}

} // namespace DetailsRules
