// The library chapter's capture layer over the window: the veil, the hot
// key's caps, the capture panel (typed link, preview, intent chips, Save),
// the tile flying into the grid, its sparks and the toast.
#include "app/reel/ReelPainterImpl.h"

using namespace Qt::StringLiterals;
using namespace Reel;

// Later parts cover earlier ones: veil, keycaps, panel, flying tile, toast. `clock` drives the
// frame's values, and the reel time `t` is handed only to the toast.
void ReelPainter::Impl::captureLayer(double clock, double t)
{
    const CaptureFrame f = captureAt(clock);
    if (f.veil > 0) {
        // A kept picture of the dim fill, copied at the veil's opacity: filling
        // the whole window with a translucent colour takes the painter's slow path.
        const QRectF all(0, 0, windowWidth, windowHeight);
        if (!dimDirectly(all, f.veil)) {
            p->save();
            // The opacity sits on the painter and not in the picture, so one kept image serves
            // every strength of the veil.
            p->setOpacity(p->opacity() * f.veil);
            picture(all, u"veil"_s, [&](QPainter &ip) { ip.fillRect(all, c(Lu::Colors::dim)); });
            p->restore();
        }
    }
    const QPointF centre(contentCentre, 214);
    if (f.keycaps > 0) {
        p->save();
        // With the origin at the centre and the box laid around it, the scale grows the row from
        // its middle.
        p->translate(centre);
        p->scale(f.keycapsScale, f.keycapsScale);
        // The box fits three caps of 42 with gaps of 8 and margins of 14: 126 + 16 + 28 = 170.
        const QRectF box(-85, -34, 170, 68);
        // The 50 points around the box leave room for the shadow, which group() would cut at its
        // bounds.
        group(f.keycaps, box.adjusted(-50, -50, 50, 50), [&] { keycapRow(box, f.press); });
        p->restore();
    }
    if (f.panel) {
        p->save();
        p->translate(centre);
        p->scale(f.panelScale, f.panelScale);
        const double h = panelHeight();
        const QRectF box(-145, -h / 2, 290, h);
        group(f.panelOpacity, box.adjusted(-50, -50, 50, 60), [&] { panel(box, clock); });
        p->restore();
    }
    if (f.tile > 0) {
        const TileData tile = demoTile();
        // The backing shows 6 points on each side of the tile, hence the 12 here and the offset of
        // 6 where the tile is drawn.
        const QSizeF size(tileWidth + 12, tile.image + 40 + 12);
        p->save();
        p->translate(f.tileCentre);
        p->scale(f.tileScaleX, f.tileScaleY);
        const QRectF box(-size.width() / 2, -size.height() / 2, size.width(), size.height());
        group(f.tile, box.adjusted(-50, -50, 50, 60), [&] {
            if (f.tileShadow)
                shadow(box, 16, Lu::Shadow::floating);
            if (f.backing > 0) {
                QColor paper = c(Lu::Colors::paper);
                // Multiplied, so a paper colour that is itself translucent keeps its share.
                paper.setAlphaF(float(paper.alphaF() * f.backing));
                p->fillPath(rounded(box, 16), paper);
            }
            miniTile(box.topLeft() + QPointF(6, 6), tile, f.read, clock);
        });
        p->restore();
        // Outside the save and restore: the sparks have a fixed place in the window and do not
        // move or scale with the tile.
        sparks(QPointF(322.67, 124), f.sparks);
    }
    if (f.toast > 0) {
        p->save();
        p->setOpacity(p->opacity() * f.toast);
        toast(QPointF(contentCentre, 428 + f.toastDrop), u"Saved. Zib’s reading it."_s, std::nullopt, t);
        p->restore();
    }
}

// Draws the three caps, which all go down together with `press`.
void ReelPainter::Impl::keycapRow(const QRectF &box, double press)
{
    shadow(box, 18, Lu::Shadow::floating);
    p->fillPath(rounded(box, 18), c(Lu::Colors::glassSolid));
    const Face &f = face(600, 17);
    for (int i = 0; i < 3; ++i) {
        const QRectF cap(box.x() + 14 + 50 * i, box.y() + 14, 42, 40);
        p->fillPath(rounded(cap.translated(0, 3), 9), c(Lu::Colors::dotDim));
        // The face sinks at most 2.5 of the 3 points its base lies lower, so half a point of the
        // base still shows at full press.
        const QRectF top = cap.translated(0, 2.5 * press);
        p->fillPath(rounded(top, 9), c(Lu::Colors::card));
        outline(top, 9, 1, c(Lu::Colors::line));
        const QString &label = keycaps()[size_t(i)];
        // A long label ("Ctrl") is set smaller so it stays on its cap.
        const Face &use = width(f, label) > 34 ? face(600, 13) : f;
        textCentred(top.center(), label, use, c(Lu::Colors::ink));
    }
}

// Offsets of the rows from the panel's top, each the one before plus its height and a gap. The
// field comes to 50, the preview to 90 and the question to 152; below that they depend on the
// height of the question's font. panel(), panelBase() and panelHeight() all use these, so a row
// drawn at another height must be changed here as well.
ReelPainter::Impl::PanelRows ReelPainter::Impl::panelRows()
{
    const Face &why = face(600, 8.5, 0.5);
    PanelRows r{};
    r.header = 14;
    r.field = r.header + 26 + 10;
    r.preview = r.field + 30 + 10;
    r.why = r.preview + 52 + 10;
    r.chips = r.why + height(why) + 10;
    r.bottom = r.chips + 24 + 10 + 2;
    r.height = r.bottom + 26 + 14;
    return r;
}

double ReelPainter::Impl::panelHeight()
{
    return panelRows().height;
}

// Two layers: panelBase() holds what seldom changes and is kept as a picture, while the mascot,
// typed link, caret and preview go over it. The base must come first, because it fills the whole
// panel.
void ReelPainter::Impl::panel(const QRectF &box, double clock)
{
    const PanelFrame f = panelAt(clock);
    const QRectF bounds = box.adjusted(-50, -50, 50, 60);
    // The key lists the four frame values panelBase() reads. Another one used there has to be
    // added here, or the kept panel would not follow it.
    if (exact())
        memoised(u"panel"_s, bounds, inputsOf({double(f.typing), double(f.picked), f.buyScale, f.saveScale}),
                 [&] { panelBase(box, f); });
    else
        panelBase(box, f);
    const PanelRows rows = panelRows();
    const double left = box.x() + 14, inner = 290 - 28;
    zib(QPointF(left, box.y() + rows.header), 26, clock);

    // The typed link and its caret.
    const QRectF field(left, box.y() + rows.field, inner, 30);
    const Face &typedFace = face(500, 10.5);
    const QString typed = demoProduct().link.left(f.typed);
    // Past the field's padding of 10, the link symbol of 9 that panelBase() draws, and a gap of 6.
    const double tx = field.x() + 10 + 9 + 6;
    text(QPointF(tx, field.center().y() - height(typedFace) / 2), typed, typedFace, c(Lu::Colors::ink));
    if (f.typing && f.caret > 0) {
        // In an empty field the caret stands where the text will start; otherwise 6 points after
        // it.
        const double cx = tx + width(typedFace, typed) + (typed.isEmpty() ? 0 : 6);
        p->fillRect(QRectF(cx, field.center().y() - 6, 1.4, 12), c(Lu::Colors::ember));
    }

    // The preview.
    if (f.reveal > 0) {
        // The card rises its last 6 points as it is revealed. The rise only moves the rect, so the
        // kept preview is reused and just the spark's scale redraws it.
        const QRectF card(left, box.y() + rows.preview + (1 - f.reveal) * 6, inner, 52);
        view(u"panel preview"_s, f.reveal, card.adjusted(-30, -30, 30, 30), inputsOf({f.sparkScale}),
             [&] { previewCard(card, f.sparkScale); });
    }
}

// Everything is placed relative to `card`, as the kept picture needs, since it is reused wherever
// the card moves.
void ReelPainter::Impl::previewCard(const QRectF &card, double sparkScale)
{
    shadow(card, 11, Lu::Shadow::soft);
    p->fillPath(rounded(card, 11), c(Lu::Colors::card));
    const QRectF pic(card.x() + 7, card.y() + 7, 38, 38);
    stripes(pic, Lu::Tone::sand, 8);
    textCentred(pic.center(), u"sofa"_s, face(mono, 7), c(Lu::Colors::mute));
    const Face &a = face(600, 10.5);
    const Face &b = face(400, 9.5);
    // Both lines and the point between them are centred as one block.
    const double ly = card.center().y() - (height(a) + 1 + height(b)) / 2;
    text(QPointF(pic.right() + 9, ly), demoProduct().title, a, c(Lu::Colors::ink));
    text(QPointF(pic.right() + 9, ly + height(a) + 1), demoProduct().domain + u" · "_s + demoProduct().price, b,
         c(Lu::Colors::secondary));
    if (sparkScale > 0) {
        // The middle of a 10-point spark set 7 points in from the right edge.
        const QPointF sc(card.right() - 7 - 5, card.center().y());
        p->save();
        p->translate(sc);
        p->scale(sparkScale, sparkScale);
        spark(QRectF(-5, -5, 10, 10), c(Lu::Colors::ember));
        p->restore();
    }
}

void ReelPainter::Impl::panelBase(const QRectF &box, const PanelFrame &f)
{
    const PanelRows rows = panelRows();
    shadow(box, 18, Lu::Shadow::floating);
    p->fillPath(rounded(box, 18), c(Lu::Colors::paper));
    outline(box, 18, 1, c(Lu::Colors::lineFaint));
    const double left = box.x() + 14, inner = 290 - 28;

    // Header.
    const double hy = box.y() + rows.header;
    const Face &title = face(700, 13);
    const Face &hint = face(400, 9.5);
    // The two lines are centred on the middle of the 26-point header, beside the mascot that
    // panel() draws at `left`.
    const double ty = hy + 13 - (height(title) + height(hint)) / 2;
    text(QPointF(left + 35, ty), u"Save to Lurra"_s, title, c(Lu::Colors::ink));
    text(QPointF(left + 35, ty + height(title)), u"Paste a link or drop a picture"_s, hint, c(Lu::Colors::secondary));

    // The link field.
    const QRectF field(left, box.y() + rows.field, inner, 30);
    p->fillPath(rounded(field, 9), c(Lu::Colors::card));
    if (f.typing) {
        outline(field, 9, 1.5, c(Lu::Colors::ember));
    } else {
        outline(field, 9, 1, c(Lu::Colors::line));
    }
    p->save();
    p->translate(field.x() + 10, field.center().y() - 4.5);
    p->fillPath(linkSymbol(9), c(Lu::Colors::secondary));
    p->restore();

    // The question and the intent chips.
    text(QPointF(left, box.y() + rows.why), u"WHY DID YOU SAVE IT?"_s, face(600, 8.5, 0.5), c(Lu::Colors::secondary));
    const Face &chipFace = face(600, 10);
    double x = left;
    for (const QString &intent : intents()) {
        const bool selected = f.picked && intent == u"Buy"_s;
        // Ten points of padding on each side of the label.
        const double w = width(chipFace, intent) + 20;
        const QRectF chip(x, box.y() + rows.chips, w, 24);
        p->save();
        if (intent == u"Buy"_s) {
            // Scales the chip about its own centre. The next chip's place comes from the unscaled
            // width, so the row does not shift.
            p->translate(chip.center());
            p->scale(f.buyScale, f.buyScale);
            p->translate(-chip.center());
        }
        p->fillPath(capsule(chip), selected ? c(Lu::Colors::ink) : c(Lu::Colors::card));
        if (!selected) {
            outline(chip, std::min(chip.width(), chip.height()) / 2, 1, c(Lu::Colors::line));
        }
        textCentred(chip.center(), intent, chipFace, selected ? c(Lu::Colors::onInk) : c(Lu::Colors::ink));
        p->restore();
        x += w + 5;
    }

    // The bottom row.
    const double by = box.y() + rows.bottom + 13;
    const Face &note = face(400, 9);
    text(QPointF(left, by - height(note) / 2), u"Zib brings it back when it matters"_s, note, c(Lu::Colors::secondary));
    const Face &saveFace = face(600, 10.5);
    // Sixteen points on each side of the label; the button is set from the right edge, so a longer
    // word grows it leftwards.
    const double sw = width(saveFace, u"Save"_s) + 32;
    const QRectF save(box.right() - 14 - sw, by - 13, sw, 26);
    p->save();
    p->translate(save.center());
    p->scale(f.saveScale, f.saveScale);
    p->translate(-save.center());
    p->fillPath(rounded(save, 9), c(Lu::Colors::ink));
    textCentred(save.center(), u"Save"_s, saveFace, c(Lu::Colors::onInk));
    p->restore();
}
