#pragma once

// The sheets' shared rules for QML (singleton `SheetLooks` of Lurra.Sheets):
// the tone picker's swatches and their spoken names, the pick grid's columns
// and the placeholder grid's cells.

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class SheetLooks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList swatches READ swatches CONSTANT)
    // {tone, titleLines, titleLastWidth} for each of the eight cells.
    Q_PROPERTY(QVariantList skeleton READ skeleton CONSTANT)
    Q_PROPERTY(double pickSpacing READ pickSpacing CONSTANT)
    Q_PROPERTY(double pickPictureHeight READ pickPictureHeight CONSTANT)

public:
    explicit SheetLooks(QObject *parent = nullptr);

    QStringList swatches() const;
    QVariantList skeleton() const;
    double pickSpacing() const;
    double pickPictureHeight() const;

    Q_INVOKABLE QString swatchName(const QString &tone) const;
    // The number of columns and each one's width, for a grid `width` wide.
    Q_INVOKABLE int pickColumns(double width) const;
    Q_INVOKABLE double pickCellWidth(double width) const;
    // SheetRules::fitHeading in a text style of the design ("display").
    Q_INVOKABLE QString fitHeading(const QString &name, const QString &after, const QString &style, double width,
                                   int lines) const;
};
