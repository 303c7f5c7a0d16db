#include "app/tray/StatusIcon.h"

#include "design/Lu.h"
#include "design/Zib.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace statusicon {

double mouthWidth(const QRectF &rect)
{
    const QRectF r = rect.adjusted(1, 1, -1, -1);
    return std::max(7 * r.width() / 100, 1.4);
}

bool drawIcon(QPainter *painter, const QRectF &rect, const QColor &color)
{
    if (!painter || !painter->isActive())
        return false;
    const QRectF r = rect.adjusted(1, 1, -1, -1);
    const double s = r.width() / 100;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath body = Zib::blob(r);
    body.setFillRule(Qt::WindingFill);
    painter->fillPath(body, color);

    // Everything from here on erases.
    painter->setCompositionMode(QPainter::CompositionMode_Clear);
    const double eyeWidth = 10.4 * s;
    const double eyeHeight = 13.5 * s;
    const double eyeY = r.top() + 39.5 * s;
    for (const double eyeX : {r.left() + 29 * s, r.left() + 60.6 * s}) {
        QPainterPath eye;
        eye.addRoundedRect(QRectF(eyeX, eyeY, eyeWidth, eyeHeight), eyeWidth / 2, eyeWidth / 2);
        painter->fillPath(eye, Qt::black);
    }
    QPainterPath mouth(QPointF(r.left() + 38 * s, r.top() + 61 * s));
    mouth.quadTo(QPointF(r.left() + 50 * s, r.top() + 74.2 * s), QPointF(r.left() + 62 * s, r.top() + 61 * s));
    QPen pen(Qt::black, mouthWidth(rect));
    pen.setCapStyle(Qt::RoundCap);
    painter->strokePath(mouth, pen);
    painter->restore();
    return true;
}

QImage image(int pixels, const QColor &color)
{
    QImage out(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.scale(pixels / designSize, pixels / designSize);
    drawIcon(&painter, QRectF(0, 0, designSize, designSize), color);
    return out;
}

QColor colorFor(bool darkPanel)
{
    return Lu::Colors::ink.color(darkPanel);
}

QIcon icon(bool darkPanel)
{
    QIcon out;
    const QColor color = colorFor(darkPanel);
    for (const int pixels : {16, 18, 22, 24, 32, 36, 48, 64})
        out.addPixmap(QPixmap::fromImage(image(pixels, color)));
    return out;
}

} // namespace statusicon
