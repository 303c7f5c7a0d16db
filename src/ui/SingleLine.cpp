/*
 * Flattens text to one line in a single pass, copying ordinary characters and putting a space for
 * breaks.
 */
#include "ui/SingleLine.h"

namespace SingleLine {

bool isBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case 0x2028:
    case 0x2029: return true;
    default: return false;
    }
}

QString clean(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isBreak(c)) {
            out.append(c);
            continue;
        }
        out.append(u' ');
        // Steps over the second half of a pair: "a\r\nb" gives "a b", while "\n\r" gives two
        // spaces.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
    }
    return out;
}

} // namespace SingleLine
