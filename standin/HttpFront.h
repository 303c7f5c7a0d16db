#pragma once

#include <QAbstractHttpServer>

class Service;

// Hands every request to the service and writes its reply; nothing is routed
// by Qt's own router, so unknown paths get the service's error envelope.
class HttpFront : public QAbstractHttpServer
{
public:
    explicit HttpFront(Service &service);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Service &m_service;
};
