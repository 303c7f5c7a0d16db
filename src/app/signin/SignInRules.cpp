/*
 * Cleans what the person types and builds links to the web site, without keeping any state. Text
 * is handled by code point rather than UTF-16 unit, so a digit outside the basic plane counts as
 * one character. normaliseEmail() comes before looksLikeEmail(), and cleanCode() before
 * codeForService().
 */
#include "app/signin/SignInRules.h"

#include "services/Config.h"

#include <QRegularExpression>

namespace signin {

namespace {

bool isHorizontalSpace(char32_t c)
{
    // A tab is a control character, not a space separator, so it needs its own test.
    return c == U'\t' || QChar::category(c) == QChar::Separator_Space;
}

} // namespace

QString normaliseEmail(const QString &typed)
{
    const QList<uint> points = typed.toUcs4();
    qsizetype begin = 0;
    qsizetype end = points.size();
    while (begin < end && isHorizontalSpace(char32_t(points[begin])))
        ++begin;
    while (end > begin && isHorizontalSpace(char32_t(points[end - 1])))
        --end;
    // For blank input begin has met end, and the result is empty.
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData() + begin), end - begin).toLower();
}

bool looksLikeEmail(const QString &address)
{
    return address.contains(QLatin1Char('@')) && address.contains(QLatin1Char('.'));
}

// "12a 34-5678" becomes "123456": other characters are skipped without counting towards the limit.
QString cleanCode(const QString &typed)
{
    QString code;
    int count = 0;
    for (const char32_t c : typed.toUcs4()) {
        if (count == codeLength)
            break;
        if (!QChar::isNumber(c))
            continue;
        code += QString::fromUcs4(&c, 1);
        ++count;
    }
    return code;
}

QString codeForService(const QString &code)
{
    QString out;
    for (const char32_t c : code.toUcs4()) {
        // The category decides, so an Arabic-Indic three becomes "3" while "²", a number of
        // another kind, stays.
        const int digit = QChar::category(c) == QChar::Number_DecimalDigit ? QChar::digitValue(c) : -1;
        if (digit >= 0 && digit <= 9)
            out += QLatin1Char(char('0' + digit));
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

QUrl webOrigin(const QJsonObject &info)
{
    static const QRegularExpression host(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    QString domain = info.value(QStringLiteral("LurraWebDomain")).toString();
    // A missing entry reads as an empty string and fails the match, as do values with a scheme,
    // port or path.
    if (!host.match(domain).hasMatch())
        domain = QStringLiteral("lurra.app");
    QUrl origin;
    origin.setScheme(QStringLiteral("https"));
    origin.setHost(domain);
    return origin;
}

QUrl webOrigin()
{
    return webOrigin(Config::info());
}

QUrl webPage(const QUrl &origin, const QString &path)
{
    QUrl page = origin;
    // A URL with a host needs a path starting with "/", so callers pass "terms", not "/terms".
    page.setPath(QLatin1Char('/') + path);
    return page;
}

} // namespace signin
