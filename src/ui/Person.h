#pragma once
// Who an avatar shows: the person's identifier (which alone picks the colour)
// and display name (which gives the initials). In QML, a { id, name } object.

#include <QHashFunctions>
#include <QString>

struct Person
{
    QString id;
    QString name;

    bool operator==(const Person &) const = default;
};

inline size_t qHash(const Person &p, size_t seed = 0) noexcept
{
    return qHashMulti(seed, p.id, p.name);
}
