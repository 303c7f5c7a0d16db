#include "app/core/ShortcutText.h"

#include "services/Defaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QKeySequence>
#include <QStringList>

#include <cmath>
#include <limits>

namespace shortcut {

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

} // namespace

QString sequenceText(const QString &sequence)
{
    const QKeySequence keys = QKeySequence::fromString(sequence, QKeySequence::PortableText);
    if (keys.isEmpty())
        return {};
    const QKeyCombination combination = keys[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    QStringList parts;
    if (modifiers & Qt::ControlModifier)
        parts << QStringLiteral("Ctrl");
    if (modifiers & Qt::AltModifier)
        parts << QStringLiteral("Alt");
    if (modifiers & Qt::MetaModifier)
        parts << QStringLiteral("Super");
    if (modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("Shift");
    parts << QKeySequence(combination.key()).toString(QKeySequence::PortableText);
    return parts.join(QLatin1Char('+'));
}

QString display(quint64 modifiers, const QString &key)
{
    QStringList parts;
    if (modifiers & commandBit)
        parts << QStringLiteral("Ctrl");
    if (modifiers & optionBit)
        parts << QStringLiteral("Alt");
    if (modifiers & controlBit)
        parts << QStringLiteral("Super");
    if (modifiers & shiftBit)
        parts << QStringLiteral("Shift");
    parts << key;
    return parts.join(QLatin1Char('+'));
}

QString defaultText()
{
    return display(commandBit | optionBit, QStringLiteral("K"));
}

std::optional<QString> textOf(const QByteArray &stored)
{
    QJsonParseError error;
    // A bare JSON value (null) parses only inside an array.
    const QJsonDocument document = QJsonDocument::fromJson("[" + stored + "]", &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return std::nullopt;
    const QJsonValue value = document.array().first();
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto keyCode = whole(object.value(QStringLiteral("keyCode")), double(std::numeric_limits<quint32>::max()));
    const auto modifiers = whole(object.value(QStringLiteral("modifiers")), 9007199254740992.0);
    const QJsonValue key = object.value(QStringLiteral("key"));
    if (!keyCode || !modifiers || !key.isString())
        return std::nullopt;
    return display(*modifiers, key.toString());
}

std::optional<QString> storedText(const Defaults &defaults)
{
    const QString key = QString::fromLatin1(defaultsKey);
    if (!defaults.contains(key))
        return defaultText();
    const QVariant value = defaults.value(key);
    if (value.typeId() == QMetaType::QByteArray)
        return textOf(value.toByteArray());
    if (value.typeId() == QMetaType::QString)
        return textOf(value.toString().toUtf8());
    return std::nullopt;
}

} // namespace shortcut
