#pragma once

// The two list containers of the answers: one page of a cursor-paged list, and a plain
// list.

#include "api/JSONCoding.h"

#include <QList>
#include <QString>

#include <optional>

template<class T>
struct Page
{
    QList<T> items;
    std::optional<QString> nextCursor; // absent on the last page

    static constexpr auto jsonFields()
    {
        return std::tuple{json::field("items", &Page::items), json::field("nextCursor", &Page::nextCursor)};
    }
    static Page fromJson(const QJsonValue &v, const QString &path = {}) { return json::decodeRecord<Page>(v, path); }
    QJsonObject toJson() const { return json::encodeRecord(*this); }
    bool operator==(const Page &) const = default;
};

template<class T>
struct Items
{
    QList<T> items;

    static constexpr auto jsonFields() { return std::tuple{json::field("items", &Items::items)}; }
    static Items fromJson(const QJsonValue &v, const QString &path = {}) { return json::decodeRecord<Items>(v, path); }
    QJsonObject toJson() const { return json::encodeRecord(*this); }
    bool operator==(const Items &) const = default;
};
