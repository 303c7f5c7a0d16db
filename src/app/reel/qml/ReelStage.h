#pragma once
// The reel's stage: the mock window at one reel time, drawn at `stageScale`
// with ReelPainter::margin points around it for its shadow and bob (place it
// that far up and left of the window's slot). Hidden from accessibility.

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ReelPainter;

class ReelStage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)
    Q_PROPERTY(double stageScale READ stageScale WRITE setStageScale NOTIFY stageScaleChanged)
    Q_PROPERTY(double margin READ margin CONSTANT)
public:
    explicit ReelStage(QQuickItem *parent = nullptr);
    ~ReelStage() override;

    double time() const { return m_time; }
    void setTime(double t);
    double stageScale() const { return m_scale; }
    void setStageScale(double s);
    double margin() const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void timeChanged();
    void stageScaleChanged();

private:
    void resize();

    std::unique_ptr<ReelPainter> m_painter;
    double m_time = 0;
    double m_scale = 1;
};
