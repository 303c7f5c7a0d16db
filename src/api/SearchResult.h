#pragma once

// The answer of a search and its hits.

#include "api/Invite.h"
#include "api/JSONCoding.h"
#include "api/Save.h"

#include <QList>
#include <QString>

#include <optional>

// One save found by search.
struct SearchHit
{
    // The project of the save found.
    struct ProjectRef
    {
        QString id;
        QString name;
        bool shared = false;

        static constexpr auto jsonFields()
        {
            using R = ProjectRef;
            return std::tuple{json::field("id", &R::id), json::field("name", &R::name),
                              json::field("shared", &R::shared)};
        }
        LURRA_JSON_CODING(ProjectRef)
        LURRA_JSON_VALUE(ProjectRef)
    };

    Save save;
    QString match; // how it matched; "similar" is singled out
    std::optional<QString> field = {}; // which part matched
    std::optional<QString> snippet = {};
    std::optional<ProjectRef> project = {};
    std::optional<PersonRef> addedBy = {};

    // The hit's identity in lists: its save's id (never written).
    const QString &id() const { return save.id; }

    static constexpr auto jsonFields()
    {
        using R = SearchHit;
        return std::tuple{json::field("save", &R::save),       json::field("match", &R::match),
                          json::field("field", &R::field),     json::field("snippet", &R::snippet),
                          json::field("project", &R::project), json::field("addedBy", &R::addedBy)};
    }
    LURRA_JSON_CODING(SearchHit)
    LURRA_JSON_VALUE(SearchHit)
};

// The answer of a search.
struct SearchResult
{
    QString q; // the query, as the service echoes it
    QString mode; // "keyword" means a search for the exact words
    QList<SearchHit> items;
    qint64 pending = 0; // saves the service has not finished reading

    static constexpr auto jsonFields()
    {
        using R = SearchResult;
        return std::tuple{json::field("q", &R::q), json::field("mode", &R::mode), json::field("items", &R::items),
                          json::field("pending", &R::pending)};
    }
    LURRA_JSON_CODING(SearchResult)
    LURRA_JSON_VALUE(SearchResult)
};
