#pragma once

// The two list containers of the answers: one page of a cursor-paged list, and a plain
// list.

#include "api/JSONCoding.h"

#include <QList>
#include <QString>

#include <optional>

template<class T> struct Page
{
    QList<T> items;
    std::optional<QString> nextCursor = {}; // absent on the last page

    static constexpr auto jsonFields()
    {
        return std::tuple{json::field("items", &Page::items), json::field("nextCursor", &Page::nextCursor)};
    }
    LURRA_JSON_CODING_INLINE(Page)
    bool operator==(const Page &) const = default;
};

template<class T> struct Items
{
    QList<T> items;

    static constexpr auto jsonFields() { return std::tuple{json::field("items", &Items::items)}; }
    LURRA_JSON_CODING_INLINE(Items)
    bool operator==(const Items &) const = default;
};
