#pragma once

// The answer of moving saves into a project or out of every project.

#include "api/JSONCoding.h"

#include <QString>

#include <optional>

struct MoveResult
{
    // The counts of the project that received the saves.
    struct Progress
    {
        QString id;
        qint64 saves = 0;
        qint64 acted = 0;
        qint64 left = 0;

        static constexpr auto jsonFields()
        {
            using R = Progress;
            return std::tuple{json::field("id", &R::id), json::field("saves", &R::saves),
                              json::field("acted", &R::acted), json::field("left", &R::left)};
        }
        LURRA_JSON_DECODING(Progress)
    };

    qint64 moved = 0;
    std::optional<Progress> project = {};

    static constexpr auto jsonFields()
    {
        using R = MoveResult;
        return std::tuple{json::field("moved", &R::moved), json::field("project", &R::project)};
    }
    LURRA_JSON_DECODING(MoveResult)
};
