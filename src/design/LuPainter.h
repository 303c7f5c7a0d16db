#pragma once
// Drawing of the design system with QPainter: layered shadows, tone stripes,
// the mascot in a pose and whole illustration scenes at a moment of their
// motions. The QML items paint through these; the tests draw into QImages.

#include "design/Illustration.h"
#include "design/Lu.h"
#include "design/Zib.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <optional>
#include <vector>

namespace LuPainter {

// A Gaussian-like blur (three box passes) of an image's alpha channel with
// standard deviation `sigma` pixels, in place. The image is Format_Alpha8.
void blurAlpha(QImage &alpha, double sigma);

// The shadow of `shape` for a list of layers, drawn beneath where the shape
// will be (call it before drawing the shape). A ring layer (spread > 0) is the
// shape's silhouette moved by ±spread on each axis, unblurred; any other layer
// is the silhouette moved by (x, y), blurred with a standard deviation of half
// its blur. Later layers lie beneath earlier ones.
void drawShadow(QPainter &painter, const QPainterPath &shape, const std::vector<ShadowLayer> &layers);

// How far a shadow reaches beyond its shape, in points.
double shadowReach(const std::vector<ShadowLayer> &layers);

// A tone swatch filling (0, 0, w, h): the tone's `a` under bands of its `b`.
void drawToneStripes(QPainter &painter, double w, double h, Lu::Tone tone, bool dark);

// The mascot of `settings.size` with its square's top-left corner at the
// painter's origin, in `pose`, with its sparks at time `t` when the pose shows them.
void drawZib(QPainter &painter, const Zib::Settings &settings, const Zib::Pose &pose, double t);
// Only the sparks of a mascot of `size` at time `t` (what drawZib draws
// under the mascot when its pose shows them).
void drawZibSparks(QPainter &painter, double size, double t);

// A whole scene, `width` points wide, `t` seconds after it came on screen.
// `motionStarted` false: the view came on screen with reduce motion on, so its
// layers stay at the start of their cycle even when reduce motion is now off.
void drawIllustration(QPainter &painter, const Illustration &illustration, double width, bool dark, double t,
                      bool reduceMotion, bool motionStarted = true);

// drawIllustration() frame after frame from pictures of the scene's parts,
// each drawn once: a run of layers that stay where they are, a layer that
// moves (at rest; each frame places, turns, scales and fades the picture as
// its motion asks), a mascot (in its pose without the bob, which moves the
// picture; drawn again when it blinks; its sparks drawn at each frame). The
// pictures are drawn again for another scene, size, resolution or look. At
// rest a frame is the scene as drawIllustration draws it.
class IllustrationFrames
{
public:
    // What a frame shows of one part: its picture where it stands at rest,
    // in the view's points, and how the frame moves, turns, scales and fades
    // it; for a mascot that shows them, where its sparks are drawn (beneath
    // its picture, its square's top-left corner at the origin).
    struct Placed
    {
        const QImage *picture = nullptr; // device pixels; none when the part shows nothing
        QRectF rect;
        QTransform transform;
        double opacity = 1;
        std::optional<QTransform> sparks;
        double sparksSize = 0;
    };

    // The parts of the frame `t` seconds in, back to front, their pictures
    // drawn (again) where needed. The pictures are the parts' own: they hold
    // until the next frame is asked for.
    std::vector<Placed> frame(const Illustration &illustration, double width, double dpr, bool dark, double t,
                              bool reduceMotion, bool motionStarted = true);
    // A frame drawn with QPainter: frame() at the painter's resolution.
    void draw(QPainter &painter, const Illustration &illustration, double width, bool dark, double t, bool reduceMotion,
              bool motionStarted = true);
    // How many part pictures were drawn so far (tests).
    int picturesDrawn() const { return m_drawn; }

private:
    struct Part
    {
        int first = 0; // the layers [first, last] of the scene
        int last = 0;
        bool still = true; // a run of layers that do not move
        QImage picture; // only the part of the view's picture the part covers
        QPoint at; // where that lies in the view's picture, in device pixels
        std::optional<Zib::Pose> zibPose; // a mascot's, as its picture shows it
    };
    void prepare(const Illustration &illustration, double width, double dpr, bool dark, bool moving);
    void drawPart(Part &part, const Illustration &illustration, const std::optional<Zib::Pose> &zibPose);

    const Illustration *m_for = nullptr;
    double m_width = 0;
    double m_dpr = 0;
    bool m_dark = false;
    bool m_moving = false;
    double m_margin = 0; // device pixels of room round the view, for what moves into it
    QSize m_size; // the pictures' size in device pixels
    std::vector<Part> m_parts;
    int m_drawn = 0;
};

} // namespace LuPainter
