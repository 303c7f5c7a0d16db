/*
 * Fills the QML token objects from the tables in namespace Lu. Colours are copied into an array
 * when the appearance is set, while text styles and motion curves are built anew on each read.
 */
#include "design/qml/LuTokens.h"

#include "design/LurraFonts.h"
#include "design/Spring.h"

#include <QPointF>

LuColorSet::LuColorSet(QObject *parent)
    : QObject(parent)
{
    setDark(false);
}

void LuColorSet::setDark(bool dark)
{
    const auto all = Lu::Colors::all();
    // The getters index by Token, so the table must keep the order of LU_COLOR_TOKENS; the assert
    // checks only the count.
    Q_ASSERT(all.size() == m_values.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        m_values[i] = all[i].color.color(dark);
    Q_EMIT changed();
}

LuTextStyle::LuTextStyle(const TypeStyle &s)
    : weight(s.weight)
    , fontWeight(int(LurraFonts::faceWeight(s.weight)))
    , size(s.size)
    , lineHeight(s.lineHeight)
    , lineSpacing(s.lineSpacing())
    , linePitch(s.linePitch())
    , tracking(s.tracking)
    , uppercase(s.uppercase)
{ }

LuTextStyles::LuTextStyles(QObject *parent)
    : QObject(parent)
{ }

LuTextStyle LuTextStyles::style(const char *name)
{
    for (const auto &entry : Lu::Text::all()) {
        if (qstrcmp(entry.name, name) == 0)
            return LuTextStyle(entry.style);
    }
    // The getters pass fixed names; reaching this with a name the table lacks is undefined
    // behaviour in release builds.
    Q_UNREACHABLE();
    return {};
}

namespace {
QVariantList pointsList(const QList<QPointF> &points)
{
    // The points (0.2, 0) and (0.4, 1) become the flat list 0.2, 0, 0.4, 1.
    QVariantList out;
    for (const QPointF &p : points)
        out << p.x() << p.y();
    return out;
}
} // namespace

LuSpringCurve::LuSpringCurve(const SpringSpec &spec)
    : duration(Spring::durationMs(spec))
    , curve(pointsList(Spring::bezierSpline(spec)))
{ }

LuMotion::LuMotion(QObject *parent)
    : QObject(parent)
{ }

QVariantList LuMotion::ease() const
{
    const auto &e = Lu::Motion::ease;
    // A bezier segment takes six numbers: two control points, then its end point, here (1, 1).
    return {e[0], e[1], e[2], e[3], 1.0, 1.0};
}

LuSpringCurve LuMotion::spring() const
{
    return LuSpringCurve(Lu::Motion::spring);
}

LuSpringCurve LuMotion::springSoft() const
{
    return LuSpringCurve(Lu::Motion::springSoft);
}

LuSpringCurve LuMotion::springBouncy() const
{
    return LuSpringCurve(Lu::Motion::springBouncy);
}

#include "moc_LuTokens.cpp"
