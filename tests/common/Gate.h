#pragma once

// Holds a fake service call open until the test lets it go.

#include <QObject>

class Gate : public QObject
{
    Q_OBJECT
public:
    bool closed = false;

    void open()
    {
        closed = false;
        Q_EMIT opened();
    }

Q_SIGNALS:
    void opened();
};
