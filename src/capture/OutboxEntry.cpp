#include "capture/OutboxEntry.h"

#include "api/JSONCoding.h"

#include <QRegularExpression>

namespace {

// The entry file as it stands on disk. Its keys are declared in the order entry files
// have always had them (sorted), so a rewritten file keeps its bytes.
struct EntryFile
{
    std::optional<QString> account = {};
    qint64 attempts = 0;
    QString body; // padded Base64
    std::optional<QString> client = {};
    QString createdAt;
    QString id;
    QString kind;
    std::optional<QString> lastError = {};
    QString nextAt;

    static constexpr auto jsonFields()
    {
        using R = EntryFile;
        using json::field;
        return std::tuple{
            field("account", &R::account), field("attempts", &R::attempts),   field("body", &R::body),
            field("client", &R::client),   field("createdAt", &R::createdAt), field("id", &R::id),
            field("kind", &R::kind),       field("lastError", &R::lastError), field("nextAt", &R::nextAt)};
    }
};

[[noreturn]] void fail(const char *key, const char *what)
{
    throw OutboxEntry::DecodeError(std::string("\"") + key + "\" " + what);
}

// The internet date-time form with whole seconds only: a fraction of a second makes the
// date (and so the file) unreadable. The instant must be one the writer can write again
// (years 1 to 9999 in UTC).
QDateTime readDate(const QString &text, const char *key)
{
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral(
                                             R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2}))")),
                                         QRegularExpression::CaseInsensitiveOption);
    if (!form.match(text).hasMatch())
        fail(key, "is not a date");
    const auto date = json::parseDate(text.toUpper());
    if (!date)
        fail(key, "is not a date");
    return *date;
}

} // namespace

QString OutboxEntry::kindName(Kind kind)
{
    return kind == Kind::Image ? QStringLiteral("image") : QStringLiteral("link");
}

QByteArray OutboxEntry::encode() const
{
    return encodeJson(EntryFile{
        .account = account,
        .attempts = attempts,
        .body = QString::fromLatin1(body.toBase64()),
        .client = client,
        .createdAt = json::formatDate(createdAt),
        .id = id,
        .kind = kindName(kind),
        .lastError = lastError,
        .nextAt = json::formatDate(nextAt),
    });
}

OutboxEntry OutboxEntry::decode(const QByteArray &bytes)
{
    EntryFile file;
    try {
        file = decodeJson<EntryFile>(bytes);
    } catch (const DecodingError &e) {
        throw DecodeError(e.what());
    }

    OutboxEntry entry;
    entry.id = file.id;
    if (file.kind == QLatin1String("link"))
        entry.kind = Kind::Link;
    else if (file.kind == QLatin1String("image"))
        entry.kind = Kind::Image;
    else
        fail("kind", "is neither link nor image");

    const auto body = QByteArray::fromBase64Encoding(file.body.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!body)
        fail("body", "is not Base64");
    entry.body = *body;

    // A whole number of 64 bits (the reader refuses anything beyond), and not negative.
    if (file.attempts < 0)
        fail("attempts", "is not a count");
    entry.attempts = file.attempts;

    entry.nextAt = readDate(file.nextAt, "nextAt");
    entry.createdAt = readDate(file.createdAt, "createdAt");
    entry.lastError = file.lastError;
    entry.client = file.client;
    entry.account = file.account;
    return entry;
}
