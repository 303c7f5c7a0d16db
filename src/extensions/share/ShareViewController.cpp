#include "extensions/share/ShareViewController.h"

#include "app/capture/CaptureFlow.h"
#include "app/capture/CaptureHelpers.h"
#include "app/capture/qml/CaptureViewModel.h"
#include "design/LurraFonts.h"
#include "extensions/share/Logging.h"
#include "extensions/share/ShareHost.h"
#include "extensions/share/ShareWindow.h"
#include "services/Config.h"
#include "services/ContinuousClock.h"
#include "services/LurraServices.h"

#include <QFile>
#include <QMimeDatabase>
#include <QQmlEngine>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>
#include <qcorosignal.h>

using namespace Qt::StringLiterals;

namespace {

// The scheme of a URL's text exactly as written ("HTTP" stays upper case);
// empty when the text has none.
QString writtenScheme(const QString &text)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon <= 0)
        return {};
    const QString scheme = text.left(colon);
    if (!scheme.front().isLetter())
        return {};
    for (QChar c : scheme) {
        if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.') || c.unicode() > 0x7f)
            return {};
    }
    return scheme;
}

// A picture file's whole contents: only a file whose name says it is a
// picture, only up to the picture cap. None when it is no picture file or
// cannot be read.
std::optional<QByteArray> readPictureFile(const QString &path)
{
    static const QMimeDatabase types;
    const QMimeType type = types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (!type.isValid() || !type.name().startsWith(u"image/"_s))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > capture::maxPictureBytes)
        return std::nullopt;
    QByteArray bytes = file.read(capture::maxPictureBytes + 1);
    if (file.error() != QFile::NoError || bytes.size() > capture::maxPictureBytes)
        return std::nullopt;
    return bytes;
}

} // namespace

ShareViewController::ShareViewController(ShareContext context, Environment environment, QObject *parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_environment(std::move(environment))
{ }

ShareViewController::~ShareViewController()
{
    // The window's sheet shows the model; the model holds the flow, which
    // uses the host, which uses the container.
    m_window.reset();
    delete m_model;
    m_flow.reset();
}

QString ShareViewController::nothingUsableText()
{
    return capture::nothingToSaveText();
}

QString ShareViewController::unreadablePictureText()
{
    return capture::unreadablePictureText();
}

void ShareViewController::loadView()
{
    if (m_flow)
        return;
    LurraFonts::registerFonts();
    m_services = m_environment.makeServices ? m_environment.makeServices()
                                            : std::make_unique<LurraServices>(Config::current());
    m_host = std::make_unique<ShareHost>(*m_services, ShareHost::readProjects(m_services->storageDirectory),
                                         m_environment.tellApplication);
    m_flow = CaptureFlow::create(*m_host, m_environment.clock ? *m_environment.clock : ContinuousClock::system());
    m_model = new CaptureViewModel(m_flow);
    QQmlEngine::setObjectOwnership(m_model, QQmlEngine::CppOwnership);
    connect(m_model, &CaptureViewModel::closeRequested, this, &ShareViewController::close);
    connect(m_model, &CaptureViewModel::phaseChanged, this,
            [this] { qCDebug(lcShare).noquote() << "phase:" << m_model->phase() << m_model->message(); });
    if (m_environment.engine) {
        m_window = std::make_unique<ShareWindow>(*m_environment.engine, m_model);
        connect(m_window.get(), &ShareWindow::closeRequested, this, &ShareViewController::close);
    }
}

void ShareViewController::viewDidLoad()
{
    QList<ShareItem> items = m_context.inputItems.value_or(QList<ShareItem>{});
    receiveThenReport(this, std::move(items));
}

QCoro::Task<> ShareViewController::receiveThenReport(QPointer<ShareViewController> self, QList<ShareItem> items)
{
    auto receiving = self->receive(std::move(items));
    co_await receiving;
    if (self)
        Q_EMIT self->itemsReceived();
}

QCoro::Task<> ShareViewController::receive(QList<ShareItem> items)
{
    if (!m_flow)
        co_return;
    const QPointer<ShareViewController> self = this;
    const std::shared_ptr<CaptureFlow> flow = m_flow;
    // Tasks are made first and then awaited: the compiler mishandles
    // temporaries made inside a co_await.
    auto resolving = resolve(std::move(items));
    const std::optional<Shared> shared = co_await resolving;
    // Closed while the items were read: the person left before anything was
    // captured, and nothing is.
    if (!self || self->m_closing)
        co_return;
    if (!shared) {
        flow->fail(nothingUsableText());
        co_return;
    }
    if (shared->kind == Shared::Kind::Link) {
        flow->setLinkText(shared->url.toString(QUrl::FullyEncoded));
        auto submitting = flow->submitLink(shared->title);
        co_await submitting;
        co_return;
    }
    // Decoding and re-encoding a picture takes a while: off the main thread.
    const QByteArray bytes = shared->bytes;
    QFuture<std::optional<ImageCapture>> making = QtConcurrent::run([bytes] { return capture::imageCapture(bytes); });
    std::optional<ImageCapture> picture = co_await making;
    if (!self || self->m_closing)
        co_return;
    if (!picture) {
        flow->fail(unreadablePictureText());
        co_return;
    }
    auto submitting = flow->submitImage(std::move(*picture));
    co_await submitting;
}

std::optional<QString> ShareViewController::title(const QList<ShareItem> &items)
{
    for (const ShareItem &item : items) {
        const std::optional<QString> &text = item.title ? item.title : item.contentText;
        if (text && !text->trimmed().isEmpty())
            return text;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> ShareViewController::object(ShareProvider::Type type, ShareProviderPtr provider)
{
    std::optional<QString> loaded;
    try {
        auto loading = provider->loadObject(type);
        loaded = co_await loading;
    } catch (const std::exception &) {
        loaded.reset();
    }
    co_return loaded;
}

QCoro::Task<std::optional<QByteArray>> ShareViewController::imageData(ShareProviderPtr provider)
{
    std::optional<QByteArray> loaded;
    try {
        auto loading = provider->loadImageData();
        loaded = co_await loading;
    } catch (const std::exception &) {
        loaded.reset();
    }
    co_return loaded;
}

QCoro::Task<std::optional<Shared>> ShareViewController::resolve(QList<ShareItem> items)
{
    QList<ShareProviderPtr> providers;
    for (const ShareItem &item : items) {
        for (const ShareProviderPtr &provider : item.attachments) {
            if (provider)
                providers.append(provider);
        }
    }
    const std::optional<QString> sharedTitle = title(items);
    if (providers.isEmpty())
        co_return std::nullopt;

    // Links first: a web link as it is, a picture file by its contents.
    for (const ShareProviderPtr &provider : providers) {
        if (!provider->conforms(ShareProvider::Type::Url))
            continue;
        auto loading = object(ShareProvider::Type::Url, provider);
        const std::optional<QString> text = co_await loading;
        if (!text)
            continue;
        const QString scheme = writtenScheme(*text);
        const QUrl url(*text);
        if (scheme == u"http"_s || scheme == u"https"_s)
            co_return Shared::link(url, sharedTitle);
        if (url.isLocalFile()) {
            const QString path = url.toLocalFile();
            QFuture<std::optional<QByteArray>> reading = QtConcurrent::run([path] { return readPictureFile(path); });
            std::optional<QByteArray> bytes = co_await reading;
            if (bytes)
                co_return Shared::image(std::move(*bytes));
        }
    }
    // Then pictures.
    for (const ShareProviderPtr &provider : providers) {
        if (!provider->conforms(ShareProvider::Type::Image))
            continue;
        auto loading = imageData(provider);
        std::optional<QByteArray> bytes = co_await loading;
        if (bytes)
            co_return Shared::image(std::move(*bytes));
    }
    // Then a web link written in text.
    for (const ShareProviderPtr &provider : providers) {
        if (!provider->conforms(ShareProvider::Type::PlainText))
            continue;
        auto loading = object(ShareProvider::Type::PlainText, provider);
        const std::optional<QString> text = co_await loading;
        if (!text)
            continue;
        if (std::optional<QUrl> link = capture::firstWebLink(*text))
            co_return Shared::link(std::move(*link), sharedTitle);
    }
    co_return std::nullopt;
}

void ShareViewController::close()
{
    if (m_closing)
        return;
    m_closing = true;
    if (m_window)
        m_window->hide();
    finishNow(this);
}

QCoro::Task<> ShareViewController::finishNow(QPointer<ShareViewController> self)
{
    auto finishing = self->finish();
    co_await finishing;
}

QCoro::Task<> ShareViewController::finish()
{
    const QPointer<ShareViewController> self = this;
    if (const std::shared_ptr<CaptureFlow> flow = m_flow) {
        // The process ends with the request: a capture on its way is given
        // its one attempt (kept in the outbox when it fails), and every edit
        // is sent, those made while the others were waiting too.
        while (flow->phase().kind == CaptureFlow::Phase::Kind::Saving)
            co_await qCoro(flow.get(), &CaptureFlow::phaseChanged);
        do {
            auto settling = flow->settle();
            co_await settling;
        } while (flow->pendingPatches() > 0);
    }
    if (!self)
        co_return;
    if (m_host) {
        // The running application hears of the last edits before the end.
        auto telling = m_host->settled();
        co_await telling;
        if (!self)
            co_return;
    }
    if (m_context.completeRequest)
        m_context.completeRequest();
    Q_EMIT completed();
}

#include "moc_ShareViewController.cpp"
