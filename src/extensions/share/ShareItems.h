#pragma once

// What another program hands the share target: items, each with an optional
// title and content text and a list of providers, every provider offering
// one kind of thing (a link, a picture, some text) that is loaded only when
// asked for. The share target takes at most one link or picture from them
// (ShareViewController::resolve()).

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class ShareProvider
{
public:
    enum class Type {
        Url, // a link or a file, loaded as the URL's text as it was written
        Image, // picture bytes
        PlainText, // some text
    };

    virtual ~ShareProvider() = default;

    // Whether this provider holds something of `type`; nothing is loaded.
    virtual bool conforms(Type type) const = 0;
    // The text of a Url or PlainText; none when there is none. May throw.
    virtual QCoro::Task<std::optional<QString>> loadObject(Type type) const = 0;
    // The bytes of an Image; none when there are none. May throw.
    virtual QCoro::Task<std::optional<QByteArray>> loadImageData() const = 0;
};

using ShareProviderPtr = std::shared_ptr<const ShareProvider>;

struct ShareItem
{
    std::optional<QString> title;
    std::optional<QString> contentText;
    QList<ShareProviderPtr> attachments;
};

// What the items resolve to: a web link (with the items' title) or a picture.
struct Shared
{
    enum class Kind { Link, Image };

    Kind kind = Kind::Link;
    QUrl url;
    std::optional<QString> title;
    QByteArray bytes;

    static Shared link(QUrl url, std::optional<QString> title)
    {
        return Shared{Kind::Link, std::move(url), std::move(title), {}};
    }
    static Shared image(QByteArray bytes) { return Shared{Kind::Image, {}, std::nullopt, std::move(bytes)}; }

    bool operator==(const Shared &) const = default;
};

// The request the share target serves: its items (none when the request
// could not be read) and what completing it means.
struct ShareContext
{
    std::optional<QList<ShareItem>> inputItems;
    std::function<void()> completeRequest;
};

// A link or a file, as an argument names it: the text of a URL exactly as
// written; a file is named by its file URL.
class UrlProvider final : public ShareProvider
{
public:
    explicit UrlProvider(QString written)
        : m_written(std::move(written))
    { }
    const QString &written() const { return m_written; }

    bool conforms(Type type) const override { return type == Type::Url; }
    QCoro::Task<std::optional<QString>> loadObject(Type type) const override;
    QCoro::Task<std::optional<QByteArray>> loadImageData() const override;

private:
    QString m_written;
};

// Some text.
class TextProvider final : public ShareProvider
{
public:
    explicit TextProvider(QString text)
        : m_text(std::move(text))
    { }

    bool conforms(Type type) const override { return type == Type::PlainText; }
    QCoro::Task<std::optional<QString>> loadObject(Type type) const override;
    QCoro::Task<std::optional<QByteArray>> loadImageData() const override;

private:
    QString m_text;
};

// Picture bytes read from an open file descriptor (standard input) up to its
// end. A pipe is read as its data arrives, without blocking the event loop;
// a regular file on a worker thread. At most one byte more than the picture
// cap is read: what is larger is no picture the share target takes.
class StreamProvider final : public ShareProvider
{
public:
    explicit StreamProvider(int fd)
        : m_fd(fd)
    { }

    // Whether `fd` is something to read picture bytes from: a pipe, a socket
    // or a regular file (not a terminal, not /dev/null).
    static bool readable(int fd);

    bool conforms(Type type) const override { return type == Type::Image; }
    QCoro::Task<std::optional<QString>> loadObject(Type type) const override;
    QCoro::Task<std::optional<QByteArray>> loadImageData() const override;

private:
    int m_fd;
};
