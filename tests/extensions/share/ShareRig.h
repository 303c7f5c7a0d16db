#pragma once

// A share request over a scripted service (the capture tests' rig), in a
// storage folder of its own, with the helpers the share tests build items
// and answers with.

#include "ImageBytes.h"
#include "FlowRig.h"
#include "RunTask.h"

#include "app/capture/CaptureFlow.h"
#include "extensions/share/ShareViewController.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QtTest>

namespace sharerig {

using namespace Qt::StringLiterals;

inline QByteArray pngBytes()
{
    return imagebytes::png(QSize(40, 30), Qt::darkRed);
}

// A provider of fixed picture bytes.
class Bytes final : public ShareProvider
{
public:
    explicit Bytes(QByteArray bytes)
        : m_bytes(std::move(bytes))
    { }
    bool conforms(Type type) const override { return type == Type::Image; }
    QCoro::Task<std::optional<QString>> loadObject(Type) const override { co_return std::nullopt; }
    QCoro::Task<std::optional<QByteArray>> loadImageData() const override { co_return QByteArray(m_bytes); }

private:
    QByteArray m_bytes;
};

inline QList<ShareItem> linkItems(const QString &link, std::optional<QString> title = std::nullopt)
{
    return {ShareItem{std::move(title), std::nullopt, {std::make_shared<UrlProvider>(link)}}};
}

inline QByteArray result(const QString &saveId, bool reading)
{
    return APIClient::encode(reading ? rig::reading(saveId) : CaptureResult{std::nullopt, fixtures::save(saveId)});
}

// One request over a scripted service, in a storage folder of its own.
struct Request
{
    explicit Request(std::optional<QList<ShareItem>> items, QQmlEngine *engine = nullptr)
    {
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        ShareViewController::Environment environment;
        environment.makeServices = [this] {
            const Config config = Config::fromInfo(QJsonObject{{u"LurraAPIOrigin"_s, u"https://api.lurra.test"_s},
                                                               {u"CFBundleShortVersionString"_s, u"4.5.6"_s}});
            return std::make_unique<LurraServices>(
                config,
                LurraServices::Parts{std::make_shared<InMemoryTokenStore>(rig::freshSession()), service,
                                     home.filePath(u"defaults.ini"_s)});
        };
        environment.clock = &clock;
        environment.tellApplication = [this] {
            ++tellings;
            return QtFuture::makeReadyFuture();
        };
        environment.engine = engine;
        controller = std::make_unique<ShareViewController>(ShareContext{std::move(items), [this] { ++completions; }},
                                                           std::move(environment));
    }

    void writeProjects(const QByteArray &bytes)
    {
        QVERIFY(QDir().mkpath(home.filePath(u"data/Lurra"_s)));
        QFile file(home.filePath(u"data/Lurra/projects.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Loads the view and waits until the items are received.
    void start()
    {
        controller->loadView();
        QSignalSpy received(controller.get(), &ShareViewController::itemsReceived);
        controller->viewDidLoad();
        QVERIFY(received.count() == 1 || received.wait(10000));
    }

    CaptureFlow &flow() { return *controller->flow(); }

    QTemporaryDir home;
    std::shared_ptr<rig::Service> service = std::make_shared<rig::Service>();
    ManualClock clock;
    int completions = 0;
    // How often the running application was told of a change.
    int tellings = 0;
    std::unique_ptr<ShareViewController> controller;
};

} // namespace sharerig

using namespace sharerig;
