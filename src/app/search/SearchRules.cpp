#include "app/search/SearchRules.h"

#include "ui/Phrases.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace SearchRules {

bool isWhitespace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x0085) || c == QChar(0x2028) || c == QChar(0x2029);
}

QString trimmed(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isWhitespace(text[from]))
        ++from;
    while (to > from && isWhitespace(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

QStringList recents(const QString &stored)
{
    return stored.split(u'\n', Qt::SkipEmptyParts);
}

QString remember(const QString &stored, const QString &query)
{
    QString flat = query;
    for (QChar &c : flat) {
        if (isLineBreak(c))
            c = u' ';
    }
    const QString entry = trimmed(flat);
    if (entry.isEmpty())
        return stored;
    QStringList list{entry};
    for (const QString &old : recents(stored)) {
        if (list.size() >= recentsLimit)
            break;
        if (old.compare(entry, Qt::CaseInsensitive) != 0)
            list.append(old);
    }
    return list.join(u'\n');
}

QStringList suggestedTags(const QList<Save> &saves)
{
    QHash<QString, qsizetype> index;
    QList<std::pair<QString, qint64>> counts;
    for (const Save &save : saves) {
        for (const QString &tag : save.tags) {
            const auto at = index.constFind(tag);
            if (at == index.cend()) {
                index.insert(tag, counts.size());
                counts.append({tag, 1});
            } else {
                ++counts[*at].second;
            }
        }
    }
    std::stable_sort(counts.begin(), counts.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    QStringList tags;
    for (qsizetype i = 0; i < counts.size() && i < suggestedTagsLimit; ++i)
        tags.append(counts[i].first);
    return tags;
}

QString countLine(const SearchResult &result)
{
    const qint64 n = result.items.size();
    if (n == 0)
        return u"No saves"_s;
    QString line = Phrases::plural(n, u"save"_s);
    if (result.mode == u"keyword")
        line += u" · exact words"_s;
    return line;
}

QString readingNotice(qint64 pending)
{
    if (pending < 1)
        return {};
    return u"Zib is still reading "_s + Phrases::plural(pending, u"save"_s) + u". Results get sharper as it goes."_s;
}

NoResults noResults(const QString &q, const std::optional<Intent> &intent, const std::optional<QString> &scopeName)
{
    NoResults box;
    box.title = u"Nothing for “"_s + q + u"”"_s;
    if (intent) {
        box.message = u"That’s in your "_s + intent->rawValue() + u" saves only. Try All, or fewer words."_s;
        box.action = NoResults::Action::leaveIntent;
        box.button = u"Search all saves"_s;
    } else if (scopeName) {
        box.message = u"That’s in "_s + *scopeName + u" only. Try everything, or fewer words."_s;
        box.action = NoResults::Action::leaveScope;
        box.button = u"Search everything"_s;
    } else {
        box.message = u"Try fewer words, or describe it: a color, a place, what it’s for."_s;
    }
    return box;
}

QString unknownProjectName()
{
    return u"one project"_s;
}

} // namespace SearchRules
