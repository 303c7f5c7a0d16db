#pragma once
// Native messaging as browsers speak it: each message is a 4-byte length in
// the machine's byte order followed by that many bytes of UTF-8 JSON, on the
// host's standard input and output.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace nativemessaging {

// Frames above this size are refused in both directions. Browsers cap what a
// host may send at 1 MiB; we hold incoming frames to the same bound.
inline constexpr quint32 kMaxFrameBytes = 1024 * 1024;

// Incremental frame decoder. Bytes go in as they arrive; complete frames come
// out. A frame whose announced length is over the limit is reported as soon
// as its header is read, and its bytes are then skipped as they arrive, so an
// oversized frame is never held in memory.
class FrameDecoder
{
public:
    struct Event
    {
        enum class Kind { Message, Oversized };
        Kind kind;
        QByteArray payload; // Message: the frame's bytes
        quint32 length = 0; // the announced length
    };

    explicit FrameDecoder(quint32 maxFrame = kMaxFrameBytes)
        : m_max(maxFrame)
    { }

    QList<Event> feed(const char *data, qsizetype size);
    QList<Event> feed(const QByteArray &bytes) { return feed(bytes.constData(), bytes.size()); }

    // True when input ended in the middle of a frame (header or payload).
    bool midFrame() const { return !m_header.isEmpty() || m_remaining > 0; }

private:
    quint32 m_max;
    QByteArray m_header; // partial 4-byte header
    QByteArray m_payload; // partial payload of an accepted frame
    quint32 m_remaining = 0; // payload bytes still to read (or to skip)
    bool m_skipping = false;
};

// One frame: the length prefix and the payload. Nothing for a payload over
// the limit.
std::optional<QByteArray> encodeFrame(const QByteArray &payload, quint32 maxFrame = kMaxFrameBytes);

// Which extension started the host, as the browser says on the command line.
// Firefox passes the manifest path and the extension id; Chromium-based
// browsers pass the extension's origin "chrome-extension://ID/".
struct Caller
{
    enum class Browser { Firefox, Chromium };
    Browser browser;
    QString id;
};
std::optional<Caller> callerFromArguments(const QStringList &arguments);

// The extension ids this build answers.
struct AllowedExtensions
{
    QString firefox;
    QString chromium;
    bool allows(const Caller &caller) const;
};

// Per-user host manifests.
inline constexpr char kHostName[] = "com.quorvane.lurra";

enum class Browser { Firefox, Chromium, Chrome };
QString browserName(Browser browser);
std::optional<QList<Browser>> browsersFromArgument(const QString &argument); // firefox|chromium|chrome|all
QString manifestPath(Browser browser, const QString &home, const QString &configHome);
QByteArray manifestJson(Browser browser, const QString &hostPath, const AllowedExtensions &ids);

struct ManifestResult
{
    bool ok = false;
    QString message; // what happened, for the person at the terminal
};
ManifestResult installManifest(Browser browser, const QString &hostPath, const AllowedExtensions &ids,
                               const QString &home, const QString &configHome);
ManifestResult uninstallManifest(Browser browser, const QString &home, const QString &configHome);
bool isManifestInstalled(Browser browser, const QString &home, const QString &configHome);
// Whether the browser's manifest is ours and starts the host at `hostPath`.
bool manifestStartsHost(Browser browser, const QString &hostPath, const QString &home, const QString &configHome);

} // namespace nativemessaging
