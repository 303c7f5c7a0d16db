#pragma once
// The half of lurra-safari that talks to the service: captures through the
// shared outbox and the allowed API calls, with the service container and
// the network libraries behind them. It lives in a module of its own
// (lurra-safari-api.so), loaded on the first message that needs it, so that a
// browser starting the host for a `session` or an `open` message does not pay
// for mapping and binding the network libraries.
//
// The program and the module are built together from the same sources; this
// header is what they share. The module keeps every symbol to itself but the
// entry point.

#include "SafariMessage.h"
#include "services/Config.h"

#include <QCoroTask>

#include <memory>

class TokenStore;

class SafariApi
{
public:
    virtual ~SafariApi() = default;

    // Hands a capture to the outbox (written, then delivered at once).
    // `clientId` is the request's validated capture identifier, its body is set.
    virtual QCoro::Task<SafariReply> capture(SafariRequest request, QString clientId) = 0;
    // Makes one allowed call with the person's session and relays the answer.
    virtual QCoro::Task<SafariReply> forward(SafariRequest request) = 0;
};

// What the module's service container is built from: the program's
// configuration and the store its session was read from.
struct SafariApiParts
{
    Config config;
    std::shared_ptr<TokenStore> tokenStore;
};

// Raised whenever SafariApi, SafariApiParts or the types they carry change,
// so that a module of another build is refused instead of misread.
inline constexpr int safariApiVersion = 1;

// The module's one exported function: a new SafariApi, owned by the caller,
// or null when `version` is not the module's own or the container could not
// be made.
using SafariApiEntry = SafariApi *(*)(int version, const SafariApiParts *parts);
inline constexpr const char *safariApiEntryName = "lurra_safari_api_create";
