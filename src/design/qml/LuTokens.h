/*
 * Three kinds of token object meet here. Colours change with the appearance, so LuColorSet stores
 * the current ones and has a signal; text styles and motion hold no data and build a small value
 * on each read; radii and spacing are plain members set at construction. The macro LU_COLOR_TOKENS
 * supplies both the index and the getter of each colour, so those two can't drift apart. The
 * Q_PROPERTY lines are written by hand: a new token stays unknown to QML until it has one.
 */
#pragma once
// The design tokens as QML sees them, one typed property per token, so that
// `Lu.colors.ink`, `Lu.text.body.size` and `Lu.motion.spring.duration` are
// known to the QML tools and compiled bindings. Names follow the token tables
// of design/Lu.h; tst_design_appearance checks that no token is missing.

#include "design/Lu.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>

// Both types are only named in reference parameters below, so a declaration is enough here; the
// constructors that read them are in the .cpp file.
struct TypeStyle;
struct SpringSpec;

// The colour tokens in the current appearance; `changed` when it flips.
class LuColorSet : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor paper READ paper NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink NOTIFY changed)
    Q_PROPERTY(QColor card READ card NOTIFY changed)
    Q_PROPERTY(QColor edge READ edge NOTIFY changed)
    Q_PROPERTY(QColor well READ well NOTIFY changed)
    Q_PROPERTY(QColor onInk READ onInk NOTIFY changed)
    Q_PROPERTY(QColor ember READ ember NOTIFY changed)
    Q_PROPERTY(QColor emberDark READ emberDark NOTIFY changed)
    Q_PROPERTY(QColor onEmber READ onEmber NOTIFY changed)
    Q_PROPERTY(QColor tint READ tint NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor dim READ dim NOTIFY changed)
    Q_PROPERTY(QColor line READ line NOTIFY changed)
    Q_PROPERTY(QColor lineSoft READ lineSoft NOTIFY changed)
    Q_PROPERTY(QColor lineFaint READ lineFaint NOTIFY changed)
    Q_PROPERTY(QColor track READ track NOTIFY changed)
    Q_PROPERTY(QColor dash READ dash NOTIFY changed)
    Q_PROPERTY(QColor dashSoft READ dashSoft NOTIFY changed)
    Q_PROPERTY(QColor ghost READ ghost NOTIFY changed)
    Q_PROPERTY(QColor faint READ faint NOTIFY changed)
    Q_PROPERTY(QColor mute READ mute NOTIFY changed)
    Q_PROPERTY(QColor dotOff READ dotOff NOTIFY changed)
    Q_PROPERTY(QColor dotDim READ dotDim NOTIFY changed)
    Q_PROPERTY(QColor dotFaint READ dotFaint NOTIFY changed)
    Q_PROPERTY(QColor placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(QColor knob READ knob NOTIFY changed)
    Q_PROPERTY(QColor toggleOff READ toggleOff NOTIFY changed)
    Q_PROPERTY(QColor glass READ glass NOTIFY changed)
    Q_PROPERTY(QColor glassSolid READ glassSolid NOTIFY changed)
    Q_PROPERTY(QColor badge READ badge NOTIFY changed)
    Q_PROPERTY(QColor badgeFg READ badgeFg NOTIFY changed)
    Q_PROPERTY(QColor avatarBg READ avatarBg NOTIFY changed)
    Q_PROPERTY(QColor avatarFg READ avatarFg NOTIFY changed)
    Q_PROPERTY(QColor grabber READ grabber NOTIFY changed)
    Q_PROPERTY(QColor segOn READ segOn NOTIFY changed)
    Q_PROPERTY(QColor segOnFg READ segOnFg NOTIFY changed)
    Q_PROPERTY(QColor zibInk READ zibInk NOTIFY changed)
    Q_PROPERTY(QColor zibEmber READ zibEmber NOTIFY changed)
public:
    // A row named `ink` becomes inkToken. The values count up from 0 in the order of the macro's
    // rows, so tokenCount, coming last, equals the number of colours and sizes m_values.
    enum Token : int {
#define LU_COLOR_INDEX(name, l, la, d, da) name##Token,
        LU_COLOR_TOKENS(LU_COLOR_INDEX)
#undef LU_COLOR_INDEX
            tokenCount
    };

    // Starts with the light colours, so a getter has a real colour to return before setDark() is
    // first called from outside.
    explicit LuColorSet(QObject *parent = nullptr);

// For `ink` this writes ink(), which returns m_values[inkToken]. The macro's four other arguments
// are ignored, since setDark() has already chosen between light and dark; a read is a plain array
// access.
#define LU_COLOR_GETTER(name, l, la, d, da)                                                                            \
    QColor name() const                                                                                                \
    {                                                                                                                  \
        return m_values[name##Token];                                                                                  \
    }
    LU_COLOR_TOKENS(LU_COLOR_GETTER)
#undef LU_COLOR_GETTER

    // Every token's colour for the light or dark appearance.
    void setDark(bool dark);

Q_SIGNALS:
    // One signal serves all the colour properties, so each setDark() makes QML evaluate again
    // every binding that reads a colour, even where the new value is the same. It is emitted after
    // the whole array is filled, so no binding sees a mix of light and dark.
    void changed();

private:
    // Entry i belongs to the Token of value i. Only setDark() writes here.
    std::array<QColor, tokenCount> m_values;
};

// One text style: `LuText { style: Lu.text.caption }`.
struct LuTextStyle
{
    // A gadget is passed to QML by value and has no signals. CONSTANT fits because nothing in a
    // style depends on the appearance.
    Q_GADGET
    QML_VALUE_TYPE(luTextStyle)
    Q_PROPERTY(int weight MEMBER weight CONSTANT)
    Q_PROPERTY(int fontWeight MEMBER fontWeight CONSTANT)
    Q_PROPERTY(double size MEMBER size CONSTANT)
    Q_PROPERTY(double lineHeight MEMBER lineHeight CONSTANT)
    Q_PROPERTY(double lineSpacing MEMBER lineSpacing CONSTANT)
    Q_PROPERTY(double linePitch MEMBER linePitch CONSTANT)
    Q_PROPERTY(double tracking MEMBER tracking CONSTANT)
    Q_PROPERTY(bool uppercase MEMBER uppercase CONSTANT)
public:
    // LuTextStyles::style() ends in `return {}`, which needs this constructor.
    LuTextStyle() = default;
    explicit LuTextStyle(const TypeStyle &style);

    // The number given by the design token. `fontWeight` is what LurraFonts::faceWeight() makes of
    // it, so the two may differ.
    int weight = 400;
    int fontWeight = 400;
    // The defaults here matter only to a default-constructed style; the constructor from a
    // TypeStyle sets all eight fields.
    double size = 13;
    double lineHeight = 0;
    double lineSpacing = 0;
    double linePitch = 0;
    double tracking = 0;
    bool uppercase = false;
};

// Keeps no copy of the styles: a read of `Lu.text.body` searches the table by name and returns a
// fresh LuTextStyle.
class LuTextStyles : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(LuTextStyle display READ display CONSTANT)
    Q_PROPERTY(LuTextStyle title READ title CONSTANT)
    Q_PROPERTY(LuTextStyle h2 READ h2 CONSTANT)
    Q_PROPERTY(LuTextStyle body READ body CONSTANT)
    Q_PROPERTY(LuTextStyle bodyStrong READ bodyStrong CONSTANT)
    Q_PROPERTY(LuTextStyle sub READ sub CONSTANT)
    Q_PROPERTY(LuTextStyle subStrong READ subStrong CONSTANT)
    Q_PROPERTY(LuTextStyle caption READ caption CONSTANT)
    Q_PROPERTY(LuTextStyle captionStrong READ captionStrong CONSTANT)
    Q_PROPERTY(LuTextStyle micro READ micro CONSTANT)
    Q_PROPERTY(LuTextStyle eyebrow READ eyebrow CONSTANT)
public:
    explicit LuTextStyles(QObject *parent = nullptr);

    // The string must be spelled as in the Lu::Text table. The compiler can't check it, so
    // renaming a style means changing the table, the string, and the getter with its property.
    LuTextStyle display() const { return style("display"); }
    LuTextStyle title() const { return style("title"); }
    LuTextStyle h2() const { return style("h2"); }
    LuTextStyle body() const { return style("body"); }
    LuTextStyle bodyStrong() const { return style("bodyStrong"); }
    LuTextStyle sub() const { return style("sub"); }
    LuTextStyle subStrong() const { return style("subStrong"); }
    LuTextStyle caption() const { return style("caption"); }
    LuTextStyle captionStrong() const { return style("captionStrong"); }
    LuTextStyle micro() const { return style("micro"); }
    LuTextStyle eyebrow() const { return style("eyebrow"); }

private:
    // Compares the name with each table entry in turn and converts the first match. The name must
    // be in the table.
    static LuTextStyle style(const char *name);
};

// A spring as a timed curve: `duration` in ms and the control points of its
// bezier spline (for `easing.bezierCurve`).
struct LuSpringCurve
{
    Q_GADGET
    QML_VALUE_TYPE(luSpringCurve)
    Q_PROPERTY(int duration MEMBER duration CONSTANT)
    Q_PROPERTY(QVariantList curve MEMBER curve CONSTANT)
public:
    LuSpringCurve() = default;
    explicit LuSpringCurve(const SpringSpec &spec);

    // A default-constructed curve has no duration and no points.
    int duration = 0;
    // Flat numbers, x before y. `easing.bezierCurve` reads them six at a time, two control points
    // and an end point, so a spline of two segments is 12 numbers.
    QVariantList curve;
};

// Holds no state. Each read of a spring property converts its SpringSpec to a new LuSpringCurve,
// so `duration` and `curve` of one value always belong together.
class LuMotion : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    // The control points of the ease curve, for `easing.bezierCurve`.
    Q_PROPERTY(QVariantList ease READ ease CONSTANT)
    Q_PROPERTY(LuSpringCurve spring READ spring CONSTANT)
    Q_PROPERTY(LuSpringCurve springSoft READ springSoft CONSTANT)
    Q_PROPERTY(LuSpringCurve springBouncy READ springBouncy CONSTANT)
public:
    explicit LuMotion(QObject *parent = nullptr);

    // Six numbers: the four of the token and the end point (1, 1).
    QVariantList ease() const;
    LuSpringCurve spring() const;
    LuSpringCurve springSoft() const;
    LuSpringCurve springBouncy() const;
};

// The corner radii and spacing steps, in logical px.
class LuRadii : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double sm MEMBER sm CONSTANT)
    Q_PROPERTY(double md MEMBER md CONSTANT)
    Q_PROPERTY(double lg MEMBER lg CONSTANT)
    Q_PROPERTY(double xl MEMBER xl CONSTANT)
    Q_PROPERTY(double sheet MEMBER sheet CONSTANT)
    Q_PROPERTY(double pill MEMBER pill CONSTANT)
public:
    using QObject::QObject;

    // Copied from the Lu::Radius constants at construction. The properties are CONSTANT and have
    // no signal, so writing to these members later would leave QML bindings with the old values.
    double sm = Lu::Radius::sm, md = Lu::Radius::md, lg = Lu::Radius::lg, xl = Lu::Radius::xl,
           sheet = Lu::Radius::sheet, pill = Lu::Radius::pill;
};

class LuSpacing : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double s1 MEMBER s1 CONSTANT)
    Q_PROPERTY(double s2 MEMBER s2 CONSTANT)
    Q_PROPERTY(double s3 MEMBER s3 CONSTANT)
    Q_PROPERTY(double s4 MEMBER s4 CONSTANT)
    Q_PROPERTY(double s5 MEMBER s5 CONSTANT)
    Q_PROPERTY(double s6 MEMBER s6 CONSTANT)
    Q_PROPERTY(double s7 MEMBER s7 CONSTANT)
    Q_PROPERTY(double s8 MEMBER s8 CONSTANT)
public:
    using QObject::QObject;

    // As with the radii, these must stay as initialised, since QML is never told of a change.
    double s1 = Lu::Space::s1, s2 = Lu::Space::s2, s3 = Lu::Space::s3, s4 = Lu::Space::s4, s5 = Lu::Space::s5,
           s6 = Lu::Space::s6, s7 = Lu::Space::s7, s8 = Lu::Space::s8;
};
