#pragma once

// The production transport: Qt's network access manager.
//
// Redirects are followed here, not by Qt, so that the rules hold on every hop:
// at most ten hops; never from https to http (plain http only between loopback
// addresses); a hop that leaves the origin of the first request drops the
// Authorization header; 303 (and 301/302 after a POST) continue as a bodiless GET.
// A redirect that is not followed is handed back as the answer it is.
//
// The time limit is an idle limit, like a browser's: the request fails with
// TransportError::TimedOut when no byte moves in either direction for that long.
//
// An answer's body is held in memory, so it has a ceiling: an answer that
// announces a longer body, or sends more, is abandoned at once and the request
// fails with an APIError (status 0, "TOO_LARGE").

#include "api/HTTPTransport.h"

class QNetworkAccessManager;

class NetworkTransport final : public HTTPTransport
{
public:
    static constexpr qint64 defaultMaxBodyBytes = 64 * 1024 * 1024;

    // `manager` must live in the thread that awaits send(); by default the
    // calling thread's shared manager.
    explicit NetworkTransport(QNetworkAccessManager *manager = nullptr, qint64 maxBodyBytes = defaultMaxBodyBytes);

    QCoro::Task<HTTPResponse> send(HTTPRequest request) override;

    // One manager per thread, shared by everything in the process that runs on that
    // thread; made on first use and deleted with the application (main thread) or
    // when its thread finishes.
    static QNetworkAccessManager *sharedManager();

    // Deletes the calling thread's shared manager now, with its replies. Qt stops
    // the manager's network thread when the manager goes; done while the event loop
    // still runs, that thread can finish its clean-up first, where at application
    // teardown it can be cut short and leave its connections behind. The next
    // sharedManager() makes a new one.
    static void releaseSharedManager();

private:
    static QCoro::Task<HTTPResponse> sendOnce(QNetworkAccessManager *manager, HTTPRequest request, qint64 maxBodyBytes);

    QNetworkAccessManager *m_manager;
    qint64 m_maxBodyBytes;
};
