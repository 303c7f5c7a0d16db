/*
 * Maps the user record, its stats and the appearance to the texts and flags that ProfileModel
 * exposes, keeping no state and letting unknown appearance or nudges values fall through to a
 * default text.
 */
#include "app/profile/ProfileRules.h"

#include "ui/DigestSlot.h"
#include "ui/Phrases.h"

using namespace Qt::StringLiterals;

namespace profile {

QString nameLine(const User &user)
{
    const QString first = Phrases::firstName(user.name);
    return first.trimmed().isEmpty() ? u"You"_s : first;
}

QString detailLine(const User &user)
{
    if (!user.joined)
        return user.email;
    return user.email + u" · joined "_s + *user.joined;
}

QString nameRowValue(const User &user)
{
    return user.name.isEmpty() ? u"—"_s : user.name;
}

bool providerHasMark(const QString &provider)
{
    return provider == u"Apple"_s;
}

bool freezesShown(const MeStats &stats)
{
    return stats.streak && stats.streak->freezes && stats.weeks() > 0;
}

QString freezesText(const MeStats &stats)
{
    // Passing this guard proves that both optionals dereferenced below hold a value.
    if (!freezesShown(stats))
        return {};
    const Streak::Freezes &f = *stats.streak->freezes;
    return Phrases::freezeLine(int(f.perMonth), int(f.left));
}

QString darkModeLabel(const QString &appearance, bool isDark)
{
    if (appearance == u"system"_s)
        return isDark ? u"On, same as your computer"_s : u"Same as your computer"_s;
    if (appearance == u"dark"_s)
        return u"On"_s;
    // An unknown appearance also ends here, and reads "Off" even when isDark is true.
    return u"Off"_s;
}

QString appearanceChoice(bool on, bool systemIsDark)
{
    // With a dark desktop, on gives "system" and off gives "light"; with a light one, on gives
    // "dark" and off gives "system".
    if (on == systemIsDark)
        return u"system"_s;
    return on ? u"dark"_s : u"light"_s;
}

QString nudgesLabel(const User &user)
{
    if (user.prefs && user.prefs->nudges == u"off"_s)
        return u"Off"_s;
    return u"Gentle · up to 3 a week"_s;
}

QString digestLabel(const User &user)
{
    return DigestSlot::from(user.prefs).label();
}

} // namespace profile
