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

    static Page fromJson(const QJsonValue &v, const QString &path = {})
    {
        return json::at(path, [&] {
            const QJsonObject o = json::object(v);
            return Page{
                .items = json::required<QList<T>>(o, "items"),
                .nextCursor = json::optional<QString>(o, "nextCursor"),
            };
        });
    }
    QJsonObject toJson() const
    {
        QJsonObject o;
        json::put(o, "items", items);
        json::put(o, "nextCursor", nextCursor);
        return o;
    }
    bool operator==(const Page &) const = default;
};

template<class T>
struct Items
{
    QList<T> items;

    static Items fromJson(const QJsonValue &v, const QString &path = {})
    {
        return json::at(path, [&] { return Items{.items = json::required<QList<T>>(json::object(v), "items")}; });
    }
    QJsonObject toJson() const
    {
        QJsonObject o;
        json::put(o, "items", items);
        return o;
    }
    bool operator==(const Items &) const = default;
};
