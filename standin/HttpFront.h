#pragma once

#include <QAbstractHttpServer>

class QHttpServerResponder;
class Service;
struct Reply;

// Hands every request to the service and writes its reply; nothing is routed
// by Qt's own router, so unknown paths get the service's error envelope.
class HttpFront : public QAbstractHttpServer
{
public:
    // `delayMs`: every answer of the API (not of the tests' own "_standin"
    // routes) is written that long after its request arrived, as a slow
    // network would deliver it. The request takes effect on arrival.
    explicit HttpFront(Service &service, qint64 delayMs = 0);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    static void write(QHttpServerResponder &responder, const Reply &reply);

    Service &m_service;
    qint64 m_delayMs;
};
