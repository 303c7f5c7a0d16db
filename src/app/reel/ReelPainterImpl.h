#pragma once
// The inside of ReelPainter, shared by the files that draw its parts: the
// painter's kit (fonts, shadows, kept pictures, groups: ReelCanvas.cpp), the
// pixels written straight into a frame (ReelPixels.cpp), the window and its
// content (ReelWindow.cpp), the sidebar, the pieces the scenes share
// (ReelPieces.cpp) and one file for each chapter's scene and layer.

#include "app/reel/MiniWindowSchedule.h"
#include "app/reel/ReelMath.h"
#include "app/reel/ReelPainter.h"
#include "app/reel/ReelScenes.h"
#include "app/reel/ReelShapes.h"
#include "app/reel/ReelTime.h"
#include "design/Lu.h"
#include "ui/Glyphs.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

struct ReelPainter::Impl
{
    QPainter *p = nullptr;
    bool dark = false;
    double baseScale = 1; // the device scale the frame is drawn at
    // The pixel format of every kept picture and layer: the frame's own, so that
    // copying one into the frame stays on the painter's plain blending path.
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;

    // Takes the frame's format; kept pictures of another format are dropped.
    void useFormatOf(const QPaintDevice *device);
    // A premultiplied ARGB colour as a pixel of the frame's format.
    quint32 pixelOf(QRgb premultiplied) const
    {
        if (format == QImage::Format_ARGB32_Premultiplied)
            return premultiplied;
        return (premultiplied & 0xff00ff00u) | ((premultiplied >> 16) & 0xffu) | ((premultiplied & 0xffu) << 16);
    }

    QColor c(const LuColor &token) const { return token.color(dark); }

    // ---- Fonts and texts (ReelCanvas.cpp) -----------------------------------

    struct Face
    {
        QFont font;
        QFontMetricsF metrics{QFont()};
        QString key; // of the font, for the laid-out texts
        mutable QHash<QString, double> widths; // of the texts measured in it
    };
    std::map<std::tuple<int, int, int>, Face> faces;
    QHash<QString, QStaticText> texts;

    const Face &face(int weight, double size, double tracking = 0);
    static constexpr int mono = -1; // the monospaced face of picture labels

    double width(const Face &f, const QString &s);
    double height(const Face &f) { return f.metrics.height(); }

    // A one-line text with its top-left corner at `at`.
    void text(QPointF at, const QString &s, const Face &f, const QColor &colour);
    // A text cut with an ellipsis to `maxWidth`.
    void textElided(QPointF at, const QString &s, const Face &f, const QColor &colour, double maxWidth);
    // A text centred on a point.
    void textCentred(QPointF centre, const QString &s, const Face &f, const QColor &colour);

    // ---- Shadows and kept pictures (ReelCanvas.cpp) -------------------------

    // Shadows of rounded rectangles and other fixed shapes, blurred once per
    // shape, look and scale and then reused.
    struct ShadowImage
    {
        QImage image;
        double reach = 0;
    };
    QHash<QString, ShadowImage> shadows;

    void shadow(const QRectF &rect, double radius, const LuShadow &token, const QString &shapeKey = {},
                const QPainterPath &shape = {}, const QRectF &hole = {});

    // The blurred picture of a shadow, made on first use; null for no shadow.
    const ShadowImage *shadowImage(const QRectF &rect, double radius, const LuShadow &token,
                                   const QString &shapeKey = {}, const QPainterPath &shape = {});

    // Still pictures (tone stripes, mosaics) drawn once per size, look and
    // scale, then reused: filling the stripes' bands is the costliest part of a frame.
    QHash<QString, QImage> pictures;

    // Cached pictures are made at the device's own scale and copied pixel for
    // pixel while the painter only moves and scales (resampling a large shadow
    // every frame would cost more than drawing the frame); under a rotation
    // they are drawn through it.
    bool axisAligned() const
    {
        const QTransform &m = p->worldTransform();
        return m.m12() == 0 && m.m21() == 0 && m.m11() > 0 && m.m22() > 0;
    }
    double currentScale() const { return std::sqrt(std::abs(p->worldTransform().determinant())); }
    // Whether pictures are copied pixel for pixel: at the frame's own scale,
    // without rotation. Elements that are being scaled or turned use a few
    // stepped scales and are resampled instead.
    bool exact() const { return axisAligned() && std::abs(currentScale() - baseScale) < 1e-6; }
    double deviceScale() const
    {
        return exact() ? std::max(0.05, baseScale) : std::max(0.25, std::ceil(currentScale() * 8) / 8);
    }
    // Sets the painter up to copy images pixel for pixel in device
    // coordinates. Smooth resampling is off: it changes nothing at whole
    // pixels, but it would take every copy off the painter's fast path.
    void unscaled()
    {
        p->resetTransform();
        p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    }

    // Draws a picture made at deviceScale() into `target`. A `hole` (in the
    // target's coordinates) that later drawing covers anyway is left out, so a
    // large shadow or border costs only its edges.
    // A `soft` picture (a blurred shadow) is resampled from its nearest pixels
    // while it is scaled or turned: smoothing changes nothing visible in a blur,
    // but costs several times the copy.
    void place(const QRectF &target, const QImage &image, const QRectF &hole = {}, bool soft = false);

    template<typename Cache> static void bound(Cache &cache)
    {
        // Animated scales make new entries; old ones are dropped before they pile up.
        if (cache.size() > 400)
            cache.clear();
    }

    void picture(const QRectF &rect, const QString &what, const std::function<void(QPainter &)> &draw,
                 const QRectF &hole = {});

    // Tone stripes filling `rect`, clipped to rounded corners: all four, or the top two.
    void stripes(const QRectF &rect, Lu::Tone tone, double radius, bool topOnly = false);

    // ---- Groups (ReelCanvas.cpp; the pixel work in ReelPixels.cpp) ----------

    // Draws `body` at `opacity` as one layer (so overlapping parts do not show
    // through each other) when it is partly transparent; `bounds` must hold
    // everything it draws, shadows included.
    void group(double opacity, const QRectF &bounds, const std::function<void()> &body);
    std::vector<QImage> layers;
    size_t groupDepth = 0;

    // Sets every pixel of a part of an image to one value.
    static void fill(QImage &image, const QRect &part, quint32 pixel);

    // Makes a part of an image transparent.
    static void clear(QImage &image, const QRect &part) { fill(image, part, 0u); }

    // ---- Views drawn again only when their inputs change (ReelCanvas.cpp) ----

    // The sidebar, each chapter's scene and the cards and tiles in them depend
    // on a few values alone (the sidebar's puck, glow and streak; a scene's
    // clamped progress; a card's state), which hold still for most of the
    // loop. Each keeps its last picture with the inputs it was drawn for, and
    // is copied rather than drawn while they repeat.
    struct Memo
    {
        QString key;
        QImage image;
    };
    std::map<QString, Memo> memos; // by what they show; a map keeps them in place while one draws another

    void memoised(const QString &slot, const QRectF &rect, const QString &inputs, const std::function<void()> &draw);

    // A card or tile at `opacity`: its kept picture while the painter copies
    // pictures pixel for pixel, else drawn as a group. `bounds` must hold
    // everything it draws, shadows included.
    void view(const QString &slot, double opacity, const QRectF &bounds, const QString &inputs,
              const std::function<void()> &draw);

    static QString inputsOf(std::initializer_list<double> values);

    // A chapter's scene: absent at envelope 0, else its picture at that opacity, sunk.
    void scene(double envelope, const QString &slot, double progress, const std::function<void()> &draw);

    // ---- Pieces the scenes share (ReelPieces.cpp) ----------------------------

    // A rounded rectangle's outline `w` wide inside its edge (filled, which
    // costs less than stroking).
    void outline(const QRectF &r, double radius, double w, const QColor &colour);

    void zib(QPointF topLeft, double size, double t, bool glow = false);

    void avatar(QPointF centre, double size, const QString &id, const QString &name, bool me,
                std::optional<QColor> ring = {});

    void spark(const QRectF &r, const QColor &colour) { p->fillPath(Glyphs::spark(r), colour); }

    void sparks(QPointF centre, double t);

    void checkDisc(QPointF centre, double size);

    // The toast capsule centred on a point.
    void toast(QPointF centre, const QString &message, std::optional<std::pair<QString, QString>> person, double t);

    // ---- The window (ReelWindow.cpp; its pixels in ReelPixels.cpp) -----------

    void window(double t);
    QImage windowLayer;

    // The window's shadow laid straight into the target: the same pixels as
    // placing its picture, but where the target is still empty (as a cleared
    // stage is around the window) the shadow's pixels are copied rather than
    // mixed, and no copy goes through the painter's thread pool.
    //
    // Into a kept frame (`kept`) the shadow's pixels are copied over the last
    // frame's, and what the last frame drew beyond the shadow and the window
    // (`box`) is made transparent: the same pixels as on a cleared stage,
    // without clearing the whole stage first.
    void windowShadowInto(QImage &target, const QRectF &frame, const QRect &box);

    // While the stage is drawn into a kept image: that image, and the pixels
    // its last frame wrote.
    QImage *kept = nullptr;
    QRect keptDrawn;
    qint64 keptShadow = 0; // the shadow picture and its place in the kept frame
    QPoint keptOrigin;
    const QImage *shadowUnder = nullptr; // while the kept frame's window lies over it alone
    const uchar *keptBits = nullptr;
    QSize keptSize;
    QImage::Format keptFormat = QImage::Format_Invalid;

    // Makes the pixels of `area` that lie outside `keep` transparent.
    static void clearOutside(QImage &image, const QRect &area, const QRect &keep);

    // Hands `row` each row of the pixels `part` of `image` that land in
    // `target` with their top-left at `at`: the target's pixels, the
    // picture's, and how many.
    template<typename Row>
    static void eachRowInto(QImage &target, QPoint at, const QImage &image, const QRect &part, Row row);

    // Copies the pixels `part` of `image` into `target` with their top-left at `at`.
    static void copyInto(QImage &target, QPoint at, const QImage &image, const QRect &part);

    // The window's outline laid straight into the target: only the pixels of
    // its ring, kept from frame to frame, are mixed in.
    void windowOutlineInto(QImage &target, const QRectF &frame);
    struct Ring
    {
        bool dark = false;
        double scale = 0;
        QRgb colour = 0;
        struct Pixel
        {
            int x, y;
            quint32 colour;
        };
        std::vector<Pixel> pixels;
    } ring;

    // Lays the pixels `part` of `image` over `target` with their top-left at
    // `at`, with the painter's own sums for one premultiplied image over another.
    static void layOver(QImage &target, QPoint at, const QImage &image, const QRect &part);
    // The pixels the window's rounded edges cover in part, with the share
    // (of 256) they cover, and what lay under them before the window.
    struct Edges
    {
        QRectF shape;
        double radius = 0;
        QSize size;
        struct Pixel
        {
            int x, y;
            quint32 share;
        };
        std::vector<Pixel> pixels;
        std::vector<quint32> under;
    } edges;
    QImage *windowTarget = nullptr; // while the window is drawn straight into it
    QRect windowBox;

    // Walks the pixels of a w × h image against the rounded rectangle `shape`
    // (in the image's pixels) of corner `radius`: part(x, y, share) for each
    // pixel it may cover only in part, with the share it covers (the straight
    // edges by the pixel's overlap, the corners by the pixel centre's distance
    // to the arc), and whole(y, from, to) for each row's run of pixels it
    // covers whole.
    template<typename Part, typename Whole>
    static void walkRounded(int w, int h, const QRectF &shape, double radius, Part part, Whole whole);

    // A premultiplied pixel scaled by a / 256, and one laid over another.
    static quint32 scaled(quint32 px, quint32 a)
    {
        return ((((px & 0x00ff00ffu) * a) >> 8) & 0x00ff00ffu) | ((((px >> 8) & 0x00ff00ffu) * a) & 0xff00ff00u);
    }
    static quint32 over(quint32 top, quint32 under)
    {
        const quint32 keep = 255 - (top >> 24);
        quint32 rb = (under & 0x00ff00ffu) * keep;
        rb = ((rb + ((rb >> 8) & 0x00ff00ffu) + 0x00800080u) >> 8) & 0x00ff00ffu;
        quint32 ag = ((under >> 8) & 0x00ff00ffu) * keep;
        ag = (ag + ((ag >> 8) & 0x00ff00ffu) + 0x00800080u) & 0xff00ff00u;
        return top + (rb | ag);
    }
    static quint32 share256(double share) { return quint32(share * 256 + 0.5); }

    // Keeps of each pixel of `image` only the share that lies inside the
    // rounded rectangle `shape`.
    static void roundCorners(QImage &image, const QRectF &shape, double radius);

    // The image the painter draws into when it may be written directly: a
    // premultiplied image of the frame's format (either byte order), drawn at full opacity without clipping or another
    // composition mode. Else null, and the painter draws.
    QImage *directTarget() const;

    // Lays the dim colour at `opacity` over `rect` straight into the target
    // while the window is drawn there and nothing between (a layer, a kept
    // picture) takes its pixels: the painter's own translucent fill of so
    // many pixels takes its slowest path.
    bool dimDirectly(const QRectF &rect, double opacity);

    // The window's paper, sidebar, scenes and layers, clipped by the caller.
    void windowContent(double t);

    // A chapter's view: absent at envelope 0, else at that opacity and sunk.
    void chapter(double envelope, const QRectF &bounds, const std::function<void()> &body);

    // The mock sidebar (ReelSidebar.cpp).
    void sidebar(const Reel::Sidebar &s, double t);

    // ---- More pieces the scenes share (ReelPieces.cpp) -----------------------

    void streakPill(double rightEdge, double top, int weeks, double bump);

    void segments(QPointF at, int selected);

    void miniTile(QPointF at, const Reel::TileData &tile, double read, double clock);

    void header(const QString &title, const QString &line, double lineScale = 1);

    // ---- Library scene, content area (ReelLibraryScene.cpp) ------------------

    void libraryScene(double x);

    // ---- Capture layer, window (ReelCaptureLayer.cpp) ------------------------

    void captureLayer(double clock, double t);

    void keycapRow(const QRectF &box, double press);

    // The panel's rows, top to bottom.
    struct PanelRows
    {
        double header, field, preview, why, chips, bottom, height;
    };
    PanelRows panelRows();
    double panelHeight();

    // The capture panel: its still parts (frame, texts, field, chips, button)
    // are kept as one picture for as long as its state holds, and the mascot,
    // the typed link and the preview card are drawn over it.
    void panel(const QRectF &box, double clock);

    void previewCard(const QRectF &card, double sparkScale);

    void panelBase(const QRectF &box, const Reel::PanelFrame &f);

    // ---- Digest, content area then window (ReelDigestScene.cpp) --------------

    void digestScene(double d, double t);

    void pickCard(const QRectF &card, const Reel::Pick &pick, bool done, const Reel::DigestSceneFrame &f, double);

    void digestLayer(double d, double t);

    void pointer();

    void burst(double elapsed, QPointF origin);

    // ---- Projects, content area then window (ReelProjectsScene.cpp) ----------

    void projectsScene(double pt, double t);

    void projectCard(const QRectF &card, int i, const Reel::ProjectsSceneFrame &f);

    void newProjectCard(const QRectF &card);

    void suggestion(const QRectF &row, double sparkTime, double t);

    void projectsLayer(double pt, double t);
};
