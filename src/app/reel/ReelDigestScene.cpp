// The digest chapter: the week's three pick cards and streak strip, then the
// layer over the window with the pointer, the burst, the mascot and the toast.
#include "app/reel/ReelPainterImpl.h"

#include "ui/Glyphs.h"

using namespace Qt::StringLiterals;
using namespace Reel;

// Draws the week's header, the strip, the three cards and the closing lines from the chapter clock
// `d`. `t` goes on to pickCard(), which does not use it.
void ReelPainter::Impl::digestScene(double d, double t)
{
    const DigestSceneFrame f = digestSceneAt(d);
    header(u"This week"_s, u"3 picks · Sunday"_s);

    const QRectF strip(24, 72, 491, 28);
    shadow(strip, 14, Lu::Shadow::soft);
    p->fillPath(capsule(strip), c(Lu::Colors::card));
    for (int j = 0; j < 6; ++j) {
        // The first square is always lit and the second once the week counts; the other four stay
        // off.
        const bool lit = j == 0 || (j == 1 && f.secondWeek);
        QRectF sq(36 + 12 * j, 82, 8, 8);
        p->save();
        if (j == 1 && f.squareScale != 1) {
            p->translate(sq.center());
            p->scale(f.squareScale, f.squareScale);
            p->translate(-sq.center());
        }
        p->fillPath(rounded(sq, 2), lit ? c(Lu::Colors::ember) : c(Lu::Colors::dotOff));
        p->restore();
    }
    const Face &sf = face(600, 10);
    // Six squares of 8 with gaps of 4 take 68 points, and the text follows 10 after them. 86 is
    // the middle of both strip and squares.
    const double sx = 36 + 68 + 4 + 6, sy = 86 - height(sf) / 2;
    text(QPointF(sx, sy), f.streakLead, sf, c(Lu::Colors::secondary));
    text(QPointF(sx + width(sf, f.streakLead), sy), f.streakCount, sf, c(Lu::Colors::ink));

    for (int i = 0; i < 3; ++i) {
        const QPointF at = f.cardTopLeft[size_t(i)];
        const QRectF card(at.x(), at.y(), pickWidth, 174);
        const Pick &pick = picks()[size_t(i)];
        // Only the middle card is ever marked done.
        const bool done = i == 1 && f.done;
        view(u"pick %1"_s.arg(i), f.cardOpacity[size_t(i)], card.adjusted(-40, -40, 40, 50),
             inputsOf({double(done), done ? f.checkScale : 0, pick.done == u"Bought"_s ? f.buyScale : 1}),
             [&] { pickCard(card, pick, done, f, t); });
    }

    if (f.closing > 0) {
        p->save();
        p->setOpacity(p->opacity() * f.closing);
        const Face &cf = face(400, 10);
        textCentred(QPointF(contentWidth / 2, 310 + height(cf) / 2), u"That’s it for this week."_s, cf,
                    c(Lu::Colors::secondary));
        textCentred(QPointF(contentWidth / 2, 310 + height(cf) * 1.5), u"Zib will be back next Sunday."_s, cf,
                    c(Lu::Colors::secondary));
        p->restore();
    }
}

// Of `f` this reads just checkScale and buyScale, the values digestScene() puts in the key;
// anything more must be added there too.
void ReelPainter::Impl::pickCard(const QRectF &card, const Pick &pick, bool done, const DigestSceneFrame &f, double)
{
    shadow(card, 14, Lu::Shadow::card);
    p->save();
    p->fillPath(rounded(card, 14), c(Lu::Colors::card));
    const QRectF picture(card.x(), card.y(), card.width(), 92);
    p->save();
    // Dims only the picture and its label; the restore below brings the chip and the check back to
    // full strength.
    if (done)
        p->setOpacity(p->opacity() * 0.55);
    // Rounded at the top only, since the picture's lower edge meets the card's text area.
    stripes(picture, pick.tone, 14, true);
    textCentred(picture.center(), pick.label, face(mono, 8), c(Lu::Colors::mute));
    p->restore();
    const Face &chipFace = face(600, 9);
    const QRectF chip(card.x() + 7, card.y() + 7, width(chipFace, pick.intent) + 14, 18);
    p->fillPath(capsule(chip), c(Lu::Colors::badge));
    textCentred(chip.center(), pick.intent, chipFace, c(Lu::Colors::badgeFg));
    if (done && f.checkScale > 0) {
        const QPointF centre(card.right() - 7 - 10, card.y() + 7 + 10);
        p->save();
        p->translate(centre);
        p->scale(f.checkScale, f.checkScale);
        checkDisc(QPointF(0, 0), 20);
        p->restore();
    }

    const double left = card.x() + 10, inner = card.width() - 20;
    double y = card.y() + 92 + 10;
    const Face &title = face(600, 11);
    // The title is centred in a row 15 points high, the reason in one of 13, so the rows stay put
    // whatever the font's height.
    textElided(QPointF(left, y + 7.5 - height(title) / 2), pick.title, title, c(Lu::Colors::ink), inner);
    y += 15 + 2;
    const Face &reason = face(600, 9.5);
    textElided(QPointF(left, y + 6.5 - height(reason) / 2), pick.reason, reason, c(Lu::Colors::emberDark), inner);
    y += 13 + 8;

    const double bw = 196.0 / 3;
    const QRectF answer(left, y, bw, 24);
    p->save();
    if (pick.done == u"Bought"_s) {
        p->translate(answer.center());
        p->scale(f.buyScale, f.buyScale);
        p->translate(-answer.center());
    }
    p->fillPath(rounded(answer, 7), done ? c(Lu::Colors::ember) : c(Lu::Colors::ink));
    const Face &af = face(600, 9.5);
    const QColor fg = done ? c(Lu::Colors::onEmber) : c(Lu::Colors::onInk);
    // The checkmark of 8 and its gap of 3 count in the width, so mark and word are centred
    // together; `x` moves on by the same 11 after the mark.
    const double labelWidth = width(af, pick.done) + (done ? 8 + 3 : 0);
    double x = answer.center().x() - labelWidth / 2;
    if (done) {
        p->save();
        p->translate(x, answer.center().y() - 4);
        p->fillPath(Glyphs::symbol(u"checkmark"_s, 8, 800), fg);
        p->restore();
        x += 11;
    }
    text(QPointF(x, answer.center().y() - height(af) / 2), pick.done, af, fg);
    p->restore();

    const QRectF no(left + bw + 5, y, bw, 24);
    outline(no, 7, 1, c(Lu::Colors::line));
    const Face *nf = &face(600, 8.5);
    const QString notInterested = u"Not interested"_s;
    // A label too wide for the button less 4 points is set smaller in proportion, but not below 80
    // %. The room is about 61.3: a width of 70 gives a size of about 7.4, while a width of 80
    // would give 6.5 and is held at 6.8.
    if (width(*nf, notInterested) > bw - 4)
        nf = &face(600, std::max(8.5 * 0.8, 8.5 * (bw - 4) / width(*nf, notInterested)));
    textCentred(no.center(), notInterested, *nf, c(Lu::Colors::secondary));
    p->restore();
}

// Goes over the window in this order: burst, mascot, pointer, toast, so the pointer passes above
// the mascot.
void ReelPainter::Impl::digestLayer(double d, double t)
{
    const DigestLayerFrame f = digestLayerAt(d);
    burst(f.burst, clickPoint);
    if (f.mascot > 0) {
        p->save();
        // Moved first, then turned and scaled, so the mascot spins about its own centre; drawing
        // its 34 points from −17 puts that centre on the origin.
        p->translate(f.mascotCentre);
        p->rotate(f.mascotTurn);
        p->scale(f.mascotScale, f.mascotScale);
        p->setOpacity(p->opacity() * f.mascot);
        zib(QPointF(-17, -17), 34, t, true);
        p->restore();
    }
    if (f.pointer > 0) {
        p->save();
        // Scaling about the tip keeps it on its spot while the pointer shrinks or grows.
        p->translate(f.pointerTip);
        p->scale(f.pointerScale, f.pointerScale);
        p->setOpacity(p->opacity() * f.pointer);
        pointer();
        p->restore();
    }
    if (f.toast > 0) {
        p->save();
        p->setOpacity(p->opacity() * f.toast);
        toast(QPointF(contentCentre, 428 + f.toastDrop), u"Bought · 2 of 3 in Apartment"_s, std::nullopt, t);
        p->restore();
    }
}

void ReelPainter::Impl::pointer()
{
    // Fixed colours: the pointer looks the same in both looks.
    QPainterPath shape;
    shape.addPolygon(pointerShape());
    // addPolygon() leaves the outline open; closing it gives the stroke its last edge.
    shape.closeSubpath();
    // Static because the shadow's key holds the token's address, which must stay the same from
    // frame to frame. The light and dark entries are equal.
    static const LuShadow pointerShadow{{{0, 1, 1.5, 0, RGBA::hex(0x1B1917, 0.25)}},
                                        {{0, 1, 1.5, 0, RGBA::hex(0x1B1917, 0.25)}}};
    // The name "pointer" keeps this image apart from the shadow of a plain 14 × 20 rect.
    shadow(QRectF(0, 0, 14, 20), 0, pointerShadow, u"pointer"_s, shape);
    p->fillPath(shape, Lu::Colors::zibInk.light.toColor());
    QPen outline(Lu::Colors::card.light.toColor(), 1.3, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    outline.setMiterLimit(10);
    p->strokePath(shape, outline);
}

// Nothing is kept between frames: each piece's place, turn and colour come from its index, the
// elapsed time and the origin, so the same moment always gives the same picture.
void ReelPainter::Impl::burst(double elapsed, QPointF origin)
{
    if (!burstShown(elapsed))
        return;
    const auto &palette = burstPalette();
    p->save();
    p->setOpacity(p->opacity() * burstOpacity(elapsed));
    // Otherwise the pen left from earlier drawing would outline the pieces.
    p->setPen(Qt::NoPen);
    for (int i = 0; i < burstPieces; ++i) {
        const BurstPiece piece = burstPiece(i, elapsed, origin);
        p->save();
        // Each piece is drawn around the origin, so it turns about its own centre. One of size 10
        // is a circle 10 across or a bar of 10 × 6.
        p->translate(piece.centre);
        p->rotate(piece.turn);
        p->setBrush(palette[size_t(piece.colour)]);
        if (piece.circle)
            p->drawEllipse(QPointF(0, 0), piece.size / 2, piece.size / 2);
        else
            p->drawRoundedRect(QRectF(-piece.size / 2, -0.3 * piece.size, piece.size, 0.6 * piece.size), 1, 1);
        p->restore();
    }
    p->restore();
}
