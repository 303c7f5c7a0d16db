#include "app/preferences/Shortcut.h"

#include "platform/ShortcutKeys.h"
#include "services/Defaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

// A JSON number that is a whole number in 0 … max.
std::optional<quint64> whole(const QJsonValue &value, double max)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d) || d < 0 || d > max || std::floor(d) != d)
        return std::nullopt;
    return quint64(d);
}

QString preferenceKey()
{
    return QString::fromLatin1(Shortcut::defaultsKey);
}

} // namespace

Shortcut Shortcut::defaultShortcut()
{
    return {40, shortcutkeys::commandBit | shortcutkeys::optionBit, QStringLiteral("K")};
}

QString Shortcut::display() const
{
    // Command reads as Ctrl and control as Super, as Qt maps them.
    QStringList parts;
    if (modifiers & shortcutkeys::commandBit)
        parts << QStringLiteral("Ctrl");
    if (modifiers & shortcutkeys::optionBit)
        parts << QStringLiteral("Alt");
    if (modifiers & shortcutkeys::controlBit)
        parts << QStringLiteral("Super");
    if (modifiers & shortcutkeys::shiftBit)
        parts << QStringLiteral("Shift");
    parts << key;
    return parts.join(QLatin1Char('+'));
}

std::optional<quint32> Shortcut::codeOf(const Press &press)
{
    if (press.baseKeysym != 0)
        return shortcutkeys::codeOfKeysym(press.baseKeysym);
    return shortcutkeys::codeOfQtKey(press.qtKey);
}

std::optional<Shortcut> Shortcut::fromPress(const Press &press)
{
    const std::optional<quint32> code = codeOf(press);
    if (!code || *code == shortcutkeys::deleteCode || *code == shortcutkeys::escapeCode)
        return std::nullopt;
    const quint64 bits = shortcutkeys::bitsOfQt(press.modifiers);
    QString name = shortcutkeys::tableName(*code);
    if (!(bits & shortcutkeys::commandOptionControl)) {
        if (!name.startsWith(QLatin1Char('F')))
            return std::nullopt;
    } else if (name.isEmpty()) {
        name = shortcutkeys::characterOf(press.baseKeysym != 0 ? press.baseKeysym
                                                               : shortcutkeys::keysymOf(*code).value_or(0));
    }
    if (name.isEmpty())
        return std::nullopt;
    return Shortcut{*code, bits, name};
}

QByteArray Shortcut::encode(const std::optional<Shortcut> &shortcut)
{
    if (!shortcut)
        return QByteArrayLiteral("null");
    const QJsonObject object{{QStringLiteral("keyCode"), qint64(shortcut->keyCode)},
                             {QStringLiteral("modifiers"), qint64(shortcut->modifiers)},
                             {QStringLiteral("key"), shortcut->key}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<Shortcut> Shortcut::decode(const QByteArray &bytes)
{
    QJsonParseError error;
    // A bare JSON value (null) parses only inside an array.
    const QJsonDocument document = QJsonDocument::fromJson("[" + bytes + "]", &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return std::nullopt;
    const QJsonValue value = document.array().first();
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto keyCode = whole(object.value(QStringLiteral("keyCode")), double(std::numeric_limits<quint32>::max()));
    // JSON numbers are exact up to 2^53.
    const auto modifiers = whole(object.value(QStringLiteral("modifiers")), 9007199254740992.0);
    const QJsonValue key = object.value(QStringLiteral("key"));
    if (!keyCode || !modifiers || !key.isString())
        return std::nullopt;
    return Shortcut{quint32(*keyCode), *modifiers, key.toString()};
}

std::optional<Shortcut> Shortcut::read(const Defaults &defaults)
{
    const QString key = preferenceKey();
    if (!defaults.contains(key))
        return defaultShortcut();
    const QVariant value = defaults.value(key);
    if (value.typeId() == QMetaType::QByteArray)
        return decode(value.toByteArray());
    if (value.typeId() == QMetaType::QString)
        return decode(value.toString().toUtf8());
    return std::nullopt;
}

std::optional<QString> Shortcut::text(const Defaults &defaults)
{
    const std::optional<Shortcut> stored = read(defaults);
    return stored ? std::optional(stored->display()) : std::nullopt;
}

void Shortcut::store(Defaults &defaults, const std::optional<Shortcut> &shortcut)
{
    defaults.setValue(preferenceKey(), encode(shortcut));
}
