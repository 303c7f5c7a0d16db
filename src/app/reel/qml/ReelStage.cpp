#include "app/reel/qml/ReelStage.h"

#include "app/reel/ReelPainter.h"
#include "app/reel/ReelTime.h"
#include "design/Appearance.h"

ReelStage::ReelStage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_painter(std::make_unique<ReelPainter>())
{
    setAntialiasing(true);
    resize();
    connect(Appearance::instance(), &Appearance::darkChanged, this, [this] { update(); });
}

ReelStage::~ReelStage() = default;

void ReelStage::setTime(double t)
{
    if (t == m_time)
        return;
    m_time = t;
    update();
    Q_EMIT timeChanged();
}

void ReelStage::setStageScale(double s)
{
    if (s == m_scale)
        return;
    m_scale = s;
    resize();
    update();
    Q_EMIT stageScaleChanged();
}

double ReelStage::margin() const
{
    return ReelPainter::margin;
}

void ReelStage::resize()
{
    setImplicitWidth((Reel::windowWidth + 2 * ReelPainter::margin) * m_scale);
    setImplicitHeight((Reel::windowHeight + 2 * ReelPainter::margin) * m_scale);
}

void ReelStage::paint(QPainter *painter)
{
    painter->save();
    painter->scale(m_scale, m_scale);
    painter->translate(ReelPainter::margin, ReelPainter::margin);
    m_painter->paintStage(*painter, m_time, Appearance::instance()->isDark());
    painter->restore();
}
