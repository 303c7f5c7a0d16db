/*
 * Loads the bundled typeface's faces into Qt's application font database and builds QFont objects
 * that ask for it by family name. A numeric weight is first snapped to one of four faces, and both
 * font() overloads go through that mapping, so a text style adds just its tracking.
 */
#include "design/LurraFonts.h"

#include "design/Lu.h"

#include <QFontDatabase>

#include <cmath>

namespace LurraFonts {

namespace {
bool isRegistered = false;
constexpr const char *files[] = {
    "InstrumentSans_400Regular",
    "InstrumentSans_500Medium",
    "InstrumentSans_600SemiBold",
    "InstrumentSans_700Bold",
};
} // namespace

QString family()
{
    return QStringLiteral("Instrument Sans");
}

void registerFonts()
{
    if (isRegistered)
        return;
    // Set before loading, so a face that fails is not tried again, and registered() means the
    // attempt was made.
    isRegistered = true;
    for (const char *name : files) {
        const QString path = QStringLiteral(":/lurra/design/fonts/%1.ttf").arg(QLatin1String(name));
        // A missing or refused face is skipped: text then falls back to Regular
        // or the desktop's sans-serif.
        QFontDatabase::addApplicationFont(path);
    }
}

bool registered()
{
    return isRegistered;
}

QFont::Weight faceWeight(int weight)
{
    if (weight < 450)
        return QFont::Normal;
    if (weight < 550)
        return QFont::Medium;
    if (weight < 650)
        return QFont::DemiBold;
    return QFont::Bold;
}

QFont font(int weight, double size)
{
    QFont f(family());
    f.setWeight(faceWeight(weight));
    // setPixelSize takes whole pixels above zero: 12.5 becomes 13 and 0.2 becomes 1.
    f.setPixelSize(std::max(1, int(std::lround(size))));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont font(const TypeStyle &style)
{
    QFont f = font(style.weight, style.size);
    f.setLetterSpacing(QFont::AbsoluteSpacing, style.tracking);
    return f;
}

} // namespace LurraFonts
