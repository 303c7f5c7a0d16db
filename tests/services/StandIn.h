/*
 * Runs the lurra-standin program as a child process and builds API clients that talk to it.
 * start() learns the address from the first line the child prints, and the client calls rely on
 * that address. stop() ends the process but leaves the database path and the origin in place,
 * which is what lets restart() bring the same server back.
 */
#pragma once

// lurra-standin for the integration tests: a fresh database in a folder of
// the test's own, a loopback port (any free one, or a given one to come back
// on after a stop), and the few calls the tests make beside the client.

#include "api/APIClient.h"
#include "api/AuthResponse.h"
#include "api/NetworkTransport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>

#include <stdexcept>

class StandIn
{
public:
    // Port 0 asks for any free port. start() throws if the program doesn't come up or prints no
    // address, so a StandIn that was constructed has an origin.
    explicit StandIn(QString database, QStringList extra = {}) : m_database(std::move(database)), m_extra(std::move(extra))
    {
        start(0);
    }
    ~StandIn() { stop(); }

    QUrl origin() const { return m_origin; }

    void start(quint16 port)
    {
        QStringList args{QStringLiteral("--port"), QString::number(port), QStringLiteral("--db"), m_database};
        // The child's error output goes straight to the test's own, which leaves standard output
        // for the origin line alone to be read from.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(LURRA_BINARY_DIR "/standin/lurra-standin"), args + m_extra);
        if (!m_process.waitForStarted(10000))
            throw std::runtime_error("lurra-standin did not start");
        // One read may bring only part of a line, hence the loop until a whole line is buffered.
        // The ten seconds apply to each wait, not to the loop.
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000))
                throw std::runtime_error("lurra-standin gave no origin");
        }
        m_origin = QUrl(QString::fromUtf8(m_process.readLine().trimmed()));
    }

    void stop()
    {
        // Lets the destructor run after a test has already stopped the process itself.
        if (m_process.state() == QProcess::NotRunning)
            return;
        // Asks first and kills only after ten seconds; the process is waited for either way,
        // because restart() starts the same QProcess again.
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    void restart()
    {
        stop();
        // An origin with port 40123 leads to start(40123), so clients made before the stop still
        // point at the right address.
        start(quint16(m_origin.port()));
    }

    APIClient client() const
    {
        return APIClient(m_origin, QStringLiteral("test/1"), nullptr, std::make_shared<NetworkTransport>());
    }

    // Signs in (creating the account) with an unsigned test identity token.
    QCoro::Task<AuthResponse> signIn(QString email, QString deviceId) const
    {
        const auto part = [](const QByteArray &json) {
            return json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        };
        const QByteArray payload = QJsonDocument(QJsonObject{{QStringLiteral("email"), email},
                                                             {QStringLiteral("name"), QStringLiteral("Test")}})
                                       .toJson(QJsonDocument::Compact);
        // The token ends in a dot with nothing after it: header, payload and an empty signature.
        const QString token = QString::fromLatin1(part(R"({"alg":"none"})") + '.' + part(payload));
        // Named locals live in the coroutine's frame, so the client and its task last until the
        // await is done.
        const APIClient api = client();
        auto call = api.signInWithGoogle(token, std::move(deviceId));
        co_return co_await call;
    }

    // The requests the stand-in received: "METHOD /path" with the client header.
    QCoro::Task<QList<QPair<QString, QString>>> requests() const
    {
        const APIClient api = client();
        auto call = api.raw(HTTPMethod::Get, APIPath("_standin/requests"), {}, noBody, false);
        const QByteArray bytes = co_await call;
        QList<QPair<QString, QString>> out;
        // A reply that isn't the expected JSON turns into an empty array here, and so into an
        // empty list rather than an error.
        const QJsonArray items = QJsonDocument::fromJson(bytes).object().value(QStringLiteral("items")).toArray();
        for (const QJsonValue &item : items) {
            const QJsonObject o = item.toObject();
            out.append({o.value(QStringLiteral("method")).toString() + QLatin1Char(' ') + o.value(QStringLiteral("path")).toString(),
                        o.value(QStringLiteral("client")).toString()});
        }
        co_return out;
    }

private:
    QString m_database;
    QStringList m_extra;
    QProcess m_process;
    QUrl m_origin;
};
