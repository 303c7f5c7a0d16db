#pragma once
// Draws the reel with QPainter: the dotted backdrop, and the stage (the mock
// window with its sidebar, the present chapters' scenes and layers) at one
// reel time. Everything drawn is computed from that time; the painter only
// keeps caches of what never changes between frames (fonts, laid-out texts,
// blurred shadows), so a frame costs little more than its fills.

#include "design/Lu.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStaticText>

#include <functional>
#include <map>
#include <memory>

class ReelPainter
{
public:
    ReelPainter();
    ~ReelPainter();
    ReelPainter(const ReelPainter &) = delete;
    ReelPainter &operator=(const ReelPainter &) = delete;

    // Space around the window that its shadow and bob reach, in points.
    static constexpr double margin = 60;

    // The backdrop: dots 2 pt across every 22 pt from (11, 11), on paper.
    static void paintBackdrop(QPainter &painter, double width, double height, bool dark);

    // The stage at reel time t: the mock window in its 690 × 460 space with its
    // top-left at the painter's origin, bobbing, with its shadow around it.
    void paintStage(QPainter &painter, double t, bool dark);

    // The stage at reel time t into `image` (premultiplied, either byte order),
    // `scale` device pixels to the point, the window's slot `margin` points in
    // from its top-left. Into the image of its last frame the painter writes
    // only what it draws and clears only what that frame drew and this one
    // does not, instead of clearing the whole image first.
    void paintStageInto(QImage &image, double scale, double t, bool dark);

    // The mock window alone at reel time t (no bob).
    void paintWindow(QPainter &painter, double t, bool dark);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
