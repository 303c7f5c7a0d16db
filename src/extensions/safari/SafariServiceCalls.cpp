// lurra-safari-api.so: the service container of lurra-safari and the API
// messages that use it. Loaded by SafariApiModule; see SafariApi.h.
#include "SafariApi.h"

#include "api/APIError.h"
#include "api/NetworkTransport.h"
#include "services/LurraServices.h"

#include <memory>

namespace {

class ServiceCalls final : public SafariApi
{
public:
    explicit ServiceCalls(const SafariApiParts &parts)
        : m_services(std::make_unique<LurraServices>(parts.config, LurraServices::Parts{parts.tokenStore, {}, {}}))
    { }

    ~ServiceCalls() override
    {
        m_services.reset();
        NetworkTransport::releaseSharedManager();
    }

    QCoro::Task<SafariReply> capture(SafariRequest request, QString clientId) override
    {
        const auto kind
            = request.route == SafariRoute::CaptureImage ? OutboxEntry::Kind::Image : OutboxEntry::Kind::Link;
        std::optional<SendOutcome> outcome;
        try {
            outcome = co_await m_services->outbox.capture(kind, clientId, request.body.value_or(QByteArray()),
                                                          request.client);
        } catch (const std::exception &) {
            co_return SafariReply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("Zib couldn’t keep that"));
        }
        if (outcome->kind == SendOutcome::Kind::Sent && outcome->result)
            co_return SafariReply(*outcome->result);
        co_return SafariReply(outcome->error.value_or(APIError::networkFailure()));
    }

    QCoro::Task<SafariReply> forward(SafariRequest request) override
    {
        try {
            const APIClient client = m_services->api.with(request.client);
            const HTTPResponse response
                = co_await client.exchange(request.method, APIPath(request.path), request.query, request.body, true);
            std::optional<QString> contentType;
            if (const auto value = response.header("Content-Type"))
                contentType = QString::fromLatin1(*value);
            co_return SafariReply(SafariReply::Api{response.status, response.body, contentType});
        } catch (const APIError &error) {
            co_return SafariReply(error);
        } catch (const std::exception &) {
            co_return SafariReply(APIError::networkFailure());
        }
    }

private:
    std::unique_ptr<LurraServices> m_services;
};

} // namespace

extern "C" SafariApi *lurra_safari_api_create(int version, const SafariApiParts *parts)
{
    static_assert(std::is_same_v<decltype(&lurra_safari_api_create), SafariApiEntry>);
    if (version != safariApiVersion || !parts)
        return nullptr;
    try {
        return new ServiceCalls(*parts);
    } catch (const std::exception &) {
        return nullptr;
    }
}
