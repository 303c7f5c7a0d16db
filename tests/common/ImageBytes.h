#pragma once
// Pictures as the bytes of a file, as a test hands the code a file, a drop,
// standard input or a download.
//
//   const QByteArray png = imagebytes::png(QSize(40, 30), Qt::darkRed);
//   const QByteArray jpeg = imagebytes::encode(image, "jpeg", 90);

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QSize>

namespace imagebytes {

// `image` written in `format` ("png", "jpeg", …) at `quality` (-1: the format's own).
inline QByteArray encode(const QImage &image, const char *format = "png", int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// A PNG of `size` in one colour.
inline QByteArray png(QSize size, const QColor &fill)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    return encode(image);
}

} // namespace imagebytes
