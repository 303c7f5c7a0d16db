#include "design/qml/LuTheme.h"

#include "design/Appearance.h"
#include "design/Illustration.h"
#include "design/Lu.h"
#include "design/LurraFonts.h"
#include "design/Spring.h"

#include <QPointF>

namespace {
QVariantMap styleMap(const TypeStyle &s)
{
    return {
        {QStringLiteral("weight"), s.weight},
        {QStringLiteral("fontWeight"), int(LurraFonts::faceWeight(s.weight))},
        {QStringLiteral("size"), s.size},
        {QStringLiteral("lineHeight"), s.lineHeight},
        {QStringLiteral("lineSpacing"), s.lineSpacing()},
        {QStringLiteral("linePitch"), s.linePitch()},
        {QStringLiteral("tracking"), s.tracking},
        {QStringLiteral("uppercase"), s.uppercase},
    };
}

QVariantList pointsList(const QList<QPointF> &points)
{
    QVariantList out;
    for (const QPointF &p : points)
        out << p.x() << p.y();
    return out;
}

QVariantMap springMap(const SpringSpec &spec)
{
    return {
        {QStringLiteral("duration"), Spring::durationMs(spec)},
        {QStringLiteral("curve"), pointsList(Spring::bezierSpline(spec))},
    };
}
} // namespace

LuTheme::LuTheme(QObject *parent)
    : LuTheme(Appearance::instance(), parent)
{ }

LuTheme::LuTheme(Appearance *appearance, QObject *parent)
    : QObject(parent)
    , m_appearance(appearance)
{
    // Idempotent; executables register earlier, before their first window.
    LurraFonts::registerFonts();
    fill();
    connect(m_appearance, &Appearance::appearanceChanged, this, &LuTheme::appearanceChanged);
    connect(m_appearance, &Appearance::reduceMotionChanged, this, &LuTheme::reduceMotionChanged);
    connect(m_appearance, &Appearance::darkChanged, this, [this] {
        fill();
        Q_EMIT darkChanged();
    });
}

void LuTheme::fill()
{
    const bool isDark = m_appearance->isDark();
    for (const auto &entry : Lu::Colors::all())
        m_colors.insert(QLatin1String(entry.name), entry.color.color(isDark));
    for (Lu::Tone tone : Lu::allTones) {
        const ToneColors c = Lu::colors(tone);
        m_tones.insert(Lu::toneName(tone),
                       QVariantMap{{QStringLiteral("a"), c.a.color(isDark)}, {QStringLiteral("b"), c.b.color(isDark)}});
    }
    for (const auto &entry : Lu::Shadow::all()) {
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

QVariantMap LuTheme::radius() const
{
    using namespace Lu::Radius;
    return {{QStringLiteral("sm"), sm}, {QStringLiteral("md"), md},       {QStringLiteral("lg"), lg},
            {QStringLiteral("xl"), xl}, {QStringLiteral("sheet"), sheet}, {QStringLiteral("pill"), pill}};
}

QVariantMap LuTheme::space() const
{
    using namespace Lu::Space;
    return {{QStringLiteral("s1"), s1}, {QStringLiteral("s2"), s2}, {QStringLiteral("s3"), s3},
            {QStringLiteral("s4"), s4}, {QStringLiteral("s5"), s5}, {QStringLiteral("s6"), s6},
            {QStringLiteral("s7"), s7}, {QStringLiteral("s8"), s8}};
}

QVariantMap LuTheme::text() const
{
    QVariantMap out;
    for (const auto &entry : Lu::Text::all())
        out.insert(QLatin1String(entry.name), styleMap(entry.style));
    return out;
}

QVariantMap LuTheme::motion() const
{
    const auto &e = Lu::Motion::ease;
    return {
        {QStringLiteral("ease"), QVariantList{e[0], e[1], e[2], e[3], 1.0, 1.0}},
        {QStringLiteral("spring"), springMap(Lu::Motion::spring)},
        {QStringLiteral("springSoft"), springMap(Lu::Motion::springSoft)},
        {QStringLiteral("springBouncy"), springMap(Lu::Motion::springBouncy)},
    };
}

QString LuTheme::fontFamily() const
{
    return LurraFonts::family();
}

QStringList LuTheme::toneNames() const
{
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
    return int(LurraFonts::faceWeight(weight));
}
