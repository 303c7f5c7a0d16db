#pragma once
// HEIF and HEIC pictures (what phones take) for every QImageReader of the
// program, decoded with libheif (opened on the first HEIF picture, not at the
// start). Built as a static image-format plugin; every executable that links
// lurra_platform imports it.
//
// The picture is decoded at its full size and then scaled when a scaled size
// is asked for (libheif cannot decode smaller), so a picture whose full bitmap
// would pass QImageReader's allocation limit is refused before it is decoded.
// libheif turns the picture upright itself (rotation and mirror properties).

#include <QImageIOHandler>
#include <QImageIOPlugin>

class HeifImageHandler : public QImageIOHandler
{
public:
    bool canRead() const override;
    bool read(QImage *image) override;
    bool supportsOption(ImageOption option) const override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant &value) override;

    // Whether the bytes start like a picture libheif can read.
    static bool canRead(QIODevice *device);

private:
    bool load();

    QByteArray m_data;
    QSize m_size;
    bool m_hasAlpha = false;
    bool m_loaded = false;
    bool m_failed = false;
    QSize m_scaledSize;
};

class HeifImagePlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "heif.json")
public:
    Capabilities capabilities(QIODevice *device, const QByteArray &format) const override;
    QImageIOHandler *create(QIODevice *device, const QByteArray &format = QByteArray()) const override;
};
