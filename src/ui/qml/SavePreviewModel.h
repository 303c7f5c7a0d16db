#pragma once
// What the save preview shows: the picture address, the tone, the title and
// the source line of the save being captured (or of the fallbacks while there
// is none). The capture sheet fills it:
//
//   preview.setSave(result.save);  preview.fallbackTitle = "example.com"
//   SavePreview { model: preview; reading: sheet.reading }

#include "api/Save.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class SavePreviewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString fallbackTitle READ fallbackTitle WRITE setFallbackTitle NOTIFY changed)
    Q_PROPERTY(QUrl fallbackImage READ fallbackImage WRITE setFallbackImage NOTIFY changed)
    Q_PROPERTY(bool hasSave READ hasSave NOTIFY changed)
    Q_PROPERTY(QUrl picture READ picture NOTIFY changed)
    Q_PROPERTY(QString tone READ tone NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString source READ source NOTIFY changed)
public:
    explicit SavePreviewModel(QObject *parent = nullptr);

    const std::optional<Save> &save() const { return m_save; }
    void setSave(const std::optional<Save> &save);
    QString fallbackTitle() const { return m_fallbackTitle; }
    void setFallbackTitle(const QString &title);
    QUrl fallbackImage() const { return m_fallbackImage; }
    void setFallbackImage(const QUrl &image);
    bool hasSave() const { return m_save.has_value(); }

    // Empty when there is no picture.
    QUrl picture() const;
    QString tone() const;
    QString title() const;
    QString source() const;

Q_SIGNALS:
    void changed();

private:
    std::optional<Save> m_save;
    QString m_fallbackTitle;
    QUrl m_fallbackImage;
};
