#pragma once
// One illustration scene at any width: `IllustrationView { scene: "offline";
// width: 240 }` is 240 wide and 180 high (the scene's proportions), and its
// motions start by themselves once it is on screen. The scene's parts (the
// layers that stay, each moving layer, the mascot) are pictures drawn once
// and shown as the scene graph's own: a frame only moves, turns and fades
// those that move, so a scene that moves for ever costs the window only the
// places its moving parts leave and reach. Hidden from accessibility.

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

class FrameClock;
struct Illustration;

class IllustrationView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString scene READ scene WRITE setScene NOTIFY sceneChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)
public:
    explicit IllustrationView(QQuickItem *parent = nullptr);
    ~IllustrationView() override;

    QString scene() const { return m_scene; }
    void setScene(const QString &scene);
    bool running() const;
    void setRunning(bool running);
    double time() const;
    void setTime(double t);

Q_SIGNALS:
    void sceneChanged();
    void runningChanged();
    void timeChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    void sizeFromWidth();
    double nextChange(double t) const;

    QString m_scene;
    const Illustration *m_illustration = nullptr;
    FrameClock *m_clock;
    bool m_motionStarted = true;
};
