// The message a second `lurra` sends the running one over the per-user local
// socket (its frame body): the arguments and working folder it carries. A
// message that reads must be sent again as the same message.

#include "FuzzCheck.h"

#include "app/entry/SingleInstance.h"

#include <QtEndian>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzzBytes(data, size);
    QStringList arguments;
    QString folder;
    if (!SingleInstance::decode(body, &arguments, &folder))
        return 0;
    const QByteArray frame = SingleInstance::encode(arguments, folder);
    FUZZ_CHECK(frame.size() >= 4, "a frame has its length");
    FUZZ_CHECK(qFromBigEndian<quint32>(frame.constData()) == quint32(frame.size() - 4), "the length is the body's");
    QStringList again;
    QString againFolder;
    FUZZ_CHECK(SingleInstance::decode(frame.mid(4), &again, &againFolder), "a sent message reads back");
    FUZZ_CHECK(again == arguments && againFolder == folder, "a sent message reads back unchanged");
    return 0;
}
