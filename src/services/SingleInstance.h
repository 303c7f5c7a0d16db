#pragma once

// One running application per user. The first `lurra` listens on a local
// socket in a folder of the user's runtime directory; a later `lurra` hands
// its arguments and working directory to it and ends. The share target tells
// a running application of its saves the same way (`--refresh`).
//
// Both the folder (0700) and the socket (0600) are the user's alone, and the
// listener also checks that each peer runs as the same user. A message is one
// frame: a 4-byte big-endian length, then UTF-8 JSON
// {"cwd": "…", "args": ["…", …}; frames over maxFrame are refused. The
// listener answers one byte once it has taken the message. What it receives
// is only ever parsed as arguments (Launch), never run.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Role {
        primary, // this process listens: it is the application
        forwarded, // another process took the arguments: end now
        alone, // neither worked (no usable folder): run without forwarding
        unanswered, // an instance runs but took nothing: end, with an error
    };

    // How long a running instance that accepted the connection may take to
    // answer (it may be busy starting) before this process gives up on it.
    static constexpr int busyTimeoutMs = 15000;

    static constexpr qint64 maxFrame = 1 << 20;

    // `folder` empty: folder().
    explicit SingleInstance(const QString &folder = {}, QObject *parent = nullptr);
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR/lurra (Qt's runtime location when the variable is unset).
    static QString defaultFolder();
    QString folder() const { return m_folder; }
    QString socketPath() const;
    // The socket of defaultFolder().
    static QString defaultSocketPath();

    // Hands the arguments to a running instance, else starts listening.
    // `timeoutMs` bounds the connection; an instance that accepted it has
    // busyTimeoutMs to answer. A listening socket is never taken over: only
    // one that refuses connections (left by an instance that ended).
    Role claim(const QStringList &arguments, const QString &workingDirectory, int timeoutMs = 1000);

    // Sends one message; true when the listener took it.
    static bool forward(const QString &socketPath, const QStringList &arguments, const QString &workingDirectory,
                        int timeoutMs);
    enum class Delivery { taken, noListener, notTaken };
    static Delivery deliver(const QString &socketPath, const QStringList &arguments, const QString &workingDirectory,
                            int connectTimeoutMs, int answerTimeoutMs);

    // The frame of one message, and its reading; nothing for a bad frame body.
    static QByteArray encode(const QStringList &arguments, const QString &workingDirectory);
    static bool decode(const QByteArray &body, QStringList *arguments, QString *workingDirectory);

    // Makes `folder` (0700) when missing; false when it is not a folder of
    // this user with no access for others.
    static bool prepareFolder(const QString &folder, QString *error = nullptr);

Q_SIGNALS:
    // A later `lurra` sent its arguments.
    void received(const QStringList &arguments, const QString &workingDirectory);

private:
    void accept();
    void readFrom(QLocalSocket *socket);

    QString m_folder;
    std::unique_ptr<QLocalServer> m_server;
};
