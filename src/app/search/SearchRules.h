#pragma once

// The search screen's wording and bookkeeping: what counts as whitespace in a
// query, the recent searches kept in the defaults, the tag suggestions drawn
// from the library, the line above the results and the no-results box.

#include "api/OpenEnum.h"
#include "api/Save.h"
#include "api/SearchResult.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace SearchRules {

// The defaults key of the recent searches and how many are kept.
inline constexpr const char *recentsKey = "recentSearches";
inline constexpr qsizetype recentsLimit = 8;
// The pause after the last keystroke before the typed text is searched.
inline constexpr double typingPause = 0.28;
// How many saves of the library the screen asks for, for the tag suggestions.
inline constexpr qint64 libraryLimit = 40;
inline constexpr qsizetype suggestedTagsLimit = 6;

// Whitespace of a query: the tab and the Unicode space separators. Line
// breaks are not whitespace here.
bool isWhitespace(QChar c);
// The text without whitespace at either end (line breaks stay).
QString trimmed(const QString &text);
// Whether the character ends a line: LF, CR, U+0085, U+2028 or U+2029.
bool isLineBreak(QChar c);

// The stored recent searches: newest first, one line feed between two; empty
// pieces are skipped.
QStringList recents(const QString &stored);
// The stored text after `query` is recorded as the newest search: line breaks
// become spaces and the ends are trimmed; a blank query changes nothing. An
// entry equal to it but for letter case gives way to it; at most 8 stay.
QString remember(const QString &stored, const QString &query);

// The most used tags of the saves (as stored: case and spaces count, a tag
// listed twice in one save counts twice), at most six, most used first; tags
// used equally often keep the order in which they first appear.
QStringList suggestedTags(const QList<Save> &saves);

// "7 saves", "1 save · exact words", "No saves".
QString countLine(const SearchResult &result);
// "Zib is still reading 2 saves. Results get sharper as it goes."; empty
// when the service has read everything.
QString readingNotice(qint64 pending);

// The no-results box of an answer without hits.
struct NoResults
{
    enum class Action { none, leaveIntent, leaveScope };

    QString title;
    QString message;
    Action action = Action::none;
    QString button; // empty when there is no action
};
// `scopeName` is the name of the project the search is limited to (already
// a stand-in name when the project is not known); nullopt: no scope.
NoResults noResults(const QString &q, const std::optional<Intent> &intent, const std::optional<QString> &scopeName);

// The scope's name when the store no longer knows (or does not yet know) the
// project the search is limited to.
QString unknownProjectName();

} // namespace SearchRules
