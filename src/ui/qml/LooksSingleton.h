#pragma once
// The shared controls' looks for QML: `Looks.chip("seg", true).background` is
// a colour token's name (for Lu.colors), `Looks.avatarTone(id)` a tone name.
// The rules themselves are ui/Looks.h.

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class LooksSingleton : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Looks)
    QML_SINGLETON
public:
    explicit LooksSingleton(QObject *parent = nullptr);

    Q_INVOKABLE QVariantMap luChip(const QString &look, bool selected) const;
    Q_INVOKABLE QVariantMap chip(const QString &style, bool selected) const;
    Q_INVOKABLE double chipHeight(const QString &size, const QString &style) const;
    Q_INVOKABLE double chipPadding(const QString &size, bool hasIcon, bool flex) const;
    Q_INVOKABLE QString chipTextStyle(const QString &size, const QString &style) const;
    Q_INVOKABLE QVariantMap button(const QString &kind) const;
    Q_INVOKABLE QVariantMap pill(bool outline) const;
    Q_INVOKABLE QVariantMap circleButton(bool dark) const;

    Q_INVOKABLE QString initials(const QString &name) const;
    Q_INVOKABLE int avatarFontSize(double size) const;
    Q_INVOKABLE double avatarRingWidth(double size) const;
    Q_INVOKABLE int stackFontSize(double size) const;
    Q_INVOKABLE double stackSpacing(double size) const;
    Q_INVOKABLE QString avatarTone(const QString &id) const;

    Q_INVOKABLE double clampedPct(double pct) const;
    Q_INVOKABLE double ringFraction(qint64 acted, qint64 total) const;
    Q_INVOKABLE QString ringCount(qint64 acted, qint64 total) const;
    Q_INVOKABLE QString ringLabel(qint64 acted, qint64 total) const;

    // By text style name ("caption").
    Q_INVOKABLE int skeletonLines(int lines) const;
    Q_INVOKABLE double skeletonBarHeight(const QString &style) const;

    // The switch's spring as { duration, curve } for a NumberAnimation.
    Q_INVOKABLE QVariantMap toggleSpring() const;

    // A popover's place (LayoutMath::popover) as { x, y, edge, arrowAt } for
    // a PopoverBox: x and y the box's, arrow included; edge "bottom", "top",
    // "left", "right" or "".
    Q_INVOKABLE QVariantMap popover(const QRectF &anchor, const QSizeF &size, const QRectF &bounds, double arrow,
                                    double radius) const;
};
