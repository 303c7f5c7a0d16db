#pragma once
// The one-line fields' rule for QML (ui/SingleLine.h): `SingleLine.clean(text)`
// is the text with each line break and tab turned into a space.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class SingleLineSingleton : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SingleLine)
    QML_SINGLETON
public:
    explicit SingleLineSingleton(QObject *parent = nullptr);

    Q_INVOKABLE QString clean(const QString &text) const;
};
