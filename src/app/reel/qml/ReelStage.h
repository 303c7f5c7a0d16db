#pragma once
// The reel's stage: the mock window at one reel time, drawn at `stageScale`
// with ReelPainter::margin points around it for its shadow and bob (place it
// that far up and left of the window's slot). Hidden from accessibility.
//
// Each frame is drawn into one kept image over the frame before it (only what
// changes is written, nothing is cleared whole), which then becomes the
// texture shown.

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ReelPainter;

class ReelStage : public QQuickItem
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

    // The pixel format of the frames: the one a texture takes without conversion.
    static constexpr QImage::Format frameFormat = QImage::Format_ARGB32_Premultiplied;

Q_SIGNALS:
    void timeChanged();
    void stageScaleChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    void resize();

    // Drawn on the scene graph's thread while this item's thread waits.
    std::unique_ptr<ReelPainter> m_painter;
    QImage m_frame;
    double m_time = 0;
    double m_scale = 1;
};
