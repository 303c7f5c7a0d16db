#pragma once
// A project's colour mark as a QML item: three striped tiles from up to three
// tone names, clipped to a rounded square (the geometry and painting of
// design/Mosaic.h, which the reel's painter shares).
//
//   Mosaic { tones: project.mosaicTones; size: 84 }
//
// A name that is no tone draws sage; no tones at all draw sage tiles. With
// `ghost` the tiles are the plain placeholder colour, and with `shimmer` as
// well the shared shimmer band passes over them as over every loading
// placeholder (none with reduce motion). The item is decorative (not exposed
// to accessibility).

#include "ui/qml/ShimmerClock.h"

#include <QQuickPaintedItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class MosaicItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Mosaic)
    Q_PROPERTY(QStringList tones READ tones WRITE setTones NOTIFY tonesChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(bool ghost READ ghost WRITE setGhost NOTIFY ghostChanged)
    Q_PROPERTY(bool shimmer READ shimmer WRITE setShimmer NOTIFY shimmerChanged)
public:
    explicit MosaicItem(QQuickItem *parent = nullptr);

    QStringList tones() const { return m_tones; }
    void setTones(const QStringList &tones);
    double size() const { return m_size; }
    void setSize(double size);
    bool ghost() const { return m_ghost; }
    void setGhost(bool ghost);
    bool shimmer() const { return m_shimmer; }
    void setShimmer(bool shimmer);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void tonesChanged();
    void sizeChanged();
    void ghostChanged();
    void shimmerChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    QStringList m_tones;
    double m_size = 84;
    bool m_ghost = false;
    bool m_shimmer = false;
    // Held while a shimmering ghost is on screen.
    ShimmerHold m_hold{this};
};
