#pragma once

// List models over the store's cached lists, for views that show them. A model
// shares the store's list (the saves are not copied) and turns each change of
// it into the smallest model change it can tell: rows appended by a next page,
// a capture put in front, one save removed, saves changed in place; anything
// else resets the model.

#include "store/LibraryStore.h"

#include <QAbstractListModel>
#include <QPointer>

class SaveListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(LoadPhase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY phaseChanged)

public:
    // Which of the store's lists of saves the model shows.
    enum class Source { List, ProjectItems, ProjectUpNext, DigestPicks };

    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        MetaRole,
        KindRole,
        IntentRole,
        WhyRole,
        ToneRole,
        ProjectIdRole,
        StatusRole,
        OutcomeRole,
        IsDoneRole,
        ImageUrlRole,
        ReadingRole,
        SaveRole,
    };

    // The cached list with these filters.
    SaveListModel(LibraryStore *store, SaveFilters filters, QObject *parent = nullptr);
    // A project page's saves or next steps, or the digest's picks (`projectId`
    // unused).
    SaveListModel(LibraryStore *store, Source source, QString projectId = {}, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_items.size()); }
    LoadPhase phase() const { return m_phase; }
    bool hasMore() const { return m_hasMore; }
    // The save in a row.
    const Save &at(int row) const { return m_items.at(row); }

Q_SIGNALS:
    void countChanged();
    void phaseChanged();

private:
    void refresh();
    void follow(QList<Save> next);
    void tellChanged(const QList<int> &rows);

    QPointer<LibraryStore> m_store;
    Source m_source;
    SaveFilters m_filters;
    QString m_projectId;
    QList<Save> m_items;
    LoadPhase m_phase;
    bool m_hasMore = false;
};

class ProjectListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        ToneRole,
        TonesRole,
        DueRole,
        SavesRole,
        ActedRole,
        LeftRole,
        IsOwnerRole,
        IsSharedRole,
        IsPlaceholderRole,
    };

    explicit ProjectListModel(LibraryStore *store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_projects.size()); }

Q_SIGNALS:
    void countChanged();

private:
    void refresh();

    QPointer<LibraryStore> m_store;
    QList<Project> m_projects;
};
