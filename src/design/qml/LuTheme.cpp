/*
 * Offers the design values to QML for the appearance in force. fill() copies colours, tones and
 * shadows into members for light or dark, while the remaining getters ask Appearance, Lu,
 * Illustration or LurraFonts at each call. Changes arrive as signals of Appearance and are passed
 * on.
 */
#include "design/qml/LuTheme.h"

#include "design/Appearance.h"
#include "design/Illustration.h"
#include "design/Lu.h"
#include "design/LurraFonts.h"

LuTheme::LuTheme(QObject *parent)
    : LuTheme(Appearance::instance(), parent)
{ }

// The appearance is used through a plain dereference in the getters, so it has to outlive the
// theme.
LuTheme::LuTheme(Appearance *appearance, QObject *parent)
    : QObject(parent)
    , m_appearance(appearance)
{
    // Idempotent; executables register earlier, before their first window.
    LurraFonts::registerFonts();
    // darkChanged only reports later changes, so the first values are filled in here.
    fill();
    connect(m_appearance, &Appearance::appearanceChanged, this, &LuTheme::appearanceChanged);
    connect(m_appearance, &Appearance::reduceMotionChanged, this, &LuTheme::reduceMotionChanged);
    connect(m_appearance, &Appearance::darkChanged, this, [this] {
        // Filled before the signal, so bindings that re-read on darkChanged find the new values.
        fill();
        Q_EMIT darkChanged();
    });
}

void LuTheme::fill()
{
    const bool isDark = m_appearance->isDark();
    m_colors.setDark(isDark);
    for (Lu::Tone tone : Lu::allTones) {
        const ToneColors c = Lu::colors(tone);
        // The tone names are the same in light and dark, so a second fill replaces the values
        // under the same keys.
        m_tones.insert(Lu::toneName(tone),
                       QVariantMap{{QStringLiteral("a"), c.a.color(isDark)}, {QStringLiteral("b"), c.b.color(isDark)}});
    }
    for (const auto &entry : Lu::Shadow::all()) {
        // One shadow is a list of layers, kept in the order resolve() gives them.
        QVariantList layers;
        for (const ShadowLayer &l : entry.shadow->resolve(isDark)) {
            layers << QVariantMap{{QStringLiteral("x"), l.x},
                                  {QStringLiteral("y"), l.y},
                                  {QStringLiteral("blur"), l.blur},
                                  {QStringLiteral("spread"), l.spread},
                                  {QStringLiteral("color"), l.color.toColor()}};
        }
        m_shadow.insert(QLatin1String(entry.name), layers);
    }
}

QString LuTheme::fontFamily() const
{
    return LurraFonts::family();
}

QStringList LuTheme::toneNames() const
{
    // The same names, from the same list, that fill() uses as keys.
    QStringList names;
    for (Lu::Tone tone : Lu::allTones)
        names << Lu::toneName(tone);
    return names;
}

QStringList LuTheme::illustrations() const
{
    QStringList names;
    for (const auto &entry : Illustration::all())
        names << entry.name;
    return names;
}

QString LuTheme::appearance() const
{
    return m_appearance->appearance();
}
void LuTheme::setAppearance(const QString &appearance)
{
    m_appearance->setAppearance(appearance);
}
bool LuTheme::dark() const
{
    return m_appearance->isDark();
}
bool LuTheme::reduceMotion() const
{
    return m_appearance->reduceMotion();
}
int LuTheme::fontWeight(int weight) const
{
    // Passed on as a plain int, so QML receives a number.
    return int(LurraFonts::faceWeight(weight));
}

#include "moc_LuTheme.cpp"
