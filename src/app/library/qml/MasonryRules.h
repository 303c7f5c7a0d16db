#pragma once

// The grid's arithmetic in QML: `MasonryRules.skeleton(width)` gives the
// loading grid's columns of { height, tone, lines }, `skeletonBars(width,
// lines)` a placeholder tile's text bars, `metrics(width)` the columns.

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class MasonryRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double gap READ gap CONSTANT)

public:
    using QObject::QObject;

    double gap() const;
    Q_INVOKABLE QVariantMap metrics(double width) const;
    Q_INVOKABLE double columnWidth(double width) const;
    Q_INVOKABLE QVariantList skeleton(double width) const;
    Q_INVOKABLE QVariantMap skeletonBars(double width, int lines) const;
};
