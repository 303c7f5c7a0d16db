#pragma once

// A local picture shown whole inside the window (the preview of a save's
// picture). The file is read and decoded in this process, off the main
// thread, within Qt's image allocation limit and at no more than maxPixel on
// its longer side; it is never handed to another program. Only local files
// are shown.

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class PicturePreview : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // The decoded picture's size; empty until it is ready.
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY statusChanged)

public:
    enum Status { Empty, Loading, Ready, Failed };
    Q_ENUM(Status)

    // The largest file read; a larger one is not shown.
    static constexpr qint64 fileLimit = 64LL * 1024 * 1024;
    static constexpr int maxPixel = 4096;

    explicit PicturePreview(QQuickItem *parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    Status status() const { return m_status; }
    QSize pictureSize() const { return m_image.size(); }

    void paint(QPainter *painter) override;

    // The picture of a local file, or nothing (not local, unreadable, too big, no picture).
    static std::optional<QImage> decode(const QUrl &source);

Q_SIGNALS:
    void sourceChanged();
    void statusChanged();

private:
    void setStatus(Status status);

    QUrl m_source;
    Status m_status = Empty;
    QImage m_image;
    quint64 m_generation = 0;
};
