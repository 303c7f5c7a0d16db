#pragma once

// A path of the service relative to the API origin, kept as its segments.
//
//   APIPath("v1/saves") / id / "outcome"
//
// The string form splits at "/" (literal paths, and the decoded path of a forwarded
// browser request); operator/ adds one segment whole, so an identifier that holds
// "/", "?" or "%" stays one segment. Every segment is percent-encoded when the URL is
// built. A path with an empty segment, or a segment "." or "..", is refused before any
// request is made: it could reach another endpoint than the one meant. A trailing "/"
// of the string form is kept (a directory path).

#include <QString>
#include <QStringList>

class APIPath
{
public:
    APIPath(const QString &path);
    APIPath(const char *path)
        : APIPath(QString::fromUtf8(path))
    { }

    // This path with one more segment, taken whole.
    APIPath operator/(const QString &segment) const;

    const QStringList &segments() const { return m_segments; }
    bool isDirectory() const { return m_directory; }

    // Whether every segment may be sent (none empty, none "." or "..").
    bool isSafe() const;
    // The segments percent-encoded and joined by "/" (with the trailing "/" of a
    // directory path), without a leading "/".
    QString encoded() const;

    bool operator==(const APIPath &) const = default;

private:
    APIPath() = default;

    QStringList m_segments;
    bool m_directory = false;
};
