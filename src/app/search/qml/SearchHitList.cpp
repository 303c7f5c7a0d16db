#include "app/search/qml/SearchHitList.h"

#include "app/search/SearchRow.h"
#include "ui/Phrases.h"
#include "ui/SavePicture.h"

using namespace Qt::StringLiterals;

int SearchHitList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_hits.size());
}

QVariant SearchHitList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_hits.size())
        return {};
    const SearchHit &hit = m_hits[index.row()];
    const Save &save = hit.save;
    switch (role) {
    case SaveIdRole: return save.id;
    case TitleRole: return SearchRow::highlighted(save.title, m_q, m_mark);
    case SnippetRole: {
        const auto line = SearchRow::snippetLine(hit);
        return line ? SearchRow::highlighted(*line, m_q, m_mark) : QString();
    }
    case MetaRole: return save.meta;
    case SparkRole: return hit.snippet.has_value() && SearchRow::fieldLabel(hit) == u"In the picture"_s;
    case IntentRole: return save.intent.rawValue();
    case ProjectRole: return hit.project ? hit.project->name : QString();
    case SharedRole: return hit.project && hit.project->shared;
    case AddedByRole: {
        const auto name = SearchRow::addedByName(hit, m_userId);
        return name ? u"· added by "_s + *name : QString();
    }
    case SimilarRole: return SearchRow::isSimilar(hit);
    case ToneRole: return save.tone;
    case PictureRole: return pictureURL(save).value_or(QUrl());
    case TopAlignedRole: return save.origin == u"image";
    case AccessibleNameRole: return SearchRow::accessibleName(hit, m_userId);
    case SourceLabelRole: return Phrases::sourceLabel(save);
    default: return {};
    }
}

QHash<int, QByteArray> SearchHitList::roleNames() const
{
    return {
        {SaveIdRole, "saveId"},
        {TitleRole, "title"},
        {SnippetRole, "snippet"},
        {MetaRole, "meta"},
        {SparkRole, "spark"},
        {IntentRole, "intent"},
        {ProjectRole, "project"},
        {SharedRole, "shared"},
        {AddedByRole, "addedBy"},
        {SimilarRole, "similar"},
        {ToneRole, "tone"},
        {PictureRole, "picture"},
        {TopAlignedRole, "topAligned"},
        {AccessibleNameRole, "accessibleName"},
        {SourceLabelRole, "sourceLabel"},
    };
}

void SearchHitList::setHits(const QList<SearchHit> &hits, const QString &q, bool fresh)
{
    bool sameRows = !fresh && hits.size() == m_hits.size();
    for (qsizetype i = 0; sameRows && i < hits.size(); ++i)
        sameRows = hits[i].id() == m_hits[i].id();
    if (sameRows) {
        m_hits = hits;
        m_q = q;
        refreshAll();
        return;
    }
    const bool counted = hits.size() != m_hits.size();
    beginResetModel();
    m_hits = hits;
    m_q = q;
    endResetModel();
    if (counted)
        Q_EMIT countChanged();
}

void SearchHitList::setUserId(const std::optional<QString> &userId)
{
    if (userId == m_userId)
        return;
    m_userId = userId;
    refreshAll();
}

void SearchHitList::setMark(const QColor &mark)
{
    if (mark == m_mark)
        return;
    m_mark = mark;
    refreshAll();
}

void SearchHitList::refreshAll()
{
    if (!m_hits.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_hits.size()) - 1));
}

#include "moc_SearchHitList.cpp"
