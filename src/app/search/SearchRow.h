#pragma once

// One search hit as its row shows it: the query's words picked out in the
// title and the snippet, the name of the field that matched, who added the
// save and what assistive technologies read for the row.
//
// Marked text is handed to the view as styled-text markup built from runs,
// each run escaped, so nothing in a title, a snippet or the query is ever
// read as markup.

#include "api/SearchResult.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace SearchRow {

// A stretch of text, marked or not.
struct Run
{
    QString text;
    bool marked = false;

    friend bool operator==(const Run &, const Run &) = default;
};

// The label shown before the snippet, by the hit's field ("note" → "Note").
const QHash<QString, QString> &fieldLabels();
// "In the picture" for a similar hit whose snippet is the save's caption;
// the field's label for any other hit; nothing for a field not in the table.
std::optional<QString> fieldLabel(const SearchHit &hit);
// The first name of whoever added the save; nothing when nobody is named or
// when it is the signed-in user (`userId`, nullopt while unknown).
std::optional<QString> addedByName(const SearchHit &hit, const std::optional<QString> &userId);
// Whether the hit was found by likeness rather than by the query's words.
bool isSimilar(const SearchHit &hit);

// The query's words that get marked: lower-cased runs of letters, numbers,
// "$", "€" and "£" of 2 or more characters, each once.
QStringList highlightWords(const QString &q);
// `text` cut into runs where every occurrence of a word of `q` (any case,
// accents significant, also inside a longer word) is marked. Neighbouring
// runs never share a state.
QList<Run> highlightRuns(const QString &text, const QString &q);
// The runs as styled-text markup: every run escaped, marked runs bold in
// `mark`, line breaks as line breaks.
QString markup(const QList<Run> &runs, const QColor &mark);
inline QString highlighted(const QString &text, const QString &q, const QColor &mark)
{
    return markup(highlightRuns(text, q), mark);
}

// The text after the title: "Note: by the window", or the snippet alone.
std::optional<QString> snippetLine(const SearchHit &hit);
// What the row reads as: the title, the snippet, "in " and the project,
// "added by " and the name, the absent ones left out, joined by ", ".
QString accessibleName(const SearchHit &hit, const std::optional<QString> &userId);

} // namespace SearchRow
