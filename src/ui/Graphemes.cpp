/*
 * Walks Qt's grapheme boundaries from the start of the text, each step ending one visible
 * character.
 */
#include "ui/Graphemes.h"

#include <QTextBoundaryFinder>

namespace Graphemes {

qsizetype count(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    // Past the last boundary the finder returns -1, so empty text counts 0.
    while (finder.toNextBoundary() > 0)
        ++n;
    return n;
}

QString left(const QString &text, qsizetype n)
{
    if (n <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    qsizetype end;
    while ((end = finder.toNextBoundary()) > 0) {
        if (++seen == n)
            return text.left(end);
    }
    return text;
}

} // namespace Graphemes
