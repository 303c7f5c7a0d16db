#pragma once
// Which renderer Qt Quick draws the windows with. Where the machine has no
// GPU to offer (no DRM render node, or Mesa told to render in software), the
// OpenGL path ends in Mesa's llvmpipe: it maps a whole compiler into the
// process (some 90 MB resident) to rasterise on the CPU what Qt Quick's own
// software renderer draws directly with QPainter. Our screens are painted
// items and plain rectangles, which that renderer draws in full. A renderer
// the person chose (QT_QUICK_BACKEND, QSG_RHI_BACKEND) always wins.

#include <QProcessEnvironment>
#include <QString>

namespace sceneGraph {

// Whether windows should use the software renderer, given the environment
// and the DRM device folder (normally /dev/dri).
bool prefersSoftware(const QProcessEnvironment &environment, const QString &driDirectory);

} // namespace sceneGraph
