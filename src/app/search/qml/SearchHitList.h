#pragma once

// The rows of a search answer, in the service's order, as the result list
// draws them: every text worked out here, the query's words already marked.

#include "api/SearchResult.h"

#include <QAbstractListModel>
#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class SearchHitList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The search screen's model holds the rows.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        SaveIdRole = Qt::UserRole + 1,
        TitleRole, // markup
        SnippetRole, // markup; empty when the hit has no snippet
        MetaRole, // plain: the save's source line, shown without a snippet
        SparkRole, // the snippet is what was read in the picture
        IntentRole,
        ProjectRole, // empty when the save is in no project
        SharedRole,
        AddedByRole, // "· added by Ada"; empty when not shown
        SimilarRole,
        ToneRole,
        PictureRole, // a URL; empty when none
        TopAlignedRole,
        AccessibleNameRole,
        SourceLabelRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_hits.size()); }

    const QList<SearchHit> &hits() const { return m_hits; }
    // New hits for the query `q`. Unless `fresh`, the same saves in the same
    // order are updated in place; anything else makes the rows anew.
    void setHits(const QList<SearchHit> &hits, const QString &q, bool fresh);
    void setUserId(const std::optional<QString> &userId);
    void setMark(const QColor &mark);

Q_SIGNALS:
    void countChanged();

private:
    void refreshAll();

    QList<SearchHit> m_hits;
    QString m_q;
    std::optional<QString> m_userId;
    QColor m_mark;
};
