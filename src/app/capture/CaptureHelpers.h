#pragma once

// The two helpers every capture surface shares: the web link in a piece of
// text, and picture bytes turned into the body of a picture capture (upright,
// at most 2048 pixels a side, JPEG at quality 80, nothing of the source's
// metadata kept). Plain functions without state; safe on any thread.

#include "api/LinkCapture.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace capture {

// The longest side of a captured picture, in pixels.
inline constexpr int maxPictureSide = 2048;
// JPEG quality of a captured picture (0–100).
inline constexpr int jpegQuality = 80;
// Pictures (and any file read whole for a capture) larger than this are not
// used: they are refused before they are read. Decoding a picture may take at
// most as much memory.
inline constexpr qint64 maxPictureBytes = 100 * 1000 * 1000;

// The first http or https link in `text`: the whole text when, trimmed, it
// is itself such a link; else the first one found in it (links of other
// schemes are passed over; "www." names count as http). Schemes are compared
// as written. Text holding spaces, control or invisible formatting characters
// inside a link never parses as one. None when there is no such link.
std::optional<QUrl> firstWebLink(const QString &text);

// The host of a web link as the sheet names it: encoded (international names
// in their ASCII form), a leading "www." kept, its letters as `written` (the
// text the link was found in) has them; empty when there is none.
QString displayHost(const QUrl &url, const QString &written = {});

struct DownscaledJPEG
{
    QByteArray bytes;
    int width = 0;
    int height = 0;
};

// The picture in `bytes` (any format the image readers know), turned upright
// by its orientation tag, scaled down to fit maxPictureSide with its aspect
// kept, encoded as JPEG at jpegQuality with no metadata. None when the bytes
// are no readable picture, are larger than maxPictureBytes, or would take
// more than that to decode.
std::optional<DownscaledJPEG> downscaledJPEG(const QByteArray &bytes);

// The body of a picture capture made from `bytes`, with a fresh client
// identifier; none when downscaledJPEG() gives none.
std::optional<ImageCapture> imageCapture(const QByteArray &bytes, std::optional<ImageCapture::Page> page = {});

// A new client identifier: a random UUID, 36 lower-case characters.
QString newClientId();

// What a capture surface tells the person when what it was given holds no
// link or picture, and when a picture it was given cannot be opened.
QString nothingToSaveText(); // "Lurra saves links and pictures, and there’s no link in this."
QString unreadablePictureText(); // "Zib couldn’t open that picture."

} // namespace capture
