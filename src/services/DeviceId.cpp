#include "services/DeviceId.h"

#include "auth/Storage.h"

#include <QStringDecoder>
#include <QUuid>

#include <exception>

QString deviceId(const QString &storageDirectory)
{
    const QString path = storageDirectory + QStringLiteral("/device-id");
    try {
        const QByteArray bytes = Storage::readAll(path);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError() && !text.isEmpty())
            return text;
    } catch (const std::exception &) {
        // no identifier yet: make one below
    }

    // The wire form the service knows: "mac-" and a lower-case UUID.
    const QString fresh = QStringLiteral("mac-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    try {
        Storage::makeDirectory(storageDirectory);
        Storage::writeAtomically(path, fresh.toUtf8(), 0600);
    } catch (const std::exception &) {
        // kept for this run only; the next start makes another
    }
    return fresh;
}
