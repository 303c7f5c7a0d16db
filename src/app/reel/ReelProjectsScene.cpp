// The projects chapter: the project cards, the suggestion row and the
// new-project card, then the layer with the avatars joining and the toast.
#include "app/reel/ReelPainterImpl.h"

#include "design/Mosaic.h"

using namespace Qt::StringLiterals;
using namespace Reel;

// Draws the chapter in content-area coordinates. The clock pt decides the layout through
// projectsSceneAt, while t is only handed on to the suggestion's mascot.
void ReelPainter::Impl::projectsScene(double pt, double t)
{
    const ProjectsSceneFrame f = projectsSceneAt(pt);
    header(u"Projects"_s, u"3 projects · 10 saves · "_s + QString::number(f.doneTotal) + u" done"_s);
    p->setPen(Qt::NoPen);
    p->setBrush(c(Lu::Colors::ink));
    p->drawEllipse(QRectF(487, 30, 28, 28));
    p->save();
    // Centres the 11-point plus in the 28-point disc: the disc's corner plus its radius, less half
    // the plus.
    p->translate(487 + 14 - 5.5, 30 + 14 - 5.5);
    p->fillPath(plusSymbol(11, 0.2), c(Lu::Colors::onInk));
    p->restore();

    for (int i = 0; i < 3; ++i) {
        // Two cards of 239.5 with a gap of 12 give the column positions in projectsSceneAt: 24 +
        // 239.5 + 12 = 275.5. A new width has to be matched there.
        const QRectF card(f.cardTopLeft[size_t(i)], QSizeF(239.5, 84));
        const auto n = size_t(i);
        view(u"project %1"_s.arg(i), f.cardOpacity[n], card.adjusted(-40, -40, 40, 50),
             inputsOf({f.fraction[n], double(f.doneCount[n]), double(f.toGo[n]), i == 1 ? f.ring : 0}),
             [&] { projectCard(card, i, f); });
    }
    // The suggestion row, then the new-project card over it.
    if (f.suggestion > 0) {
        const double h = 54;
        const QRectF row(24, f.suggestionY, 491, h);
        p->save();
        // Scales about the middle of the row's top edge, so the row grows downwards and sideways
        // while its top stays at suggestionY.
        p->translate(row.center().x(), row.y());
        p->scale(f.suggestionScale, f.suggestionScale);
        p->translate(-row.center().x(), -row.y());
        group(f.suggestion, row.adjusted(-20, -20, 20, 20), [&] { suggestion(row, f.sparks, t); });
        p->restore();
    }
    const QRectF add(f.cardTopLeft[3], QSizeF(239.5, 84));
    // The inputs are empty because newProjectCard depends on nothing in the frame but its
    // rectangle.
    view(u"new project"_s, f.cardOpacity[3], add.adjusted(-4, -4, 4, 4), {}, [&] { newProjectCard(add); });
}

// Lays the texts and the bar out as one column beside the mosaic, moving y down step by step. Only
// card 1 has a ring, and card 0 has no "to go" text.
void ReelPainter::Impl::projectCard(const QRectF &card, int i, const ProjectsSceneFrame &f)
{
    const ProjectCard &info = projectCards()[size_t(i)];
    shadow(card, 16, Lu::Shadow::card);
    p->fillPath(rounded(card, 16), c(Lu::Colors::card));
    const std::vector<Lu::Tone> tones(info.tones.begin(), info.tones.end());
    picture(QRectF(card.x() + 11, card.y() + 13, 58, 58), u"mosaic %1"_s.arg(i),
            [&](QPainter &ip) { Mosaic::draw(ip, tones, 58, false, dark); });

    const Face &title = face(700, 13, -0.2);
    const Face &due = face(600, 9.5);
    const Face &meta = face(400, 9.5);
    const Face &counts = face(600, 9.5);
    const double left = card.x() + 81, right = card.right() - 11;
    // The sum of the steps y takes below, with 18 for the row of counts. A changed gap must be
    // changed in both places or the column is no longer centred.
    const double columnHeight = height(title) + 1 + height(meta) + 9 + 4 + 5 + 18;
    double y = card.center().y() - columnHeight / 2;
    text(QPointF(left, y), info.title, title, c(Lu::Colors::ink));
    const double baseline = y + title.metrics.ascent();
    // Sets both texts on one baseline although their sizes differ: with ascents of 13 and 9, the
    // due text starts 4 points lower than the title.
    text(QPointF(right - width(due, info.due), baseline - due.metrics.ascent()), info.due, due,
         info.dueEmber ? c(Lu::Colors::emberDark) : c(Lu::Colors::secondary));
    y += height(title) + 1;
    text(QPointF(left, y), info.meta, meta, c(Lu::Colors::secondary));
    y += height(meta) + 9;
    const QRectF bar(left, y, right - left, 4);
    p->fillPath(capsule(bar), c(Lu::Colors::track));
    const double fraction = f.fraction[size_t(i)];
    // At a fraction of 1/3 the 147.5-point bar is filled for about 49 points; at 0 no capsule is
    // drawn.
    if (fraction > 0)
        p->fillPath(capsule(QRectF(bar.x(), bar.y(), bar.width() * fraction, 4)), c(Lu::Colors::ember));
    y += 4 + 5;
    text(QPointF(left, y + 9 - height(counts) / 2), QString::number(f.doneCount[size_t(i)]) + u" done"_s, counts,
         c(Lu::Colors::ink));
    // Card 0 leaves this corner free for the avatars that projectsLayer draws over it.
    if (i > 0) {
        const QString toGo = QString::number(f.toGo[size_t(i)]) + u" to go"_s;
        text(QPointF(right - width(meta, toGo), y + 9 - height(meta) / 2), toGo, meta, c(Lu::Colors::secondary));
    }
    if (i == 1 && f.ring > 0) {
        QColor ember = c(Lu::Colors::ember);
        ember.setAlphaF(float(f.ring));
        outline(card, 16, 2, ember);
    }
}

void ReelPainter::Impl::newProjectCard(const QRectF &card)
{
    QPen dash(c(Lu::Colors::dashSoft), 1.5);
    // Dash lengths count in pen widths, so dividing by 1.5 gives dashes of 5 points and gaps of 4.
    dash.setDashPattern({5 / 1.5, 4 / 1.5});
    p->setPen(dash);
    p->setBrush(Qt::NoBrush);
    // The inset of half the pen width keeps the stroke inside the card, and the radius shrinks by
    // the same 0.75 so that the outer edge has a radius of 16.
    p->drawPath(rounded(card.adjusted(0.75, 0.75, -0.75, -0.75), 15.25));
    const Face &f = face(600, 11);
    const QString label = u"New project"_s;
    // The plus, a gap of 6 and the label are centred as one group, which is why the label starts
    // at x + 16.
    const double w = 10 + 6 + width(f, label);
    const double x = card.center().x() - w / 2;
    p->save();
    p->translate(x, card.center().y() - 5);
    p->fillPath(plusSymbol(10, 0.2), c(Lu::Colors::secondary));
    p->restore();
    text(QPointF(x + 16, card.center().y() - height(f) / 2), label, f, c(Lu::Colors::secondary));
}

// Takes two clocks: sparkTime runs from the moment the sparks begin, and t drives the mascot.
void ReelPainter::Impl::suggestion(const QRectF &row, double sparkTime, double t)
{
    p->fillPath(rounded(row, 16), c(Lu::Colors::tint));
    zib(QPointF(row.x() + 12, row.center().y() - 15), 30, t);
    const Face &a = face(600, 11.5);
    const Face &b = face(400, 9.5);
    const double ty = row.center().y() - (height(a) + 1 + height(b)) / 2;
    text(QPointF(row.x() + 53, ty), u"Zib found 3 saves for a Kyoto project"_s, a, c(Lu::Colors::ink));
    text(QPointF(row.x() + 53, ty + height(a) + 1), u"A market, a shrine and a ramen counter"_s, b,
         c(Lu::Colors::emberDark));
    const Face &pf = face(600, 10);
    // The button's width follows its label, with 13 points on either side, and it is placed from
    // the row's right edge inwards.
    const double pw = width(pf, u"Create"_s) + 26;
    const QRectF pill(row.right() - 12 - pw, row.center().y() - 13, pw, 26);
    p->fillPath(capsule(pill), c(Lu::Colors::ink));
    textCentred(pill.center(), u"Create"_s, pf, c(Lu::Colors::onInk));
    sparks(QPointF(row.x() + 34 + 6, row.y() + 6 + 6), sparkTime);
}

// Works in window coordinates, unlike projectsScene. The member comes after the first avatar
// because at rest their centres are 16 points apart and each is 22 wide, so the member covers 6
// points of it.
void ReelPainter::Impl::projectsLayer(double pt, double t)
{
    const ProjectsLayerFrame f = projectsLayerAt(pt);
    const QColor ring = c(Lu::Colors::card);
    if (f.avatar > 0) {
        p->save();
        // Multiplies the opacity already set, so a fade applied by the caller still counts.
        p->setOpacity(p->opacity() * f.avatar);
        avatar(f.avatarCentre, 22, demoPersonId(), demoPersonName(), true, ring);
        p->restore();
    }
    if (f.member) {
        p->save();
        // With the origin moved to the avatar's centre, the scale swells the avatar and its shadow
        // in place instead of shifting them.
        p->translate(f.memberCentre);
        p->scale(f.memberScale, f.memberScale);
        if (f.memberShadow)
            shadow(QRectF(-11, -11, 22, 22), 11, Lu::Shadow::floating);
        avatar(QPointF(0, 0), 22, memberId(), memberName(), false, ring);
        p->restore();
    }
    if (f.toast > 0) {
        p->save();
        p->setOpacity(p->opacity() * f.toast);
        toast(QPointF(contentCentre, 428 + f.toastDrop), memberToast(), std::make_pair(memberId(), memberName()), t);
        p->restore();
    }
}
