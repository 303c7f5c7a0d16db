/*
 * Paints the stripes of a named tone over the item's whole area, again whenever the tone or the
 * appearance changes.
 */
#include "design/qml/ToneStripesItem.h"

#include "design/Appearance.h"
#include "design/LuPainter.h"

ToneStripesItem::ToneStripesItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // paint() reads the appearance itself, so asking for a repaint is enough.
    connect(Appearance::instance(), &Appearance::darkChanged, this, [this] { update(); });
}

void ToneStripesItem::setTone(const QString &tone)
{
    if (tone == m_tone)
        return;
    m_tone = tone;
    update();
    Q_EMIT toneChanged();
}

void ToneStripesItem::paint(QPainter *painter)
{
    // An unknown name gives an empty result.
    if (const auto tone = Lu::toneFromName(m_tone)) {
        painter->setRenderHint(QPainter::Antialiasing);
        LuPainter::drawToneStripes(*painter, width(), height(), *tone, Appearance::instance()->isDark());
    }
}

#include "moc_ToneStripesItem.cpp"
