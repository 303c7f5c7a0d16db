// The browser's side of the native-messaging pipe: arbitrary bytes read as
// length-prefixed frames. Read whole or in pieces of any size, the stream
// gives the same frames; no frame over the limit is ever held; every frame we
// may send reads back as itself.

#include "FuzzCheck.h"

#include "extensions/safari/NativeMessaging.h"

#include <cstdint>

using nativemessaging::FrameDecoder;

namespace {

// A small limit, so that oversized frames are common.
constexpr quint32 kLimit = 64;

bool same(const QList<FrameDecoder::Event> &a, const QList<FrameDecoder::Event> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].length != b[i].length || a[i].payload != b[i].payload)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the size of the pieces; the rest is the stream.
    const qsizetype piece = data[0] % 16 + 1;
    const QByteArray stream = fuzzBytes(data + 1, size - 1);

    FrameDecoder whole(kLimit);
    const QList<FrameDecoder::Event> events = whole.feed(stream);

    FrameDecoder pieces(kLimit);
    QList<FrameDecoder::Event> pieceEvents;
    for (qsizetype pos = 0; pos < stream.size(); pos += piece)
        pieceEvents.append(pieces.feed(stream.constData() + pos, std::min(piece, stream.size() - pos)));
    FUZZ_CHECK(same(events, pieceEvents), "frames read in pieces are the frames read whole");
    FUZZ_CHECK(whole.midFrame() == pieces.midFrame(), "both readers agree where the stream ended");

    for (const FrameDecoder::Event &event : events) {
        if (event.kind == FrameDecoder::Event::Kind::Oversized) {
            FUZZ_CHECK(event.length > kLimit && event.payload.isEmpty(), "an oversized frame is refused unread");
            continue;
        }
        FUZZ_CHECK(event.length <= kLimit && quint32(event.payload.size()) == event.length,
                   "a frame holds the bytes it announced");
        const std::optional<QByteArray> frame = nativemessaging::encodeFrame(event.payload, kLimit);
        FUZZ_CHECK(frame.has_value(), "a frame within the limit can be sent");
        FrameDecoder again(kLimit);
        const QList<FrameDecoder::Event> back = again.feed(*frame);
        FUZZ_CHECK(back.size() == 1 && back[0].payload == event.payload && !again.midFrame(),
                   "a sent frame reads back as itself");
    }
    FUZZ_CHECK(!nativemessaging::encodeFrame(QByteArray(kLimit + 1, 'x'), kLimit),
               "a frame over the limit is never sent");
    return 0;
}
