#pragma once

// The picture at the top of the save details, over its tone stripes (sand
// for a name that is no tone), clipped to a rounded rectangle of `radius`.
// A picture fills the frame (aligned to its top edge with `topAligned`); a
// `tall` one is shown whole, centred over a blurred copy of itself that
// fills the frame. The picture comes through the shared image loader at no
// more than 1200 pixels and fades in over 0.2 seconds (at once with reduce
// motion); one that cannot be had leaves the stripes.

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ImageLoader;

class HeroPicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString tone READ tone WRITE setTone NOTIFY changed)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY changed)
    Q_PROPERTY(bool tall READ tall WRITE setTall NOTIFY changed)
    Q_PROPERTY(bool topAligned READ topAligned WRITE setTopAligned NOTIFY changed)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)

public:
    static constexpr int maxPixel = 1200;

    explicit HeroPicture(QQuickItem *parent = nullptr);

    QString tone() const { return m_tone; }
    void setTone(const QString &tone);
    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    bool tall() const { return m_tall; }
    void setTall(bool tall);
    bool topAligned() const { return m_top; }
    void setTopAligned(bool top);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    bool loaded() const { return !m_image.isNull(); }

    // The loader pictures come from (tests); the process's by default.
    static void setLoader(ImageLoader *loader);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();
    void loadedChanged();

protected:
    void componentComplete() override;

private:
    void startLoad();

    QString m_tone;
    QUrl m_url;
    bool m_tall = false;
    bool m_top = false;
    double m_radius = 20;
    QImage m_image;
    QImage m_blurred;
    int m_run = 0;
    double m_reveal = 0;
    QVariantAnimation m_fade;
};
