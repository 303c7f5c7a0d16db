// The floor to compare the host with: a minimal Qt program that reads one
// native-messaging frame from standard input and writes it back.
#include <QCoreApplication>
#include <QByteArray>

#include <cstdint>
#include <cstring>
#include <unistd.h>

static bool readFully(char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::read(STDIN_FILENO, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    char header[4];
    if (!readFully(header, 4))
        return 1;
    quint32 length = 0;
    std::memcpy(&length, header, 4);
    QByteArray payload(qsizetype(length), Qt::Uninitialized);
    if (!readFully(payload.data(), length))
        return 1;
    const QByteArray frame = QByteArray(header, 4) + payload;
    return ::write(STDOUT_FILENO, frame.constData(), size_t(frame.size())) == frame.size() ? 0 : 1;
}
