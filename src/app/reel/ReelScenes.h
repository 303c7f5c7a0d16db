#pragma once
// The geometry and timing of the reel's chapters, each a pure function of its
// chapter-local clock (seconds): the library scene with the capture layer over
// it, the digest, the projects, and the small shared pieces (sparks, pointer,
// burst). ReelPainter draws what these say; positions are in the mock window's
// 690 × 460 space unless a comment says the content area (539 × 460 from x = 151).

#include "design/Lu.h"

#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QString>

#include <array>

namespace Reel {

// The horizontal centre of the content area, in window coordinates.
inline constexpr double contentLeft = 151;
inline constexpr double contentCentre = 420.5;
inline constexpr double contentWidth = 539;

// ---- The library scene -----------------------------------------------------

struct TileData
{
    QString title;
    QString meta;
    QString intent;
    Lu::Tone tone = Lu::Tone::sage;
    double image = 100; // height of the picture
    QString label;
};

inline constexpr double tileWidth = 467.0 / 3;
// The grid, column by column, each top to bottom.
const std::array<std::array<TileData, 3>, 3> &libraryTiles();
// The demo product's texts, shared by the capture panel, its tile and the digest.
struct DemoProduct
{
    QString title; // 22 characters
    QString link; // 27 characters, no scheme
    QString domain;
    QString retailer;
    QString price;
};
const DemoProduct &demoProduct();
TileData demoTile();

// How far the first column has dropped (0 … about 173, resting at 170).
double columnDrop(double x);
// The count in the count line (8, then 9 from 3.78) and the line's swell.
int libraryCount(double x);
double countScale(double x);
// The top-left of tile (column, row) in the content area, with the first
// column moved down by `drop`.
QPointF tileTopLeft(int column, int row, double drop);
const std::array<QString, 5> &librarySegments();

// ---- The capture chapter (its clock p) -------------------------------------

struct CaptureFrame
{
    double veil = 0; // opacity of the dim fill
    double keycaps = 0; // opacity; drawn while above 0
    double keycapsScale = 1;
    double press = 0; // 0 … 1
    bool panel = false;
    double panelScale = 1;
    double panelOpacity = 0;
    double tile = 0; // opacity of the landing tile; drawn while above 0
    double flight = 0; // 0 … 1 along its path
    QPointF tileCentre;
    double tileScaleX = 1, tileScaleY = 1;
    double backing = 1; // opacity of the tile's paper backing
    bool tileShadow = true;
    double read = 0;
    double sparks = 0; // the sparks' own time
    double toast = 0; // opacity; drawn while above 0
    double toastDrop = 0; // points below its place
};
CaptureFrame captureAt(double p);

struct PanelFrame
{
    bool typing = true;
    bool picked = false;
    double reveal = 0; // the preview's opacity
    int typed = 0; // characters of the link shown
    double caret = 0; // the caret's opacity while typing
    double sparkScale = 0; // the preview's spark
    double buyScale = 1;
    double saveScale = 1;
};
PanelFrame panelAt(double p);
// The hot key's caps, in order.
const std::array<QString, 3> &keycaps();
const std::array<QString, 4> &intents();

// ---- The digest chapter (its clock d) --------------------------------------

struct Pick
{
    QString title;
    QString reason;
    QString intent;
    QString done;
    Lu::Tone tone = Lu::Tone::sage;
    QString label;
};
const std::array<Pick, 3> &picks();
inline constexpr double pickWidth = 467.0 / 3;
inline constexpr double clickTime = 2.3;
inline const QPointF clickPoint{385.0 + 1.0 / 3, 266};

struct DigestSceneFrame
{
    std::array<double, 3> cardOpacity{};
    std::array<QPointF, 3> cardTopLeft{}; // content area
    double closing = 0; // the closing line's opacity
    bool done = false; // pick 1 has been bought
    bool secondWeek = false; // the streak's second square is lit
    double squareScale = 1; // of that square
    double checkScale = 0; // the check disc on pick 1
    double buyScale = 1; // pick 1's answer button
    QString streakLead;
    QString streakCount;
};
DigestSceneFrame digestSceneAt(double d);

struct DigestLayerFrame
{
    double burst = 0; // the burst's elapsed time
    double mascot = 0; // opacity; drawn while above 0
    double mascotTurn = 0; // degrees (negative: anticlockwise)
    double mascotScale = 1;
    QPointF mascotCentre;
    double pointer = 0; // opacity; drawn while above 0
    QPointF pointerTip; // the frame's top-left corner
    double pointerScale = 1; // about that corner
    double toast = 0;
    double toastDrop = 0;
};
DigestLayerFrame digestLayerAt(double d);

// ---- The projects chapter (its clock p) ------------------------------------

struct ProjectCard
{
    QString title;
    QString due;
    bool dueEmber = false; // emberDark, else secondary
    QString meta;
    std::array<Lu::Tone, 3> tones{};
};
const std::array<ProjectCard, 3> &projectCards();

struct ProjectsSceneFrame
{
    std::array<double, 4> cardOpacity{}; // cards 1–3, then the new-project card
    std::array<QPointF, 4> cardTopLeft{}; // content area
    double ring = 0; // card 2's ember ring
    std::array<double, 3> fraction{}; // the bars
    std::array<int, 3> doneCount{};
    std::array<int, 3> toGo{}; // card 1 shows avatars instead
    int doneTotal = 3; // the header's N
    double suggestion = 0; // opacity
    double suggestionY = 274;
    double suggestionScale = 0.94; // about its top centre
    double sparks = 0;
};
ProjectsSceneFrame projectsSceneAt(double p);

struct ProjectsLayerFrame
{
    double avatar = 0; // the demo person's opacity
    QPointF avatarCentre;
    bool member = false; // the second member is drawn
    QPointF memberCentre;
    double memberScale = 1;
    bool memberShadow = true;
    double toast = 0;
    double toastDrop = 0;
};
ProjectsLayerFrame projectsLayerAt(double p);
QString memberId();
QString memberName();
QString memberToast();

// ---- Shared pieces ---------------------------------------------------------

struct Spark
{
    double size = 0;
    QPointF offset; // from the sparks' centre
    double scale = 0;
    double turn = 0; // degrees
};
// The three sparks `t` seconds after they began; nothing shows while t ≤ 0.
std::array<Spark, 3> sparksAt(double t);
inline bool sparksShown(double t)
{
    return t > 0;
}

// The pointer: an arrow in a 14 × 20 box with its tip at (1, 1).
QPolygonF pointerShape();

// The click burst: 32 pieces, drawn while 0 < elapsed < 1.8.
inline constexpr int burstPieces = 32;
bool burstShown(double elapsed);
double burstOpacity(double elapsed);
struct BurstPiece
{
    QPointF centre;
    double size = 0; // a circle's diameter, or a rectangle's width (height 0.6 ×)
    double turn = 0; // degrees
    bool circle = false;
    int colour = 0; // into burstPalette()
};
BurstPiece burstPiece(int i, double elapsed, QPointF origin);
// Six fixed colours, the same in the light and the dark look.
const std::array<QColor, 6> &burstPalette();

} // namespace Reel
