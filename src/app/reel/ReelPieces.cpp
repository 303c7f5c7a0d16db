// The pieces the reel's scenes share: outlines, the mascot, avatars, sparks,
// the check disc, the toast, the streak pill, the segmented control, the
// library's small tile and a screen's header.
#include "app/reel/ReelPainterImpl.h"

#include "design/LuPainter.h"
#include "design/Zib.h"
#include "ui/Glyphs.h"
#include "ui/Looks.h"
#include "ui/Phrases.h"

using namespace Qt::StringLiterals;
using namespace Reel;

// The ring goes through picture(), so it is filled once for each radius, width and colour at a
// given size and then copied.
void ReelPainter::Impl::outline(const QRectF &r, double radius, double w, const QColor &colour)
{
    // The hole starts past both the corner arcs and the line itself, so skipping it loses no ring
    // pixels: radius 12 and width 0.5 leave out everything more than 13 points inside the edge.
    const double inset = std::max(radius, w) + 1;
    picture(
        r, u"outline %1 %2 %3"_s.arg(radius).arg(w).arg(colour.rgba()),
        [&](QPainter &ip) {
            const QRectF local(0, 0, r.width(), r.height());
            QPainterPath ring;
            ring.addRoundedRect(local, radius, radius);
            // Taking the width off the radius keeps both arcs concentric, so the ring is equally
            // wide round the corners. It stops at 0 where the line is wider than the radius.
            const double inner = std::max(0.0, radius - w);
            ring.addRoundedRect(local.adjusted(w, w, -w, -w), inner, inner);
            // With odd-even filling the area inside both rectangles counts as outside, which
            // leaves only the band between them.
            ring.setFillRule(Qt::OddEvenFill);
            ip.fillPath(ring, colour);
        },
        r.adjusted(inset, inset, -inset, -inset));
}

void ReelPainter::Impl::zib(QPointF topLeft, double size, double t, bool glow)
{
    Zib::Settings s;
    s.size = size;
    // At rest: the frame is a function of the reel time alone, so the mascot
    // keeps no blink timer of its own (a still frame must not catch it mid-blink).
    const Zib::Pose pose = Zib::pose(s, Zib::Mood::awake, t, std::nullopt, true);
    p->save();
    p->translate(topLeft);
    if (glow) {
        const QRectF square(0, 0, size, size);
        // The glow is blurred from the blob's outline rather than from its square, and is laid
        // down first so that the mascot covers its middle.
        shadow(square, 0, Lu::Shadow::glow, u"zib"_s, Zib::blob(square));
    }
    LuPainter::drawZib(*p, s, pose, t);
    p->restore();
}

void ReelPainter::Impl::avatar(QPointF centre, double size, const QString &id, const QString &name, bool me,
                               std::optional<QColor> ring)
{
    const QRectF r(centre.x() - size / 2, centre.y() - size / 2, size, size);
    // Others get a tone derived from their id, so the colour stays the same wherever they appear;
    // an unknown tone name falls back to sage.
    const QColor fill = me ? c(Lu::Colors::avatarBg)
                           : Lu::colors(Lu::toneFromName(Looks::avatarTone(id)).value_or(Lu::Tone::sage)).b.color(dark);
    p->setPen(Qt::NoPen);
    p->setBrush(fill);
    p->drawEllipse(r);
    if (ring) {
        const double w = Looks::avatarRingWidth(size);
        p->setPen(QPen(*ring, w));
        p->setBrush(Qt::NoBrush);
        // A pen straddles its path, so the ellipse is drawn in by half the pen width to keep the
        // ring within the avatar's size.
        p->drawEllipse(r.adjusted(w / 2, w / 2, -w / 2, -w / 2));
    }
    const Face &f = face(700, Looks::avatarFontSize(size));
    textCentred(centre, Phrases::initials(name), f, me ? c(Lu::Colors::avatarFg) : c(Lu::Colors::ink));
}

void ReelPainter::Impl::sparks(QPointF centre, double t)
{
    if (!sparksShown(t))
        return;
    for (const Spark &s : sparksAt(t)) {
        // A spark at scale 0 has no area, and its transform could not be inverted.
        if (s.scale <= 0)
            continue;
        // The spark's square is centred on the origin, so with this order it turns and grows about
        // its own middle, and neither its turn nor its scale alters the offset.
        p->save();
        p->translate(centre + s.offset);
        p->rotate(s.turn);
        p->scale(s.scale, s.scale);
        spark(QRectF(-s.size / 2, -s.size / 2, s.size, s.size), c(Lu::Colors::ember));
        p->restore();
    }
}

void ReelPainter::Impl::checkDisc(QPointF centre, double size)
{
    p->setPen(Qt::NoPen);
    p->setBrush(c(Lu::Colors::ember));
    p->drawEllipse(centre, size / 2, size / 2);
    // The tick's box is 0.42 of the disc and centred on it: a disc of 20 gives a box of 8.4,
    // starting 4.2 left of and above the centre.
    const double g = size * 0.42;
    p->save();
    p->translate(centre - QPointF(g / 2, g / 2));
    p->fillPath(Glyphs::symbol(u"checkmark"_s, g, 800), Qt::white);
    p->restore();
}

void ReelPainter::Impl::toast(QPointF centre, const QString &message, std::optional<std::pair<QString, QString>> person,
                              double t)
{
    const Face &f = face(600, 10.5);
    // Left padding, an 18 point picture, a gap, the message and right padding: a message 100 wide
    // makes a capsule of 143. The drawing below repeats the first three numbers to place the text
    // at 31, so they must change together.
    const double w = 6 + 18 + 7 + width(f, message) + 12;
    const QRectF r(centre.x() - w / 2, centre.y() - 15, w, 30);
    shadow(r, 15, Lu::Shadow::floating);
    p->fillPath(capsule(r), c(Lu::Colors::card));
    outline(r, std::min(r.width(), r.height()) / 2, 0.5, c(Lu::Colors::lineFaint));
    // The avatar is placed by its centre and the mascot by its top-left corner; both fill the same
    // 18 point slot.
    if (person)
        avatar(QPointF(r.x() + 6 + 9, centre.y()), 18, person->first, person->second, false);
    else
        zib(QPointF(r.x() + 6, centre.y() - 9), 18, t);
    text(QPointF(r.x() + 6 + 18 + 7, centre.y() - height(f) / 2), message, f, c(Lu::Colors::ink));
}

void ReelPainter::Impl::streakPill(double rightEdge, double top, int weeks, double bump)
{
    const Face &f = face(600, 10);
    const QString label = QString::number(weeks) + u" wk streak"_s;
    // Padding, dot, gap, label and padding. The label therefore starts at 10 + 7 + 5 = 22, the
    // offset used for the text below.
    const double w = 10 + 7 + 5 + width(f, label) + 10;
    const QRectF r(rightEdge - w, top, w, 24);
    p->save();
    // The scale works about the pill's centre, so a bump spreads it evenly and its right edge
    // passes rightEdge for a moment; at bump 0 it ends exactly there.
    p->translate(r.center());
    p->scale(1 + 0.08 * bump, 1 + 0.08 * bump);
    p->translate(-r.center());
    shadow(r, 12, Lu::Shadow::soft);
    p->fillPath(capsule(r), c(Lu::Colors::card));
    // The dot swells on top of the pill's own scale: at bump 1 it is 11.2 across, drawn at 1.08
    // times that. Its centre stays at 13.5 from the pill's left edge.
    const double dot = 7 * (1 + 0.6 * bump);
    p->setPen(Qt::NoPen);
    p->setBrush(c(Lu::Colors::ember));
    p->drawEllipse(QPointF(r.x() + 10 + 3.5, r.center().y()), dot / 2, dot / 2);
    text(QPointF(r.x() + 22, r.center().y() - height(f) / 2), label, f, c(Lu::Colors::ink));
    p->restore();
}

void ReelPainter::Impl::segments(QPointF at, int selected)
{
    const auto &items = librarySegments();
    // Each segment is 58 wide inside a 3 point rim, so three items would make a track of 180.
    const QRectF r(at.x(), at.y(), 58.0 * double(items.size()) + 6, 28);
    p->fillPath(capsule(r), c(Lu::Colors::ghost));
    const Face &f = face(600, 10);
    // An index outside the list leaves every segment unselected.
    for (int i = 0; i < int(items.size()); ++i) {
        const QRectF seg(at.x() + 3 + 58 * i, at.y() + 3, 58, 22);
        if (i == selected) {
            shadow(seg, 11, Lu::Shadow::seg);
            p->fillPath(capsule(seg), c(Lu::Colors::card));
        }
        textCentred(seg.center(), items[size_t(i)], f, i == selected ? c(Lu::Colors::ink) : c(Lu::Colors::secondary));
    }
}

// `read` runs from 0 (pending) to 1 (final) and crossfades the two states in place. At 1 the clock
// has no effect on the tile, which is why a finished tile can be kept as a picture without the
// clock among its inputs.
void ReelPainter::Impl::miniTile(QPointF at, const TileData &tile, double read, double clock)
{
    const QRectF picture(at.x(), at.y(), tileWidth, tile.image);
    stripes(picture, tile.tone, 12);
    if (read > 0) {
        p->save();
        // Multiplied into the painter's present opacity, not set outright, so a tile that is
        // itself fading in keeps that fade.
        p->setOpacity(p->opacity() * read);
        textCentred(picture.center(), tile.label, face(mono, 8), c(Lu::Colors::mute));
        p->restore();
    }
    // The intent chip.
    const Face &chipFace = face(600, 9);
    const bool pending = read < 1;
    // Room for the dot and its gap is kept until `read` reaches 1, when the chip narrows by 9 in
    // one step: an intent 30 wide gives 53, then 44.
    const double w = 7 + (pending ? 5 + 4 : 0) + width(chipFace, tile.intent) + 7;
    const QRectF chip(at.x() + 7, at.y() + 7, w, 18);
    p->fillPath(capsule(chip), c(Lu::Colors::badge));
    double x = chip.x() + 7;
    if (pending) {
        // The pulsing dot, its halo growing and fading every 1.4 s.
        const QPointF centre(x + 2.5, chip.center().y());
        // A negative clock is held at 0, since fmod would keep its sign and give a negative phase.
        // At clock 2.1 the phase is 0.5 and the ease 0.75, so the halo has alpha 0.0875 and radius
        // 5.125.
        const double phase = std::fmod(std::max(clock, 0.0), 1.4) / 1.4;
        const double ease = 1 - (1 - phase) * (1 - phase);
        p->save();
        p->setOpacity(p->opacity() * (1 - read));
        p->setPen(Qt::NoPen);
        QColor halo = c(Lu::Colors::ember);
        halo.setAlphaF(0.35f * float(1 - ease));
        p->setBrush(halo);
        const double hr = 2.5 * (1 + 1.4 * ease);
        p->drawEllipse(centre, hr, hr);
        p->setBrush(c(Lu::Colors::ember));
        p->drawEllipse(centre, 2.5, 2.5);
        p->restore();
        // The dot's 5 points and its gap of 4, matching the width reserved above.
        x += 9;
    }
    text(QPointF(x, chip.center().y() - height(chipFace) / 2), tile.intent, chipFace, c(Lu::Colors::badgeFg));

    // The text lines: pending, then final.
    const Face &first = face(600, 10.5);
    const Face &second = face(400, 9.5);
    const QPointF lines(at.x() + 3, at.y() + tile.image + 7);
    const double maxWidth = tileWidth - 6;
    // Both pairs of lines are drawn at the same place, each at its own share: `read` 0.3 shows the
    // pending pair at 0.7 and the final one at 0.3. A pair at 0 is skipped, so its texts are not
    // laid out.
    auto column = [&](const QString &a, const QString &b, double opacity) {
        if (opacity <= 0)
            return;
        p->save();
        p->setOpacity(p->opacity() * opacity);
        textElided(lines, a, first, c(Lu::Colors::ink), maxWidth);
        textElided(lines + QPointF(0, height(first) + 1), b, second, c(Lu::Colors::secondary), maxWidth);
        p->restore();
    };
    column(demoProduct().domain, u"Zib is reading it…"_s, 1 - read);
    column(tile.title, tile.meta, read);
}

void ReelPainter::Impl::header(const QString &title, const QString &line, double lineScale)
{
    const Face &big = face(700, 20, -0.3);
    text(QPointF(24, 26), title, big, c(Lu::Colors::ink));
    const Face &small = face(400, 10.5);
    const double y = 26 + height(big) + 1;
    p->save();
    // The line is scaled about its left end at mid-height, so it stays aligned with the title
    // while it grows. At exactly 1 the transform is left alone.
    if (lineScale != 1) {
        p->translate(24, y + height(small) / 2);
        p->scale(lineScale, lineScale);
        p->translate(-24, -(y + height(small) / 2));
    }
    text(QPointF(24, y), line, small, c(Lu::Colors::secondary));
    p->restore();
}
