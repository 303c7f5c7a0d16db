#include "app/search/SearchRow.h"

#include "ui/Graphemes.h"
#include "ui/Phrases.h"

#include <QHash>
#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace SearchRow {

namespace {

bool isWordChar(char32_t c)
{
    if (c == U'$' || c == U'€' || c == U'£')
        return true;
    return QChar::isLetterOrNumber(c);
}

// Whether `at` starts a user-perceived character of `text` (a match may not
// end or begin between a letter and its accent).
bool isBoundary(const QString &text, qsizetype at)
{
    if (at <= 0 || at >= text.size())
        return true;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(at);
    return finder.isAtBoundary();
}

} // namespace

const QHash<QString, QString> &fieldLabels()
{
    static const QHash<QString, QString> labels{
        {u"note"_s, u"Note"_s},   {u"tags"_s, u"Tags"_s},   {u"picture"_s, u"In the picture"_s},
        {u"place"_s, u"Place"_s}, {u"source"_s, u"From"_s}, {u"link"_s, u"Link"_s},
        {u"when"_s, u"When"_s},
    };
    return labels;
}

bool isSimilar(const SearchHit &hit)
{
    return hit.match == u"similar";
}

std::optional<QString> fieldLabel(const SearchHit &hit)
{
    if (isSimilar(hit)) {
        if (hit.snippet && hit.save.caption && *hit.snippet == *hit.save.caption)
            return u"In the picture"_s;
        return std::nullopt;
    }
    if (!hit.field)
        return std::nullopt;
    const auto at = fieldLabels().constFind(*hit.field);
    if (at == fieldLabels().cend())
        return std::nullopt;
    return *at;
}

std::optional<QString> addedByName(const SearchHit &hit, const std::optional<QString> &userId)
{
    if (!hit.addedBy)
        return std::nullopt;
    if (userId && *userId == hit.addedBy->id)
        return std::nullopt;
    return Phrases::firstName(hit.addedBy->name);
}

QStringList highlightWords(const QString &q)
{
    QStringList words;
    QString word;
    const auto flush = [&] {
        if (Graphemes::count(word) >= 2 && !words.contains(word))
            words.append(word);
        word.clear();
    };
    const QString lower = q.toLower();
    for (const char32_t c : lower.toUcs4()) {
        if (isWordChar(c))
            word += QString::fromUcs4(&c, 1);
        else
            flush();
    }
    flush();
    return words;
}

QList<Run> highlightRuns(const QString &input, const QString &q)
{
    // Compared in composed form, so a letter with its accent is one letter
    // however it was typed.
    const QString text = input.normalized(QString::NormalizationForm_C);
    QList<bool> marked(text.size(), false);
    for (const QString &raw : highlightWords(q)) {
        const QString word = raw.normalized(QString::NormalizationForm_C);
        qsizetype from = 0;
        while (from < text.size()) {
            const qsizetype at = text.indexOf(word, from, Qt::CaseInsensitive);
            if (at < 0)
                break;
            const qsizetype end = at + word.size();
            if (isBoundary(text, at) && isBoundary(text, end)) {
                std::fill(marked.begin() + at, marked.begin() + end, true);
                from = end;
            } else {
                from = at + 1;
            }
        }
    }
    QList<Run> runs;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (runs.isEmpty() || runs.last().marked != marked[i])
            runs.append({QString(), marked[i]});
        runs.last().text += text[i];
    }
    return runs;
}

QString markup(const QList<Run> &runs, const QColor &mark)
{
    QString out;
    for (const Run &run : runs) {
        QString escaped = run.text.toHtmlEscaped();
        // Line breaks stay line breaks; CR LF is one.
        escaped.replace(u"\r\n"_s, u"<br>"_s);
        for (const QChar c : {QChar(u'\n'), QChar(u'\r'), QChar(0x0085), QChar(0x2028), QChar(0x2029)})
            escaped.replace(c, u"<br>"_s);
        if (run.marked)
            out += u"<font color=\""_s + mark.name() + u"\"><b>"_s + escaped + u"</b></font>"_s;
        else
            out += escaped;
    }
    return out;
}

std::optional<QString> snippetLine(const SearchHit &hit)
{
    if (!hit.snippet)
        return std::nullopt;
    if (const auto label = fieldLabel(hit))
        return *label + u": "_s + *hit.snippet;
    return *hit.snippet;
}

QString accessibleName(const SearchHit &hit, const std::optional<QString> &userId)
{
    QStringList parts{hit.save.title};
    if (hit.snippet)
        parts.append(*hit.snippet);
    if (hit.project)
        parts.append(u"in "_s + hit.project->name);
    if (const auto name = addedByName(hit, userId))
        parts.append(u"added by "_s + *name);
    parts.removeAll(QString());
    return parts.join(u", "_s);
}

} // namespace SearchRow
