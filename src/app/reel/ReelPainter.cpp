/*
 * Turns one reel time into pixels. paintStageInto opens a painter on the image and calls
 * paintStage, which adds the bob and snaps the origin, then paintWindow, which lends the painter
 * to the Impl and has it draw. The Impl holds that painter only during the call, so calls on one
 * object must not overlap. The last image's address, size and format decide whether the next frame
 * may build on its pixels. The backdrop uses none of this state.
 */
#include "app/reel/ReelPainterImpl.h"

using namespace Reel;

ReelPainter::ReelPainter()
    : d(std::make_unique<Impl>())
{ }

// Defaulted here, where Impl is a complete type, as the unique_ptr needs to delete it.
ReelPainter::~ReelPainter() = default;

void ReelPainter::paintBackdrop(QPainter &painter, double width, double height, bool dark)
{
    painter.fillRect(QRectF(0, 0, width, height), Lu::Colors::paper.color(dark));
    if (height <= 11)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Lu::Colors::dotDim.color(dark));
    for (double y = 11; y < height; y += 22) {
        for (double x = 11; x < width; x += 22)
            painter.drawEllipse(QPointF(x, y), 1, 1);
    }
    painter.restore();
}

void ReelPainter::paintStage(QPainter &painter, double t, bool dark)
{
    painter.save();
    painter.translate(0, stageBob(t));
    // The window lands on whole device pixels: its picture is then the same
    // at every step of the bob, and its edges stay sharp.
    const QTransform m = painter.worldTransform();
    // Under a rotation or shear there is no pixel grid to land on, so the origin stays as it is.
    // Otherwise an origin at 120.4 is shifted by -0.4.
    if (m.type() <= QTransform::TxScale) {
        const QPointF origin = m.map(QPointF(0, 0));
        painter.setWorldTransform(
            m * QTransform::fromTranslate(std::round(origin.x()) - origin.x(), std::round(origin.y()) - origin.y()));
    }
    paintWindow(painter, t, dark);
    painter.restore();
}

void ReelPainter::paintStageInto(QImage &image, double scale, double t, bool dark)
{
    // Of an image this painter did not draw the last frame into, nothing is known.
    if (image.constBits() != d->keptBits || image.size() != d->keptSize || image.format() != d->keptFormat) {
        image.fill(Qt::transparent);
        d->keptDrawn = {};
    }
    {
        QPainter painter(&image);
        painter.scale(scale, scale);
        painter.translate(margin, margin);
        d->kept = &image;
        paintStage(painter, t, dark);
        d->kept = nullptr;
    }
    // Read after painting, since drawing into a shared image can detach it and move its pixels.
    d->keptBits = image.constBits();
    d->keptSize = image.size();
    d->keptFormat = image.format();
}

void ReelPainter::paintWindow(QPainter &painter, double t, bool dark)
{
    d->p = &painter;
    d->dark = dark;
    d->baseScale = std::sqrt(std::abs(painter.worldTransform().determinant()));
    d->useFormatOf(painter.device());
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    d->window(t);
    painter.restore();
    d->p = nullptr;
}
