// Sign-in by e-mail code or link, test identity tokens, refresh rotation,
// sign-out and account deletion.
#include "Failure.h"
#include "Service.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// Signs people in, renews and ends their sessions, and deletes accounts. Every way in ends in
// authResponse, which stores the hash of a new refresh token and hands out the token itself with a
// signed access token; an unknown address goes through createUser first. For e-mail, emailStart
// must come before emailVerify: it stores hashes of a code and a link token in email_codes and
// mails both, and a sign-in with either deletes the row. The limits on mails and wrong codes are
// counted per address in m_mailTimes and m_codeAttempts, outside the database.
constexpr qint64 kCodeLifetimeMs = 15 * 60 * 1000;
// Wrong tries allowed for one code. After the fifth, even the right code is refused until
// emailStart sends a new one and clears the count.
constexpr int kCodeAttempts = 5;
constexpr int kMailsPerWindow = 5;
constexpr qint64 kMailWindowMs = 10 * 60 * 1000;

// Trims and lower-cases, so that one address always leads to the same rows and counters however it
// was typed. The shape asks for a single @ and a dot inside the domain with something on both
// sides, and no white space anywhere.
QString normalisedEmail(const Body &body)
{
    const QString email = body.string(QStringLiteral("email")).trimmed().toLower();
    static const QRegularExpression shape(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (email.size() > 254 || !shape.match(email).hasMatch())
        invalid(QStringLiteral("email"), QStringLiteral("That doesn’t look like an e-mail address"));
    return email;
}

// Makes a name from the part before the @: "blue.sky+news" becomes "Blue Sky News". If that part
// is nothing but separators, the whole address serves as the name.
QString nameFromEmail(const QString &email)
{
    QStringList words = email.section(QLatin1Char('@'), 0, 0)
                            .split(QRegularExpression(QStringLiteral("[._+-]+")), Qt::SkipEmptyParts);
    // w[0] exists for each word because empty parts were skipped in the split.
    for (QString &w : words)
        w[0] = w[0].toUpper();
    return words.isEmpty() ? email : words.join(QLatin1Char(' '));
}

// Never returns, so callers go on to use a row or identity right after the check. The reason is a
// fixed word, such as "expired" or "wrong-code", that a client can tell apart without reading the
// message.
[[noreturn]] void unauthenticated(const QString &message, const QString &reason = QString())
{
    QJsonObject details;
    if (!reason.isEmpty())
        details.insert(QStringLiteral("reason"), reason);
    fail(401, QStringLiteral("UNAUTHENTICATED"), message, details);
}

} // namespace

QString Service::createUser(const QString &email, const QString &name, const QString &provider)
{
    const QString id = tokens::newId('u');
    // A new account starts in UTC with its digest on Sunday (0) at 9:00 and every notification on
    // except e-mail. A blank name is replaced by one made from the address; a given one is cut to
    // 80 characters, the limit patchMe sets too.
    m_db.exec(
        QStringLiteral("INSERT INTO users (id, email, name, provider, timezone, appearance,"
                       " digest_weekday, digest_hour, nudges, n_digest, n_reminders, n_streak,"
                       " n_shared, n_email, created_at)"
                       " VALUES (?, ?, ?, ?, 'UTC', 'system', 0, 9, 'gentle', 1, 1, 1, 1, 0, ?)"),
        {id, email, name.trimmed().isEmpty() ? nameFromEmail(email) : name.trimmed().left(80), provider, nowMs()});
    return id;
}

// Opens a session for one device. Only the hash of the refresh token is stored, so the token
// itself exists nowhere but in this reply, and refresh and signOut find its row by hashing what
// they are sent.
QJsonObject Service::authResponse(const QString &userId, const QString &deviceId, bool isNew)
{
    const qint64 now = nowMs();
    const QString refreshToken = tokens::newSecret(32);
    m_db.exec(QStringLiteral("INSERT INTO refresh_tokens (hash, user_id, device_id, created_at) VALUES (?, ?, ?, ?)"),
              {tokens::hash(refreshToken), userId, deviceId, now});
    // The signer gets seconds while the database holds milliseconds, hence the division; accessTtl
    // is in seconds as well.
    return {{QStringLiteral("accessToken"), m_signer.sign(userId, now / 1000, now / 1000 + m_options.accessTtl)},
            {QStringLiteral("refreshToken"), refreshToken},
            {QStringLiteral("user"), userJson(userId)},
            {QStringLiteral("isNew"), isNew}};
}

Reply Service::signInApple(Request &r)
{
    const Body body = Body::parse(r.body, true);
    const QString token = body.string(QStringLiteral("identityToken"));
    const QString deviceId = body.string(QStringLiteral("deviceId"));
    body.optString(QStringLiteral("authorizationCode"));
    body.optString(QStringLiteral("redirectUri"));
    QString name;
    if (const auto fullName = body.optObject(QStringLiteral("fullName"))) {
        // Either part may be missing; trimming then removes the space that the join leaves at one
        // end.
        const QStringList parts{fullName->optString(QStringLiteral("givenName")).value_or(QString()),
                                fullName->optString(QStringLiteral("familyName")).value_or(QString())};
        name = parts.join(QLatin1Char(' ')).trimmed();
    }
    return signInWithIdentity(token, deviceId, QStringLiteral("apple"), name);
}

Reply Service::signInGoogle(Request &r)
{
    const Body body = Body::parse(r.body, true);
    const QString token = body.string(QStringLiteral("idToken"));
    return signInWithIdentity(token, body.string(QStringLiteral("deviceId")), QStringLiteral("google"), QString());
}

// Accounts are matched by address alone, so the same address reaches the same account through
// either provider or an e-mail code. The provider and the name matter only when the account is
// created.
Reply Service::signInWithIdentity(const QString &token, const QString &deviceId, const QString &provider,
                                  const QString &givenName)
{
    const auto identity = tokens::readTestIdentityToken(token);
    if (!identity)
        unauthenticated(QStringLiteral("That sign-in can’t be used here"));
    const QString email = identity->email.trimmed().toLower();
    const auto user = m_db.one(QStringLiteral("SELECT id FROM users WHERE email = ?"), {email});
    if (user)
        return json(authResponse(user->value(QStringLiteral("id")).toString(), deviceId, false));
    // A name sent with the request goes before the one in the token; createUser deals with the
    // case that both are empty.
    const QString name = givenName.isEmpty() ? identity->name : givenName;
    return json(authResponse(createUser(email, name, provider), deviceId, true));
}

// Checks the limit, then that mail can be sent, and only then counts the request, stores the
// hashes and writes the mail.
Reply Service::emailStart(Request &r)
{
    const Body body = Body::parse(r.body, true);
    const QString email = normalisedEmail(body);
    const qint64 now = nowMs();
    QList<qint64> &times = m_mailTimes[email];
    // Times are appended in order, so after dropping those older than ten minutes the first one
    // left is the next to expire.
    times.removeIf([&](qint64 t) { return now - t > kMailWindowMs; });
    if (times.size() >= kMailsPerWindow) {
        // The wait until the oldest mail leaves the window, rounded up to whole seconds: 1500 ms
        // gives (1500 + 999) / 1000 = 2. Rounding down would send the client back too early.
        const qint64 wait = (times.first() + kMailWindowMs - now + 999) / 1000;
        fail(429, QStringLiteral("RATE_LIMITED"), QStringLiteral("Too many codes asked for this address"),
             {{QStringLiteral("retryAfterSeconds"), wait}});
    }
    // Comes before the time is appended, so a request refused here does not use up one of the five
    // mails.
    if (m_options.mailDir.isEmpty())
        fail(503, QStringLiteral("UNAVAILABLE"),
             QStringLiteral("This stand-in sends no mail (start it with --mail-dir)"));
    times.append(now);
    const QString code = tokens::newCode();
    const QString link = tokens::newSecret(24);
    // The code is hashed together with the address, because emailVerify receives both. The link's
    // token is hashed by itself, since it arrives without an address and has to find the row
    // alone.
    m_db.exec(QStringLiteral("INSERT OR REPLACE INTO email_codes (email, code_hash, link_hash, expires_at)"
                             " VALUES (?, ?, ?, ?)"),
              {email, tokens::hash(email + QLatin1Char(':') + code), tokens::hash(link), now + kCodeLifetimeMs});
    // A new code starts with all its tries.
    m_codeAttempts.remove(email);
    sendMail(email, code, link);
    return noContent();
}

// "Sends" by writing one file for each mail into mailDir, which is created when missing.
void Service::sendMail(const QString &email, const QString &code, const QString &linkToken)
{
    QDir().mkpath(m_options.mailDir);
    QString safe = email;
    // Replaces slashes and other special characters, so that the address cannot turn the file name
    // into a path.
    safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9@._-]")), QStringLiteral("_"));
    // The padded time and sequence number make the names sort in the order of sending; the number
    // also keeps two mails of the same millisecond apart.
    const QString name = QStringLiteral("%1-%2-%3.eml")
                             .arg(nowMs(), 13, 10, QLatin1Char('0'))
                             .arg(++m_mailSeq, 6, 10, QLatin1Char('0'))
                             .arg(safe.left(100));
    // QSaveFile writes to a temporary file and puts it in place on commit, so a program watching
    // the folder never reads half a mail.
    QSaveFile file(QDir(m_options.mailDir).filePath(name));
    // All three values go into one arg() call, which fills them in a single pass; with chained
    // calls a "%2" inside the address would be taken for a placeholder.
    const QString text = QStringLiteral("To: %1\nSubject: Your Lurra sign-in code\n\n"
                                        "Your code: %2\n\nOr open this link on your computer:\n"
                                        "lurra://auth/email?token=%3\n\nThe code and the link work for 15 minutes.\n")
                             .arg(email, code, linkToken);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        fail(500, QStringLiteral("INTERNAL"), QStringLiteral("The sign-in mail could not be written"));
}

Reply Service::emailVerify(Request &r)
{
    const Body body = Body::parse(r.body, true);
    const QString deviceId = body.string(QStringLiteral("deviceId"));
    const qint64 now = nowMs();

    // The link of the e-mail: its token alone signs in, creating the account.
    if (body.contains(QStringLiteral("token"))) {
        const QString token = body.string(QStringLiteral("token"));
        const auto row = m_db.one(QStringLiteral("SELECT email, expires_at FROM email_codes WHERE link_hash = ?"),
                                  {tokens::hash(token)});
        if (!row || row->value(QStringLiteral("expires_at")).toLongLong() < now)
            unauthenticated(QStringLiteral("That sign-in link has expired"), QStringLiteral("expired"));
        const QString email = row->value(QStringLiteral("email")).toString();
        // Deleting by address uses up the code of the same mail along with the link.
        m_db.exec(QStringLiteral("DELETE FROM email_codes WHERE email = ?"), {email});
        const auto user = m_db.one(QStringLiteral("SELECT id FROM users WHERE email = ?"), {email});
        if (user)
            return json(authResponse(user->value(QStringLiteral("id")).toString(), deviceId, false));
        return json(authResponse(createUser(email, QString(), QStringLiteral("email")), deviceId, true));
    }

    const QString email = normalisedEmail(body);
    const QString code = body.string(QStringLiteral("code")).trimmed();
    // Unless the client says otherwise, a right code for an unknown address creates the account.
    const bool create = body.optBool(QStringLiteral("create")).value_or(true);
    const auto row = m_db.one(QStringLiteral("SELECT code_hash, expires_at FROM email_codes WHERE email = ?"), {email});
    if (!row || row->value(QStringLiteral("expires_at")).toLongLong() < now)
        unauthenticated(QStringLiteral("That code has expired; ask for a new one"), QStringLiteral("expired"));
    // Checked before the code is compared, so further guesses learn nothing once the tries are
    // used up.
    if (m_codeAttempts.value(email) >= kCodeAttempts)
        fail(429, QStringLiteral("RATE_LIMITED"), QStringLiteral("Too many tries; ask for a new code"));
    if (tokens::hash(email + QLatin1Char(':') + code) != row->value(QStringLiteral("code_hash")).toString()) {
        // Only a wrong code counts as a try; an expired or missing one has already left above.
        ++m_codeAttempts[email];
        unauthenticated(QStringLiteral("That code isn’t right"), QStringLiteral("wrong-code"));
    }
    const auto user = m_db.one(QStringLiteral("SELECT id FROM users WHERE email = ?"), {email});
    // A right code for an unknown address stays valid, so that the person can
    // choose to create the account with it.
    if (!user && !create)
        fail(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No account uses this address"),
             {{QStringLiteral("reason"), QStringLiteral("no-account")}});
    // Deleted before the session is opened, so that a code signs in once.
    m_db.exec(QStringLiteral("DELETE FROM email_codes WHERE email = ?"), {email});
    m_codeAttempts.remove(email);
    if (user)
        return json(authResponse(user->value(QStringLiteral("id")).toString(), deviceId, false));
    return json(authResponse(createUser(email, QString(), QStringLiteral("email")), deviceId, true));
}

Reply Service::refresh(Request &r)
{
    const Body body = Body::parse(r.body, true);
    const QString token = body.string(QStringLiteral("refreshToken"));
    const QString deviceId = body.string(QStringLiteral("deviceId"));
    // A token that was used or signed out before has revoked_at set and is treated like an unknown
    // one.
    const auto row
        = m_db.one(QStringLiteral("SELECT user_id FROM refresh_tokens WHERE hash = ? AND revoked_at IS NULL"),
                   {tokens::hash(token)});
    if (!row)
        unauthenticated(QStringLiteral("Sign in again"));
    // Rotation: the token just used never works again.
    m_db.exec(QStringLiteral("UPDATE refresh_tokens SET revoked_at = ? WHERE hash = ?"),
              {nowMs(), tokens::hash(token)});
    // The reply carries a new refresh token, which the client must keep in place of the one it
    // sent.
    return json(authResponse(row->value(QStringLiteral("user_id")).toString(), deviceId, false));
}

// Ends the session of this one refresh token; others of the same user go on. An unknown or already
// revoked token gets the same empty reply, and the condition in the UPDATE keeps the time of its
// first revocation.
Reply Service::signOut(Request &r)
{
    const Body body = Body::parse(r.body, true);
    const QString token = body.string(QStringLiteral("refreshToken"));
    m_db.exec(QStringLiteral("UPDATE refresh_tokens SET revoked_at = ? WHERE hash = ? AND revoked_at IS NULL"),
              {nowMs(), tokens::hash(token)});
    return noContent();
}

// Deletes the users row and nothing else by hand; what happens to rows that refer to it is left to
// the foreign keys of their tables.
Reply Service::deleteAccount(Request &r)
{
    const Body body = Body::parse(r.body, false);
    body.optString(QStringLiteral("appleAuthorizationCode"));
    // Saves of other people in this person's projects go back to their own libraries
    // (the projects go; ON DELETE SET NULL clears their project).
    m_db.exec(QStringLiteral("DELETE FROM users WHERE id = ?"), {r.userId});
    return noContent();
}
