// The mock window's sidebar: the mark, the navigation rows under their
// moving capsule, "Save a link" with its hot key, and the person.
#include "app/reel/ReelPainterImpl.h"

#include "ui/Glyphs.h"
#include "ui/Phrases.h"

using namespace Qt::StringLiterals;
using namespace Reel;

// Draws in the window's own coordinates. windowContent passes puck, saveGlow and bought to
// memoised as inputs; they are the fields of s read here, so a further one belongs in that list
// too.
void ReelPainter::Impl::sidebar(const Sidebar &s, double t)
{
    // The mark.
    zib(QPointF(14, 32), 18, t);
    const Face &mark = face(700, 14, -0.2);
    text(QPointF(39, 41 - height(mark) / 2), u"Lurra"_s, mark, c(Lu::Colors::ink));

    // Filled before the rows so that their glyphs and labels lie on top of it.
    p->fillPath(capsule(QRectF(8, s.puck, 134, 26)), c(Lu::Colors::ink));

    const Face &name = face(600, 11.5);
    for (int i = 0; i < navRowCount; ++i) {
        const double top = navRowTop(i);
        const double k = closeness(s.puck, i);
        // Glyph and label share this colour, which turns from secondary to onInk as k rises.
        const QColor fg = mixed(c(Lu::Colors::secondary), c(Lu::Colors::onInk), k);
        const double mid = top + 13;
        p->save();
        p->translate(20, mid - 6);
        if (i < 3) {
            const QPainterPath glyph = i == 0 ? Glyphs::grid() : (i == 1 ? Glyphs::ring() : Glyphs::diamond());
            // Brings the glyph's point (8, 8) to the middle of the 12-unit box and shrinks 16
            // units to 9. The search symbol is built at size 12 and needs no scaling.
            p->translate(6, 6);
            p->scale(0.75 * 12.0 / 16, 0.75 * 12.0 / 16);
            p->translate(-8, -8);
            p->fillPath(glyph, fg);
        } else {
            p->fillPath(searchSymbol(12), fg);
        }
        p->restore();
        text(QPointF(40, mid - height(name) / 2), navRows()[size_t(i)], name, fg);
        if (i == 2 && k < 1) {
            p->save();
            // The badge fades out as the capsule arrives; multiplying keeps any fade already set
            // on the painter.
            p->setOpacity(p->opacity() * (1 - k));
            // Puts the badge's right edge at 130, 12 short of the capsule's.
            const QPointF centre(8 + 134 - 12 - 7.5, mid);
            p->setPen(Qt::NoPen);
            p->setBrush(c(Lu::Colors::ember));
            p->drawEllipse(centre, 7.5, 7.5);
            textCentred(centre, s.bought ? u"2"_s : u"3"_s, face(700, 8.5), c(Lu::Colors::onEmber));
            p->restore();
        }
    }

    // "Save a link".
    const QRectF save(8, 368, 134, 28);
    p->fillPath(rounded(save, 9), mixed(c(Lu::Colors::card), c(Lu::Colors::tint), s.saveGlow));
    outline(save, 9, 1, c(Lu::Colors::line));
    p->save();
    p->translate(18, 382 - 4.5);
    p->fillPath(plusSymbol(9, 0.2), c(Lu::Colors::ink));
    p->restore();
    const Face &saveFace = face(600, 10.5);
    text(QPointF(33, 382 - height(saveFace) / 2), u"Save a link"_s, saveFace, c(Lu::Colors::ink));
    // The hot key as this desktop writes it is longer than its symbols; it is set
    // smaller where the row has no room for it at its size.
    const QString hotKey = u"Ctrl+Alt+K"_s;
    // What is left between the label, with a gap of 6, and the right edge at 132. With a label 60
    // wide, room is 33, and a hot key 40 wide at 8.5 is set at about 7. The size stops at 6.5 even
    // if room is smaller or negative.
    const double room = 132 - (33 + width(saveFace, u"Save a link"_s) + 6);
    const double natural = width(face(600, 8.5), hotKey);
    const Face &keys = natural <= room ? face(600, 8.5) : face(600, std::max(6.5, 8.5 * room / natural));
    text(QPointF(132 - width(keys, hotKey), 382 - height(keys) / 2), hotKey, keys, c(Lu::Colors::secondary));

    // The person.
    avatar(QPointF(25, 421), 22, demoPersonId(), demoPersonName(), true);
    const Face &first = face(600, 11);
    const Face &streak = face(400, 9.5);
    // Centres the two lines as one block on 421, the height given to the avatar.
    const double top = 421 - (height(first) + height(streak)) / 2;
    text(QPointF(44, top), Phrases::firstName(demoPersonName()), first, c(Lu::Colors::ink));
    const double line = top + height(first);
    p->setPen(Qt::NoPen);
    p->setBrush(c(Lu::Colors::ember));
    p->drawEllipse(QRectF(44, line + height(streak) / 2 - 2.5, 5, 5));
    text(QPointF(53, line), s.bought ? u"2 wk streak"_s : u"1 wk streak"_s, streak, c(Lu::Colors::secondary));
}
