// Every operation of the service, through a recording transport: method, path, query,
// headers and body exactly as sent, and the answer as decoded. Then the rules some
// operations add (the no-account reading, Empty answers, lists handed back) and the
// path-segment hardening of identifiers.

#include "EndpointCases.h"

#include <QTest>

class TestEndpoints : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void operations_data() { endpoints::operations_data(); }
    void operations() { endpoints::operations(); }
    void emailVerifyNoAccount_data() { endpoints::emailVerifyNoAccount_data(); }
    void emailVerifyNoAccount() { endpoints::emailVerifyNoAccount(); }
    void answers() { endpoints::answers(); }
    void identifiersStayOneSegment_data() { endpoints::identifiersStayOneSegment_data(); }
    void identifiersStayOneSegment() { endpoints::identifiersStayOneSegment(); }
};

QTEST_GUILESS_MAIN(TestEndpoints)
#include "tst_api_endpoints.moc"
