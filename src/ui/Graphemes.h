#pragma once
// Counting and cutting text by user-perceived characters (extended grapheme
// clusters): a flag, a family emoji or a letter with its combining marks is one.

#include <QString>

namespace Graphemes {

qsizetype count(const QString &text);
// The first `n` characters of the text (all of it when it has no more).
QString left(const QString &text, qsizetype n);

} // namespace Graphemes
