// The quit signals arrive as a Qt signal on the event loop, and leave the
// process with their default action once nobody listens.

#include "platform/QuitSignals.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

namespace {

bool hasDefaultAction(int signal)
{
    struct sigaction current = {};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

} // namespace

class TestQuitSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arriveOnTheLoop_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("term") << SIGTERM;
        QTest::newRow("int") << SIGINT;
        QTest::newRow("hup") << SIGHUP;
    }
    void arriveOnTheLoop()
    {
        QFETCH(int, signal);
        {
            QuitSignals quit;
            QVERIFY(quit.isActive());
            QSignalSpy spy(&quit, &QuitSignals::requested);
            // Twice before the loop runs: both are told, none is lost.
            ::raise(signal);
            ::raise(signal);
            QVERIFY(spy.isEmpty());
            QTRY_COMPARE(spy.size(), 2);
            QCOMPARE(spy.at(0).at(0).toInt(), signal);
            // A second handler would steal the first one's signals.
            QuitSignals second;
            QVERIFY(!second.isActive());
        }
        QVERIFY(hasDefaultAction(signal));
        // A new one after the first is gone works again.
        QuitSignals again;
        QVERIFY(again.isActive());
    }
};

QTEST_GUILESS_MAIN(TestQuitSignals)
#include "tst_platform_quitsignals.moc"
