/*
 * Turns one message's JSON into a session, open or API request, or into a refusal that already
 * holds its reply, and turns replies back into JSON. An API message must pass the checks on
 * method, client and path and match a listed route before a request exists. The route texts drive
 * that matching, the lookup by text and the hash, so they are the one place where the permitted
 * calls are spelled out. Replies of every kind are serialised through json(), which jsonText()
 * renders as bytes.
 */
#include "SafariMessage.h"

#include "api/APIError.h"
#include "api/CaptureResult.h"
#include "api/User.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Decides what may stand for ":id" in a route: 1 to 64 ASCII letters, digits, "-" or "_". Dots,
// slashes and percent signs are outside the set, so ".." cannot pass as an identifier.
bool isIdentifierPiece(QStringView piece)
{
    if (piece.isEmpty() || piece.size() > 64)
        return false;
    // Code units are compared with ASCII ranges because QChar's own letter and digit tests also
    // accept other scripts.
    for (QChar c : piece) {
        const char16_t u = c.unicode();
        const bool ok
            = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

// "safari/" and 1 to 24 ASCII letters, digits or "._+-".
bool isAllowedClient(const QString &client)
{
    static const QString prefix = QStringLiteral("safari/");
    if (!client.startsWith(prefix))
        return false;
    // For "safari/1.2.3" this leaves "1.2.3", five characters; the prefix does not count towards
    // the 24.
    const QStringView rest = QStringView(client).mid(prefix.size());
    if (rest.isEmpty() || rest.size() > 24)
        return false;
    for (QChar c : rest) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.'
            || u == '_' || u == '+' || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

// The items of a query as they came: "a=1&flag" gives ("a", "1") and ("flag",
// no value); "flag=" gives ("flag", ""). Names and values are decoded here and
// encoded again when the call is made.
QList<QueryItem> queryItems(const QString &query)
{
    QList<QueryItem> items;
    // Splitting comes before decoding, so an encoded separator stays in its value: "a=1%262" is
    // one item with the value "1&2". Empty parts are skipped, so "a=1&&b" gives two items.
    for (const QStringView piece : QStringView(query).split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = piece.indexOf(u'=');
        const auto decode = [](QStringView text) { return QUrl::fromPercentEncoding(text.toUtf8()); };
        // Only the first equals sign separates, so "a=b=c" gives the name "a" and the value "b=c".
        if (equals < 0)
            items.append(QueryItem{decode(piece), std::nullopt});
        else
            items.append(QueryItem{decode(piece.left(equals)), decode(piece.mid(equals + 1))});
    }
    return items;
}

// The standard textual form of a UUID: 8-4-4-4-12 hexadecimal digits, any letter case.
bool isUuidText(QStringView text)
{
    // 32 digits and 4 hyphens make 36. The hyphens fall at 8, 13, 18 and 23, each group's length
    // plus one after the last. Version and variant digits are not examined.
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (u != '-')
                return false;
        } else if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'))) {
            return false;
        }
    }
    return true;
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Gives a request only when every check passes; any failure is the same nullopt, which the
// SafariMessage constructor answers with notAllowed().
std::optional<SafariRequest> readRequest(const QJsonObject &message)
{
    const QJsonValue methodValue = message.value(QLatin1String("method"));
    if (!methodValue.isString())
        return std::nullopt;
    // Upper-cased first, so "get" is accepted as GET.
    const auto method = httpMethodFromRawValue(methodValue.toString().toUpper());
    if (!method)
        return std::nullopt;

    const QJsonValue clientValue = message.value(QLatin1String("client"));
    if (!clientValue.isString() || !isAllowedClient(clientValue.toString()))
        return std::nullopt;

    const QJsonValue pathValue = message.value(QLatin1String("path"));
    if (!pathValue.isString())
        return std::nullopt;
    const QString rawPath = pathValue.toString();
    // A reference that starts with two slashes names a host, so exactly one leading slash is
    // required before QUrl parses the text.
    if (!rawPath.startsWith(QLatin1Char('/')) || rawPath.startsWith(QLatin1String("//")))
        return std::nullopt;
    const QUrl reference(rawPath, QUrl::StrictMode);
    if (!reference.isValid() || !reference.scheme().isEmpty() || !reference.host().isEmpty())
        return std::nullopt;

    // The route is matched on the decoded path, and the request carries that same text.
    // "/v1/saves/a%2Fb" becomes "/v1/saves/a/b", four pieces against a pattern of three, and is
    // refused.
    const QString path = reference.path(QUrl::FullyDecoded);
    std::optional<SafariRoute> route;
    // No two listed patterns can match the same method and path, so the order of the list does not
    // affect the result.
    for (const SafariRoute &candidate : SafariRoute::allCases()) {
        if (candidate.matches(*method, path)) {
            route = candidate;
            break;
        }
    }
    if (!route)
        return std::nullopt;

    // Taken in encoded form so that queryItems can tell a separator from an encoded "&" or "="
    // inside a value.
    const QList<QueryItem> query = queryItems(reference.query(QUrl::FullyEncoded));

    std::optional<QByteArray> body;
    const QJsonValue bodyValue = message.value(QLatin1String("body"));
    // A body that is not a string is treated as absent and does not refuse the request; an empty
    // string gives a body that is present but empty.
    if (bodyValue.isString())
        body = bodyValue.toString().toUtf8();

    // The leading slash is dropped, which gives the path the same form as in the route texts.
    return SafariRequest{*route, *method, path.mid(1), query, body, clientValue.toString()};
}

} // namespace

// ---- SafariRoute ----

const QList<SafariRoute> &SafariRoute::allCases()
{
    // A new route must be added here as well as to rawValue(): readRequest and fromRawValue try
    // only the routes in this list.
    static const QList<SafariRoute> all{Capture, CaptureImage, CaptureStatus, Projects, EditSave, DeleteSave};
    return all;
}

// The format is fixed by matches(): the method, one space, then the path pattern without a leading
// slash, where ":id" stands for one identifier.
QString SafariRoute::rawValue() const
{
    switch (m_case) {
    case Capture: return QStringLiteral("POST v1/capture");
    case CaptureImage: return QStringLiteral("POST v1/capture/image");
    case CaptureStatus: return QStringLiteral("GET v1/capture/:id");
    case Projects: return QStringLiteral("GET v1/projects");
    case EditSave: return QStringLiteral("PATCH v1/saves/:id");
    case DeleteSave: return QStringLiteral("DELETE v1/saves/:id");
    }
    return {};
}

std::optional<SafariRoute> SafariRoute::fromRawValue(QStringView raw)
{
    for (const SafariRoute &route : allCases())
        if (route.rawValue() == raw)
            return route;
    return std::nullopt;
}

bool SafariRoute::matches(HTTPMethod method, const QString &path) const
{
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    // Empty parts are kept so that a trailing slash counts: "/v1/projects/" gives three pieces
    // after the first is removed, against two in the pattern, and does not match.
    QStringList pieces = path.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    pieces.removeFirst();

    const QString raw = rawValue();
    // For "PATCH v1/saves/:id" the blank is at 5, so the left part is "PATCH" and the rest splits
    // into "v1", "saves" and ":id".
    const qsizetype blank = raw.indexOf(QLatin1Char(' '));
    if (QStringView(raw).left(blank) != QLatin1String(::rawValue(method)))
        return false;
    const QStringList pattern = raw.mid(blank + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.size() != pattern.size())
        return false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == QLatin1String(":id")) {
            if (!isIdentifierPiece(pieces.at(i)))
                return false;
        } else if (pattern.at(i) != pieces.at(i)) {
            return false;
        }
    }
    return true;
}

// Hashes the route's text, so equal routes hash alike.
size_t qHash(SafariRoute route, size_t seed)
{
    return qHash(route.rawValue(), seed);
}

// ---- SafariRequest ----

std::optional<QString> SafariRequest::captureId() const
{
    if (!route.isCapture() || !body)
        return std::nullopt;
    // A body that does not parse gives a null document, which is not an object, so it ends like a
    // missing identifier.
    const QJsonDocument doc = QJsonDocument::fromJson(*body);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonValue clientId = doc.object().value(QLatin1String("clientId"));
    if (!clientId.isString())
        return std::nullopt;
    const QString text = clientId.toString();
    if (!isUuidText(text))
        return std::nullopt;
    // Returned in the letter case it was sent in.
    return text;
}

// ---- SafariReply ----

SafariReply SafariReply::session(const std::optional<User> &user)
{
    Session s;
    // json() derives signedIn from whether a user is set here.
    if (user)
        s.user = JSONValue::fromJson(user->toJson());
    return SafariReply(std::move(s));
}

SafariReply SafariReply::error(qint64 status, const QString &code, const QString &message,
                               const std::optional<QMap<QString, JSONValue>> &details)
{
    QJsonObject error{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}};
    // Without details the key is left out, while an empty map still writes an empty object.
    if (details) {
        QJsonObject d;
        for (auto it = details->cbegin(); it != details->cend(); ++it)
            d.insert(it.key(), it.value().toJson());
        error.insert(QStringLiteral("details"), d);
    }
    return SafariReply(
        Api{status, compact(QJsonObject{{QStringLiteral("error"), error}}), QStringLiteral("application/json")});
}

// Built on the first call and shared afterwards, so callers get a reference to one constant reply.
const SafariReply &SafariReply::signedOut()
{
    static const SafariReply reply
        = error(401, QStringLiteral("UNAUTHENTICATED"), QStringLiteral("Sign in to continue"));
    return reply;
}

const SafariReply &SafariReply::notAllowed()
{
    static const SafariReply reply = error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Not allowed"));
    return reply;
}

const SafariReply &SafariReply::notUnderstood()
{
    static const SafariReply reply
        = error(400, QStringLiteral("VALIDATION_FAILED"), QStringLiteral("Lurra for Linux didn’t understand that"));
    return reply;
}

// 0 is not an HTTP status, so it is sent as 503; any other status passes through unchanged, with
// the error's own code, message and details.
SafariReply::SafariReply(const APIError &e)
    : SafariReply(error(e.status() == 0 ? 503 : e.status(), e.code(), e.message(), e.details()))
{ }

// 202 tells the extension that a job is attached to the capture; without a job id the reply is
// 200.
SafariReply::SafariReply(const CaptureResult &result)
    : m_value(Api{result.captureJobId ? 202 : 200, APIClient::encode(result), QStringLiteral("application/json")})
{ }

JSONValue SafariReply::json() const
{
    QJsonObject out;
    if (const auto *api = std::get_if<Api>(&m_value)) {
        out.insert(QStringLiteral("status"), double(api->status));
        if (api->contentType)
            out.insert(QStringLiteral("headers"), QJsonObject{{QStringLiteral("content-type"), *api->contentType}});
        // An empty body is left out just like a missing one, so the receiver cannot tell them
        // apart. The bytes travel as a JSON string, so any that are not valid UTF-8 arrive as
        // replacement characters.
        if (api->body && !api->body->isEmpty())
            out.insert(QStringLiteral("body"), QString::fromUtf8(*api->body));
    } else if (const auto *session = std::get_if<Session>(&m_value)) {
        out.insert(QStringLiteral("signedIn"), session->user.has_value());
        if (session->user)
            out.insert(QStringLiteral("user"), session->user->toJson());
    } else if (const auto *open = std::get_if<Open>(&m_value)) {
        out.insert(QStringLiteral("ok"), open->ok);
    }
    return JSONValue::fromJson(out);
}

QByteArray SafariReply::jsonText() const
{
    return compact(json().toJson().toObject());
}

// ---- SafariMessage ----

SafariMessage::SafariMessage(const std::optional<QByteArray> &json)
    : m_value(Refused{SafariReply::notUnderstood()})
{
    // The value starts as the notUnderstood() refusal, so each early return below, and a kind that
    // matches no branch, leaves that answer in place.
    if (!json)
        return;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(*json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return;
    const QJsonObject message = doc.object();
    const QJsonValue kind = message.value(QLatin1String("kind"));
    if (!kind.isString())
        return;
    const QString k = kind.toString();
    if (k == QLatin1String("session")) {
        m_value = Session{};
    } else if (k == QLatin1String("open")) {
        const QJsonValue urlValue = message.value(QLatin1String("url"));
        // A url that is missing or not a string becomes an empty QUrl, which is not valid and so
        // takes the refusal branch.
        const QUrl url = urlValue.isString() ? QUrl(urlValue.toString(), QUrl::StrictMode) : QUrl();
        // A refused url is answered in the form of an open reply, {"ok":false}, and not as an API
        // error.
        if (url.isValid() && url.scheme().compare(QLatin1String("lurra"), Qt::CaseInsensitive) == 0)
            m_value = Open{url};
        else
            m_value = Refused{SafariReply(SafariReply::Open{false})};
    } else if (k == QLatin1String("api")) {
        // A recognised api message with a missing or malformed field is answered with 403, not
        // with the 400 used for unreadable messages.
        if (auto request = readRequest(message))
            m_value = Api{std::move(*request)};
        else
            m_value = Refused{SafariReply::notAllowed()};
    }
}
