#pragma once
// The design tokens in QML: `Lu.colors.ink`, `Lu.tones.sage.a`, `Lu.radius.md`,
// `Lu.space.s4`, `Lu.text.body`, `Lu.shadow.card`, `Lu.motion.spring`. Colours
// and shadows follow the process's appearance at once.

#include "design/qml/LuTokens.h"

#include <QObject>
#include <QQmlPropertyMap>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class Appearance;

class LuTheme : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Lu)
    QML_SINGLETON
    Q_PROPERTY(LuColorSet *colors READ colors CONSTANT)
    Q_PROPERTY(QObject *tones READ tones CONSTANT)
    Q_PROPERTY(QObject *shadow READ shadow CONSTANT)
    Q_PROPERTY(LuRadii *radius READ radius CONSTANT)
    Q_PROPERTY(LuSpacing *space READ space CONSTANT)
    Q_PROPERTY(LuTextStyles *text READ text CONSTANT)
    Q_PROPERTY(LuMotion *motion READ motion CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QStringList toneNames READ toneNames CONSTANT)
    Q_PROPERTY(QStringList illustrations READ illustrations CONSTANT)
    Q_PROPERTY(QString appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
public:
    explicit LuTheme(QObject *parent = nullptr);
    // For tests: a theme over its own Appearance.
    explicit LuTheme(Appearance *appearance, QObject *parent = nullptr);

    LuColorSet *colors() { return &m_colors; }
    QObject *tones() { return &m_tones; }
    QObject *shadow() { return &m_shadow; }
    LuRadii *radius() { return &m_radius; }
    LuSpacing *space() { return &m_space; }
    LuTextStyles *text() { return &m_text; }
    LuMotion *motion() { return &m_motion; }
    QString fontFamily() const;
    QStringList toneNames() const;
    // The scene names IllustrationView takes, in order.
    QStringList illustrations() const;

    QString appearance() const;
    void setAppearance(const QString &appearance);
    bool dark() const;
    bool reduceMotion() const;

    // The Qt font weight (Font.Normal … Font.Bold) of a numeric style weight.
    Q_INVOKABLE int fontWeight(int weight) const;

Q_SIGNALS:
    void appearanceChanged();
    void darkChanged();
    void reduceMotionChanged();

private:
    void fill();

    Appearance *m_appearance;
    LuColorSet m_colors;
    LuTextStyles m_text;
    LuMotion m_motion;
    LuRadii m_radius;
    LuSpacing m_space;
    QQmlPropertyMap m_tones;
    QQmlPropertyMap m_shadow;
};
