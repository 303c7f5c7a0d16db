#include "capture/OutboxEntry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

QString writeDate(const QDateTime &date)
{
    return date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"));
}

// The internet date-time form with whole seconds only: a fraction of a
// second makes the date (and so the file) unreadable.
QDateTime readDate(const QJsonObject &json, const char *key)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2})$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isString() || !form.match(value.toString()).hasMatch())
        throw OutboxEntry::DecodeError(std::string("\"") + key + "\" is not a date");
    const QDateTime date = QDateTime::fromString(value.toString().toUpper(), Qt::ISODate);
    if (!date.isValid())
        throw OutboxEntry::DecodeError(std::string("\"") + key + "\" is not a date");
    return date.toUTC();
}

QString readString(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isString())
        throw OutboxEntry::DecodeError(std::string("\"") + key + "\" is missing");
    return value.toString();
}

std::optional<QString> readOptionalString(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw OutboxEntry::DecodeError(std::string("\"") + key + "\" is not text");
    return value.toString();
}

} // namespace

QString OutboxEntry::kindName(Kind kind)
{
    return kind == Kind::Image ? QStringLiteral("image") : QStringLiteral("link");
}

QByteArray OutboxEntry::encode() const
{
    QJsonObject json;
    json.insert(QLatin1String("id"), id);
    json.insert(QLatin1String("kind"), kindName(kind));
    json.insert(QLatin1String("body"), QString::fromLatin1(body.toBase64()));
    json.insert(QLatin1String("attempts"), attempts);
    json.insert(QLatin1String("nextAt"), writeDate(nextAt));
    json.insert(QLatin1String("createdAt"), writeDate(createdAt));
    if (lastError)
        json.insert(QLatin1String("lastError"), *lastError);
    if (client)
        json.insert(QLatin1String("client"), *client);
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

OutboxEntry OutboxEntry::decode(const QByteArray &bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw DecodeError("not a JSON object");
    const QJsonObject json = document.object();

    OutboxEntry entry;
    entry.id = readString(json, "id");
    const QString kind = readString(json, "kind");
    if (kind == QLatin1String("link"))
        entry.kind = Kind::Link;
    else if (kind == QLatin1String("image"))
        entry.kind = Kind::Image;
    else
        throw DecodeError("\"kind\" is neither link nor image");

    const auto body = QByteArray::fromBase64Encoding(readString(json, "body").toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    if (!body)
        throw DecodeError("\"body\" is not Base64");
    entry.body = *body;

    const QJsonValue attempts = json.value(QLatin1String("attempts"));
    const double count = attempts.toDouble(-1);
    if (!attempts.isDouble() || count != double(qint64(count)) || count < 0)
        throw DecodeError("\"attempts\" is not a count");
    entry.attempts = qint64(count);

    entry.nextAt = readDate(json, "nextAt");
    entry.createdAt = readDate(json, "createdAt");
    entry.lastError = readOptionalString(json, "lastError");
    entry.client = readOptionalString(json, "client");
    return entry;
}
