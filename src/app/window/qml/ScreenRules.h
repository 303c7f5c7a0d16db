#pragma once

// The screen building blocks' rules in QML: the column of a scrolling screen
// and the wording of a failed load.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// `ScreenColumn { available: width; maxWidth: 640 }` gives the usable column
// width; a maxWidth of 0 or less means no limit.
class ScreenColumn : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double available READ available WRITE setAvailable NOTIFY changed)
    Q_PROPERTY(double maxWidth READ maxWidth WRITE setMaxWidth NOTIFY changed)
    Q_PROPERTY(double width READ width NOTIFY changed)
    Q_PROPERTY(double margin READ margin NOTIFY changed)
    Q_PROPERTY(double topInset READ topInset CONSTANT)
    Q_PROPERTY(double bottomInset READ bottomInset CONSTANT)

public:
    using QObject::QObject;

    double available() const { return m_available; }
    void setAvailable(double available);
    double maxWidth() const { return m_maxWidth; }
    void setMaxWidth(double maxWidth);
    double width() const;
    double margin() const;
    double topInset() const;
    double bottomInset() const;

Q_SIGNALS:
    void changed();

private:
    double m_available = 0;
    double m_maxWidth = 0;
};

// `ErrorWording { hasError: …; code: …; status: … }`: the title, the line
// and whether the failure is an offline one.
class ErrorWording : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasError READ hasError WRITE setHasError NOTIFY changed)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(int status READ status WRITE setStatus NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    Q_PROPERTY(QString retryButton READ retryButton CONSTANT)
    Q_PROPERTY(QString retryingButton READ retryingButton CONSTANT)

public:
    using QObject::QObject;

    bool hasError() const { return m_hasError; }
    void setHasError(bool hasError);
    QString code() const { return m_code; }
    void setCode(const QString &code);
    int status() const { return m_status; }
    void setStatus(int status);
    QString title() const;
    QString line() const;
    bool offline() const;
    QString retryButton() const { return QStringLiteral("Try again"); }
    QString retryingButton() const { return QStringLiteral("Trying…"); }

Q_SIGNALS:
    void changed();

private:
    bool m_hasError = false;
    QString m_code;
    int m_status = 0;
};
