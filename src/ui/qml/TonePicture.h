#pragma once
// The picture of a save over its tone stripes, clipped to a rounded
// rectangle: the stripes of `tone` (sand for a name that is no tone), and once
// the loader has it the picture of `url`, filling the item (aligned to the top
// with `topAligned`; a `tall` one shown whole, centred over a blurred copy of
// itself that fills the item), fading in over 0.2 seconds
// (at once without `fadeIn`, and with reduce motion). ToneImage puts the label and the
// overlay over it.
//
// A load starts when the item comes on screen and whenever `url` changes; a
// change of `maxPixel` or `blur` alone starts none (one of `tall` does, for
// the blurred copy). Leaving the screen drops
// the load in flight (its picture is never shown) and the next appearance
// loads again; a picture that arrives for an older `url` is never shown.

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class ImageLoader;

class TonePicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString tone READ tone WRITE setTone NOTIFY toneChanged)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(int maxPixel READ maxPixel WRITE setMaxPixel NOTIFY maxPixelChanged)
    Q_PROPERTY(bool blur READ blur WRITE setBlur NOTIFY blurChanged)
    Q_PROPERTY(bool topAligned READ topAligned WRITE setTopAligned NOTIFY topAlignedChanged)
    Q_PROPERTY(bool tall READ tall WRITE setTall NOTIFY tallChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool fadeIn READ fadeIn WRITE setFadeIn NOTIFY fadeInChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(double reveal READ reveal NOTIFY revealChanged)
public:
    explicit TonePicture(QQuickItem *parent = nullptr);

    QString tone() const { return m_tone; }
    void setTone(const QString &tone);
    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    int maxPixel() const { return m_maxPixel; }
    void setMaxPixel(int px);
    bool blur() const { return m_blur; }
    void setBlur(bool blur);
    bool topAligned() const { return m_top; }
    void setTopAligned(bool top);
    bool tall() const { return m_tall; }
    void setTall(bool tall);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    // Whether an arriving picture fades in (else it shows at once).
    bool fadeIn() const { return m_fadeIn; }
    void setFadeIn(bool fadeIn);
    // Whether a picture is shown.
    bool loaded() const { return !m_image.isNull(); }
    // How far the picture has faded in, 0 to 1.
    double reveal() const { return m_reveal; }

    // The loader pictures come from (tests); the process's by default.
    static void setLoader(ImageLoader *loader);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void toneChanged();
    void urlChanged();
    void maxPixelChanged();
    void blurChanged();
    void topAlignedChanged();
    void tallChanged();
    void radiusChanged();
    void fadeInChanged();
    void loadedChanged();
    void revealChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void startLoad();
    void cancelLoad();
    void show(const QImage &image, const QImage &blurred);

    QString m_tone;
    QUrl m_url;
    int m_maxPixel = 400;
    bool m_blur = false;
    bool m_top = false;
    bool m_tall = false;
    double m_radius = 0;
    bool m_fadeIn = true;

    QImage m_image;
    QImage m_blurred; // behind a tall picture
    std::optional<QUrl> m_loadedUrl; // the URL of the last load started
    int m_run = 0; // a load's result counts only while this is its number
    bool m_running = false; // a load is in flight
    bool m_onScreen = false;
    double m_reveal = 0;
    QVariantAnimation m_fade;
};
