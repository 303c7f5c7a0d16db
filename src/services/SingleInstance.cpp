#include "services/SingleInstance.h"

#include "services/Logging.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int frameHeader = 4;
// A peer that sends nothing within this time is dropped.
constexpr int peerTimeoutMs = 5000;

bool peerIsThisUser(const QLocalSocket &socket)
{
    struct ucred credentials = {};
    socklen_t size = sizeof credentials;
    const int fd = int(socket.socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == getuid();
}

} // namespace

SingleInstance::SingleInstance(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder.isEmpty() ? defaultFolder() : folder)
{ }

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultFolder()
{
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(runtime).filePath(QStringLiteral("lurra"));
}

QString SingleInstance::socketPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("instance"));
}

QString SingleInstance::defaultSocketPath()
{
    return QDir(defaultFolder()).filePath(QStringLiteral("instance"));
}

bool SingleInstance::prepareFolder(const QString &folder, QString *error)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    struct stat info = {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        if (error)
            *error = QStringLiteral("%1 is not a folder").arg(folder);
        return false;
    }
    if (info.st_uid != getuid()) {
        if (error)
            *error = QStringLiteral("%1 belongs to another user").arg(folder);
        return false;
    }
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) {
        if (error)
            *error = QStringLiteral("%1 is open to other users").arg(folder);
        return false;
    }
    return true;
}

QByteArray SingleInstance::encode(const QStringList &arguments, const QString &workingDirectory)
{
    const QJsonObject message{{QStringLiteral("cwd"), workingDirectory},
                              {QStringLiteral("args"), QJsonArray::fromStringList(arguments)}};
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    QByteArray frame(frameHeader, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), frame.data());
    return frame + body;
}

bool SingleInstance::decode(const QByteArray &body, QStringList *arguments, QString *workingDirectory)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject message = document.object();
    const QJsonValue cwd = message.value(QStringLiteral("cwd"));
    const QJsonValue args = message.value(QStringLiteral("args"));
    if (!cwd.isString() || !args.isArray())
        return false;
    QStringList list;
    for (const QJsonValue &arg : args.toArray()) {
        if (!arg.isString())
            return false;
        list.append(arg.toString());
    }
    *arguments = list;
    *workingDirectory = cwd.toString();
    return true;
}

bool SingleInstance::forward(const QString &socketPath, const QStringList &arguments, const QString &workingDirectory,
                             int timeoutMs)
{
    return deliver(socketPath, arguments, workingDirectory, timeoutMs, timeoutMs) == Delivery::taken;
}

SingleInstance::Delivery SingleInstance::deliver(const QString &socketPath, const QStringList &arguments,
                                                 const QString &workingDirectory, int connectTimeoutMs,
                                                 int answerTimeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(connectTimeoutMs))
        return Delivery::noListener;
    // Connected: an instance is there, even if it is too busy to read yet.
    QElapsedTimer timer;
    timer.start();
    const auto left = [&] { return std::max(1, answerTimeoutMs - int(timer.elapsed())); };
    const QByteArray frame = encode(arguments, workingDirectory);
    if (frame.size() - frameHeader > maxFrame)
        return Delivery::notTaken;
    socket.write(frame);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(left()))
            return Delivery::notTaken;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(left()))
            return Delivery::notTaken;
    }
    return socket.read(1) == "1" ? Delivery::taken : Delivery::notTaken;
}

SingleInstance::Role SingleInstance::claim(const QStringList &arguments, const QString &workingDirectory, int timeoutMs)
{
    QString error;
    if (!prepareFolder(m_folder, &error)) {
        qCWarning(lcServices, "Running without a single instance: %s", qPrintable(error));
        return Role::alone;
    }
    const QString path = socketPath();
    if (QFileInfo::exists(path)) {
        switch (deliver(path, arguments, workingDirectory, timeoutMs, busyTimeoutMs)) {
        case Delivery::taken: return Role::forwarded;
        case Delivery::notTaken:
            // Another instance listens there: never a second one beside it.
            qCWarning(lcServices, "The running Lurra did not take the arguments");
            return Role::unanswered;
        case Delivery::noListener: break;
        }
    }

    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::accept);
    if (!m_server->listen(path)) {
        // Nobody answered on it: a socket left by an instance that ended.
        QLocalServer::removeServer(path);
        if (!m_server->listen(path)) {
            qCWarning(lcServices, "Running without a single instance: %s", qPrintable(m_server->errorString()));
            m_server.reset();
            return Role::alone;
        }
    }
    return Role::primary;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            qCWarning(lcServices, "Refused a connection from another user");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        QPointer<QLocalSocket> guard(socket);
        QTimer::singleShot(peerTimeoutMs, socket, [guard] {
            if (guard)
                guard->abort();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    if (socket->property("lurraDone").toBool())
        return;
    if (socket->bytesAvailable() < frameHeader)
        return;
    const QByteArray header = socket->peek(frameHeader);
    const quint32 length = qFromBigEndian<quint32>(header.constData());
    if (length > maxFrame) {
        qCWarning(lcServices, "Refused a forwarded message of %u bytes", length);
        socket->setProperty("lurraDone", true);
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < frameHeader + qint64(length))
        return;
    socket->read(frameHeader);
    const QByteArray body = socket->read(length);
    socket->setProperty("lurraDone", true);
    QStringList arguments;
    QString workingDirectory;
    if (!decode(body, &arguments, &workingDirectory)) {
        qCWarning(lcServices, "Refused a forwarded message that is not one");
        socket->abort();
        return;
    }
    socket->write("1");
    socket->flush();
    socket->disconnectFromServer();
    Q_EMIT received(arguments, workingDirectory);
}

// Its meta-object here, not in the library's shared moc file: what links the
// rest of the library (lurra-safari) then links no local socket.
#include "moc_SingleInstance.cpp"
