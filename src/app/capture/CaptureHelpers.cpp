#include "app/capture/CaptureHelpers.h"

#include "app/capture/TopLevelDomains.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace capture {

namespace {

// Characters that never belong inside a link as typed: white space, control
// characters and invisible formatting (direction overrides, zero-width
// joiners), which could make one link look like another.
bool breaksLink(QChar c)
{
    if (c.isSpace())
        return true;
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Separator_Space: return true;
    default: break;
    }
    // Delimiters of links in text (RFC 3986 appendix C).
    return c == u'<' || c == u'>' || c == u'"' || c == u'`' || c == u'{' || c == u'}' || c == u'|' || c == u'\\'
        || c == u'^';
}

// `text` as one whole link whose scheme is written exactly "http" or
// "https", with a host; none otherwise.
std::optional<QUrl> parseWebLink(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (QChar c : text) {
        if (breaksLink(c))
            return std::nullopt;
    }
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const QStringView scheme = text.left(colon);
    if (scheme != u"http"_s && scheme != u"https"_s)
        return std::nullopt;
    if (!text.mid(colon).startsWith(u"://"))
        return std::nullopt;
    const QUrl url(text.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'+' || c == u'-' || c == u'.';
}

// The end of a link found in free text that starts at `from`: up to the first
// character that breaks a link, less trailing punctuation and closing
// brackets that have no opening one inside the link.
qsizetype linkEnd(const QString &text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && !breaksLink(text.at(end)))
        ++end;
    for (;;) {
        if (end <= from)
            break;
        const QChar last = text.at(end - 1);
        if (QStringView(u".,;:!?'*").contains(last)) {
            --end;
            continue;
        }
        const auto unbalanced = [&](QChar open, QChar close) {
            if (last != close)
                return false;
            const QStringView link = QStringView(text).mid(from, end - from);
            return link.count(open) < link.count(close);
        };
        if (unbalanced(u'(', u')') || unbalanced(u'[', u']')) {
            --end;
            continue;
        }
        break;
    }
    return end;
}

// The end of a host name that starts at `from`: letters, digits, "-" and ".".
qsizetype nameEnd(const QString &text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && (text.at(end).isLetterOrNumber() || text.at(end) == u'-' || text.at(end) == u'.'))
        ++end;
    return end;
}

// The end of a link written without a scheme whose name runs from `from` to
// `hostEnd`: a name that begins with "www." and has a further label, or any
// name of two labels or more whose last is a top-level domain; then its port,
// path, query or fragment. None when the name is no such name or is the
// domain of a mail address.
std::optional<qsizetype> schemelessEnd(const QString &text, qsizetype from, qsizetype hostEnd)
{
    QStringView host = QStringView(text).mid(from, hostEnd - from);
    // A full stop after the name ends the sentence, not the name.
    while (host.endsWith(u'.'))
        host.chop(1);
    const qsizetype end = from + host.size();
    if (end < text.size() && end == hostEnd && text.at(end) == u'@')
        return std::nullopt;
    const QList<QStringView> labels = host.split(u'.');
    if (labels.size() < 2)
        return std::nullopt;
    for (QStringView label : labels) {
        if (label.isEmpty() || label.startsWith(u'-') || label.endsWith(u'-'))
            return std::nullopt;
    }
    if (labels.constFirst() != u"www" && !isTopLevelDomain(labels.constLast()))
        return std::nullopt;
    // What follows the name belongs to the link only when it starts as a
    // port, path, query or fragment does.
    if (end < text.size() && end == hostEnd && QStringView(u":/?#").contains(text.at(end)))
        return linkEnd(text, from);
    return end;
}

} // namespace

std::optional<QUrl> firstWebLink(const QString &text)
{
    if (auto whole = parseWebLink(QStringView(text).trimmed()))
        return whole;

    // Links in free text, in the order they appear: a scheme name followed by
    // "://" (any scheme; only http and https are taken), or a name written
    // without a scheme ("www.example.com", "example.org/page"), which counts
    // as http when it ends in a top-level domain. A name right after "@" (a
    // mail address), "/" (a path) or ":" (another scheme) is no link of its own.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && (isWordChar(text.at(i - 1)) || QStringView(u"@/:").contains(text.at(i - 1))))
            continue;
        const QChar c = text.at(i);
        if (!c.isLetterOrNumber())
            continue;
        qsizetype j = i;
        while (j < text.size() && text.at(j).unicode() < 0x80
               && (text.at(j).isLetterOrNumber() || text.at(j) == u'+' || text.at(j) == u'-' || text.at(j) == u'.'))
            ++j;
        if (c.isLetter() && c.unicode() < 0x80 && QStringView(text).mid(j).startsWith(u"://")) {
            const qsizetype end = linkEnd(text, i);
            if (auto url = parseWebLink(QStringView(text).mid(i, end - i)))
                return url;
            i = end > i ? end - 1 : i;
            continue;
        }
        const qsizetype hostEnd = nameEnd(text, i);
        if (const std::optional<qsizetype> end = schemelessEnd(text, i, hostEnd)) {
            if (auto url = parseWebLink(QString(u"http://"_s + text.mid(i, *end - i))))
                return url;
        }
        i = std::max(i, hostEnd - 1);
    }
    return std::nullopt;
}

QString displayHost(const QUrl &url, const QString &written)
{
    // The link keeps its host in lower case; the text still has it as typed,
    // as a whole name (not inside a longer one).
    const QString host = url.host(QUrl::FullyEncoded);
    if (host.isEmpty())
        return host;
    for (qsizetype at = written.indexOf(host, 0, Qt::CaseInsensitive); at >= 0;
         at = written.indexOf(host, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + host.size();
        if ((at == 0 || !isWordChar(written.at(at - 1))) && (end == written.size() || !isWordChar(written.at(end))))
            return written.mid(at, host.size());
    }
    return host;
}

std::optional<DownscaledJPEG> downscaledJPEG(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > maxPictureBytes)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setDecideFormatFromContent(true);
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return std::nullopt;

    // Scaling happens on the picture as stored, before it is turned upright,
    // so fitting both sides in the square keeps the upright one inside too.
    QSize fitted = stored;
    if (fitted.width() > maxPictureSide || fitted.height() > maxPictureSide)
        fitted = stored.scaled(maxPictureSide, maxPictureSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    // Readers that scale while decoding (JPEG) never hold the whole picture;
    // the others decode it whole first. Either way the memory it takes stays
    // under the same cap as the bytes.
    const bool scalesWhileDecoding = reader.supportsOption(QImageIOHandler::ScaledSize);
    const QSize decoded = scalesWhileDecoding ? fitted : stored;
    if (qint64(decoded.width()) * decoded.height() * 4 > maxPictureBytes)
        return std::nullopt;
    if (fitted != stored)
        reader.setScaledSize(fitted);

    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (image.width() > maxPictureSide || image.height() > maxPictureSide)
        image = image.scaled(maxPictureSide, maxPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    // A fresh image of the pixels alone: the source's texts (which the JPEG
    // writer would keep as comments), colour profile and resolution stay behind.
    QImage clean(image.size(), QImage::Format_RGB32);
    clean.fill(Qt::white); // transparent areas come out white, not black
    {
        QPainter painter(&clean);
        painter.drawImage(0, 0, image);
    }

    DownscaledJPEG out;
    QBuffer target(&out.bytes);
    target.open(QIODevice::WriteOnly);
    QImageWriter writer(&target, "jpeg");
    writer.setQuality(jpegQuality);
    if (!writer.write(clean))
        return std::nullopt;
    out.width = clean.width();
    out.height = clean.height();
    return out;
}

std::optional<ImageCapture> imageCapture(const QByteArray &bytes, std::optional<ImageCapture::Page> page)
{
    const std::optional<DownscaledJPEG> jpeg = downscaledJPEG(bytes);
    if (!jpeg)
        return std::nullopt;
    ImageCapture capture;
    capture.image = ImageCapture::Bytes(jpeg->bytes, u"image/jpeg"_s, jpeg->width, jpeg->height);
    capture.page = std::move(page);
    capture.clientId = newClientId();
    return capture;
}

QString newClientId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

QString nothingToSaveText()
{
    return QStringLiteral("Lurra saves links and pictures, and there’s no link in this.");
}

QString unreadablePictureText()
{
    return QStringLiteral("Zib couldn’t open that picture.");
}

} // namespace capture
