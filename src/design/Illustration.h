#pragma once
// A small vector scene model for the pictures of empty states and messages: a
// list of layers drawn back to front, each a group of shapes (that may loop one
// gentle motion) or the mascot standing somewhere. Coordinates are scene units;
// IllustrationPainter scales them to the width asked for.

#include "design/Lu.h"
#include "design/Zib.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

struct Illustration
{
    // Where a fill or stroke colour comes from: a colour token, or a tone's
    // `a` colour (`b` when `second`).
    struct ToneRef
    {
        Lu::Tone tone;
        bool second = false;
        friend bool operator==(const ToneRef &, const ToneRef &) = default;
    };
    using Paint = std::variant<LuColor, ToneRef>;

    struct PathOp
    {
        enum class Kind { move, line, quad, curve, close };
        Kind kind = Kind::move;
        // Control points first, the end point last (as many as the kind uses).
        double v[6] = {0, 0, 0, 0, 0, 0};

        static PathOp move(double x, double y) { return {Kind::move, {x, y}}; }
        static PathOp line(double x, double y) { return {Kind::line, {x, y}}; }
        static PathOp quad(double cx, double cy, double x, double y) { return {Kind::quad, {cx, cy, x, y}}; }
        static PathOp curve(double c1x, double c1y, double c2x, double c2y, double x, double y)
        {
            return {Kind::curve, {c1x, c1y, c2x, c2y, x, y}};
        }
        static PathOp close() { return {Kind::close, {}}; }
        bool operator==(const PathOp &o) const;
    };

    struct Rect
    {
        QRectF rect;
        double radius = 0;
    };
    struct Ellipse
    {
        QRectF rect;
    };
    using Path = std::vector<PathOp>;
    using Geometry = std::variant<Rect, Ellipse, Path>;

    struct Shape
    {
        Geometry geometry;
        std::optional<Paint> fill;
        std::optional<Lu::Tone> stripes; // when set, the fill is ignored
        std::optional<Paint> stroke;
        double width = 1;
        std::vector<double> dash;
        double opacity = 1;
    };

    struct Motion
    {
        enum class Kind { float_, drift, sway, twinkle, spin };
        Kind kind = Kind::float_;
        double by = 0; // units for float/drift, degrees for sway, low scale for twinkle, turns for spin
        double period = 1; // seconds of one full cycle
        double delay = 0; // seconds before it starts
    };

    struct ZibSpot
    {
        double x = 0, y = 0, size = 40;
        Zib::Mood mood = Zib::Mood::awake;
        QPointF gaze;
        double tilt = 0;
        bool sparks = false;
    };

    struct Shapes
    {
        std::vector<Shape> shapes;
        double rotate = 0;
        QPointF origin; // pivot of the rotation and the motion, scene units
        std::optional<Motion> motion;
    };
    using Layer = std::variant<Shapes, ZibSpot>;

    double width = 160;
    double height = 120;
    std::vector<Layer> layers;

    // Pitch of striped fills at right angles to the stripes, and the horizontal
    // period and band width the painter uses.
    // Whether anything in it moves (a looping motion, or a mascot, which bobs).
    bool moves() const;

    static constexpr double stripe = 8;
    static constexpr double stripePeriod = 11.313708498984761;
    static constexpr double stripeBand = 5.656854249492381;

    // The outline of a geometry, in scene units.
    static QPainterPath path(const Geometry &geometry);
    static QPainterPath path(const Path &ops);

    // A four-pointed star with k = 0.22 r (two decimals).
    static Path star(double cx, double cy, double r);
    // A closed gear outline of n teeth between radii ri and ro, starting at the top.
    static Path gear(double cx, double cy, int n, double ri, double ro);

    // The scenes of the empty and message states, built once.
    static const Illustration &noMatch();
    static const Illustration &noResults();
    static const Illustration &offline();
    static const Illustration &trouble();
    static const Illustration &allSorted();
    static const Illustration &emptyProject();
    static const Illustration &share();
    struct Named
    {
        QString name;
        const Illustration *illustration;
    };
    // The seven scenes by name, in the order above.
    static const std::vector<Named> &all();
    static const Illustration *byName(const QString &name);
};

// How one shapes layer is moved at a moment of its looping motion.
struct LoopPose
{
    double scale = 1; // about the layer's origin
    double opacity = 1;
    double rotation = 0; // degrees about the origin
    double dx = 0, dy = 0; // scene units
    friend bool operator==(const LoopPose &, const LoopPose &) = default;
};

// The pose of a motion `t` seconds after its view came on screen. With no
// motion, or with reduce motion, the layer rests. Before its delay a motion
// waits at the start of its cycle.
LoopPose loopPose(const std::optional<Illustration::Motion> &motion, double t, bool reduceMotion);
