#pragma once

// The rule of every one-line text field: what is typed or pasted into it
// never holds a line break or a tab. Each becomes one space (a carriage
// return followed by a line feed is one line break); nothing else changes,
// so the text keeps its length but for those pairs.

#include <QString>

namespace SingleLine {

// A character that breaks a line (line feed, carriage return, vertical tab,
// form feed, next line, line and paragraph separators) or a tab.
bool isBreak(QChar c);
QString clean(const QString &text);

} // namespace SingleLine
