/*
 * Gives QML access to the look rules and converts their results into types it can read. Colour
 * triples and other structs become QVariantMaps; plain numbers and strings are returned as they
 * come. The object keeps no state, so its methods can be called in any order, and a binding sees a
 * new result when its arguments change. Most calls go to Looks, while initials come from Phrases,
 * the spring's curve from Spring and a popover's place from LayoutMath.
 */
#include "ui/qml/LooksSingleton.h"

#include "design/Lu.h"
#include "design/Spring.h"
#include "ui/LayoutMath.h"
#include "ui/Looks.h"
#include "ui/Phrases.h"

using namespace Qt::StringLiterals;

namespace {

// The keys are what QML reads as properties, so renaming one breaks the views that use it without
// a compile error.
QVariantMap toMap(const Looks::Colors &c)
{
    return {{u"background"_s, c.background}, {u"foreground"_s, c.foreground}, {u"border"_s, c.border}};
}

// Finds a text style by its exact, case-sensitive name; an unknown name falls back to body, so
// "Caption" does not match "caption".
TypeStyle style(const QString &name)
{
    for (const auto &entry : Lu::Text::all()) {
        if (name == QLatin1String(entry.name))
            return entry.style;
    }
    return Lu::Text::body;
}

} // namespace

LooksSingleton::LooksSingleton(QObject *parent)
    : QObject(parent)
{ }

QVariantMap LooksSingleton::luChip(const QString &look, bool selected) const
{
    return toMap(Looks::luChip(look, selected));
}
QVariantMap LooksSingleton::chip(const QString &style, bool selected) const
{
    return toMap(Looks::chip(style, selected));
}
double LooksSingleton::chipHeight(const QString &size, const QString &style) const
{
    return Looks::chipHeight(size, style);
}
double LooksSingleton::chipPadding(const QString &size, bool hasIcon, bool flex) const
{
    return Looks::chipPadding(size, hasIcon, flex);
}
QString LooksSingleton::chipTextStyle(const QString &size, const QString &style) const
{
    return Looks::chipTextStyle(size, style);
}
QVariantMap LooksSingleton::button(const QString &kind) const
{
    return toMap(Looks::button(kind));
}
QVariantMap LooksSingleton::pill(bool outline) const
{
    return toMap(Looks::pill(outline));
}
QVariantMap LooksSingleton::circleButton(bool dark) const
{
    return toMap(Looks::circleButton(dark));
}
QString LooksSingleton::initials(const QString &name) const
{
    return Phrases::initials(name);
}
int LooksSingleton::avatarFontSize(double size) const
{
    return Looks::avatarFontSize(size);
}
double LooksSingleton::avatarRingWidth(double size) const
{
    return Looks::avatarRingWidth(size);
}
int LooksSingleton::stackFontSize(double size) const
{
    return Looks::stackFontSize(size);
}
double LooksSingleton::stackSpacing(double size) const
{
    return Looks::stackSpacing(size);
}
QString LooksSingleton::avatarTone(const QString &id) const
{
    return Looks::avatarTone(id);
}
double LooksSingleton::clampedPct(double pct) const
{
    return Looks::clampedPct(pct);
}
double LooksSingleton::ringFraction(qint64 acted, qint64 total) const
{
    return Looks::ringFraction(acted, total);
}
QString LooksSingleton::ringCount(qint64 acted, qint64 total) const
{
    return Looks::ringCount(acted, total);
}
QString LooksSingleton::ringLabel(qint64 acted, qint64 total) const
{
    return Looks::ringLabel(acted, total);
}
int LooksSingleton::skeletonLines(int lines) const
{
    return Looks::skeletonLines(lines);
}
double LooksSingleton::skeletonBarHeight(const QString &name) const
{
    // The name is resolved to a TypeStyle first, so an unknown one gives the bar height of body
    // text.
    return Looks::skeletonBarHeight(style(name));
}
QVariantMap LooksSingleton::toggleSpring() const
{
    QVariantList curve;
    // Flattens the points into x, y, x, y…, the form a QML easing.bezierCurve takes: (0.2, 0.5)
    // and (1, 1) become 0.2, 0.5, 1, 1.
    for (const QPointF &p : Spring::bezierSpline(Looks::toggleSpring))
        curve << p.x() << p.y();
    return {{u"duration"_s, Spring::durationMs(Looks::toggleSpring)}, {u"curve"_s, curve}};
}

// LayoutMath places the body without its arrow; this shifts the corner to that of the box with the
// arrow included.
QVariantMap LooksSingleton::popover(const QRectF &anchor, const QSizeF &size, const QRectF &bounds, double arrow,
                                    double radius) const
{
    using Edge = LayoutMath::Popover::Edge;
    const LayoutMath::Popover place = LayoutMath::popover(anchor, size, bounds, arrow, radius);
    QString edge;
    // The corner moves only when the arrow sticks out above or to the left of the body. At the
    // bottom or right it extends the box the other way, and with no edge there is nothing to add.
    QPointF at = place.body.topLeft();
    switch (place.edge) {
    case Edge::bottom: edge = u"bottom"_s; break;
    case Edge::top:
        edge = u"top"_s;
        // With a body at y 100 and an arrow of 8, the box starts at y 92.
        at.ry() -= arrow;
        break;
    case Edge::left:
        edge = u"left"_s;
        at.rx() -= arrow;
        break;
    case Edge::right: edge = u"right"_s; break;
    case Edge::none: break;
    }
    return {{u"x"_s, at.x()}, {u"y"_s, at.y()}, {u"edge"_s, edge}, {u"arrowAt"_s, place.arrowAt}};
}

#include "moc_LooksSingleton.cpp"
