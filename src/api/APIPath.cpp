/*
 * Keeps a path as separate segments and joins them only after encoding each one.
 */
#include "api/APIPath.h"

#include <QUrl>

APIPath::APIPath(const QString &path)
{
    m_segments = path.split(QLatin1Char('/'));
    // "v1/saves/" splits into "v1", "saves" and ""; the empty tail becomes the directory flag, as
    // isSafe would refuse it.
    if (m_segments.size() > 1 && m_segments.last().isEmpty()) {
        m_segments.removeLast();
        m_directory = true;
    }
}

APIPath APIPath::operator/(const QString &segment) const
{
    // The directory flag is not carried over: "v1/saves/" plus "x" encodes as v1/saves/x.
    APIPath p;
    p.m_segments = m_segments;
    p.m_segments.append(segment);
    return p;
}

bool APIPath::isSafe() const
{
    for (const QString &s : m_segments) {
        if (s.isEmpty() || s == QLatin1StringView(".") || s == QLatin1StringView(".."))
            return false;
    }
    return true;
}

QString APIPath::encoded() const
{
    QStringList parts;
    parts.reserve(m_segments.size());
    for (const QString &s : m_segments)
        parts.append(QString::fromLatin1(QUrl::toPercentEncoding(s)));
    QString out = parts.join(QLatin1Char('/'));
    if (m_directory)
        out += QLatin1Char('/');
    return out;
}
