#pragma once

// What the application hands to quick capture from outside the windows (an
// opened web link or .webloc file, an opened picture file, the selection):
// a link, or a picture's bytes.

#include <QByteArray>
#include <QUrl>

struct CaptureDrop
{
    enum class Kind { link, image };

    Kind kind = Kind::link;
    QUrl url; // link
    QByteArray bytes; // image

    static CaptureDrop link(const QUrl &url) { return {Kind::link, url, {}}; }
    static CaptureDrop image(const QByteArray &bytes) { return {Kind::image, {}, bytes}; }

    friend bool operator==(const CaptureDrop &, const CaptureDrop &) = default;
};
