#pragma once

// Test fixtures of the API client: a transport that records what it is asked to send
// and answers from a script, a token provider with scripted answers, and failure(),
// which runs a task and gives the error it failed with. (A server on a loopback
// port: LoopbackServer.h.)

#include "api/APIError.h"
#include "api/AccessTokenProvider.h"
#include "api/HTTPTransport.h"

#include <QList>

#include <QCoro/QCoroTask>

#include "RunTask.h"

#include <exception>
#include <optional>
#include <variant>

// Runs the task and gives the APIError it failed with (a test failure when it did not).
template<class T> std::optional<APIError> failure(QCoro::Task<T> task)
{
    try {
        run(std::move(task));
    } catch (const APIError &e) {
        return e;
    }
    return std::nullopt;
}

inline HTTPResponse answer(int status, const QByteArray &body = {})
{
    HTTPResponse r;
    r.status = status;
    r.body = body;
    return r;
}

class RecordingTransport final : public HTTPTransport
{
public:
    using Reply = std::variant<HTTPResponse, std::exception_ptr>;

    QList<HTTPRequest> sent;
    QList<Reply> replies; // taken in order; when empty, `otherwise`
    HTTPResponse otherwise = answer(200, "{}");

    void reply(int status, const QByteArray &body = {}) { replies.append(answer(status, body)); }
    template<class E> void fail(E error) { replies.append(std::make_exception_ptr(std::move(error))); }

    QCoro::Task<HTTPResponse> send(HTTPRequest request) override
    {
        sent.append(request);
        if (replies.isEmpty())
            co_return HTTPResponse(otherwise); // a copy: co_return of a member would move it out
        const Reply next = replies.takeFirst();
        if (auto *error = std::get_if<std::exception_ptr>(&next))
            std::rethrow_exception(*error);
        co_return std::get<HTTPResponse>(next);
    }
};

class ScriptedTokens final : public AccessTokenProvider
{
public:
    QList<std::optional<QString>> answers; // taken in order; when empty, nothing
    QList<std::optional<QString>> asked; // the `stale` argument of every call
    std::exception_ptr failure; // thrown instead, when set, ...
    qsizetype failingCall = 0; // ... from this call on (0 is the first)

    QCoro::Task<std::optional<QString>> accessToken(std::optional<QString> stale) override
    {
        asked.append(stale);
        if (failure && asked.size() > failingCall)
            std::rethrow_exception(failure);
        co_return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
};
