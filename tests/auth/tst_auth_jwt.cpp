#include "auth/JWT.h"

#include <QtTest>

namespace {

QString b64url(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString token(const QByteArray &payload)
{
    return b64url(R"({"alg":"HS256","typ":"JWT"})") + QLatin1Char('.') + b64url(payload) + QStringLiteral(".c2ln");
}

} // namespace

class JWTTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void expiry_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<qint64>("expected"); // milliseconds since 1970, -1: nothing

        QTest::newRow("whole seconds") << token(R"({"sub":"u1","exp":1767225600})") << qint64(1767225600000);
        QTest::newRow("fraction counts") << token(R"({"exp":1767225600.25})") << qint64(1767225600250);
        // "?>" encodes with "-" and "_" in base64url
        QTest::newRow("url alphabet") << token(R"({"exp":1700000000,"n":"??>>"})") << qint64(1700000000000);
        QTest::newRow("empty pieces dropped")
            << (QStringLiteral(".h..") + token(R"({"exp":10})").section('.', 1, 1) + QStringLiteral("..x"))
            << qint64(10000);
        QTest::newRow("no dot") << QStringLiteral("abcdef") << qint64(-1);
        QTest::newRow("empty") << QString() << qint64(-1);
        QTest::newRow("no exp") << token(R"({"sub":"u1"})") << qint64(-1);
        QTest::newRow("exp as text") << token(R"({"exp":"1767225600"})") << qint64(-1);
        QTest::newRow("payload not an object") << token("[1767225600]") << qint64(-1);
        QTest::newRow("payload not JSON") << token("exp=1") << qint64(-1);
        QTest::newRow("length leaves remainder 1") << QStringLiteral("a.abcde.c") << qint64(-1);
        QTest::newRow("outside alphabet") << QStringLiteral("a.ab*d.c") << qint64(-1);
        QTest::newRow("beyond any date") << token(R"({"exp":1e300})") << qint64(-1);
    }

    void expiry()
    {
        QFETCH(QString, token);
        QFETCH(qint64, expected);
        const auto got = JWT::expiry(token);
        if (expected < 0) {
            QVERIFY(!got);
        } else {
            QVERIFY(got);
            QCOMPARE(got->toMSecsSinceEpoch(), expected);
        }
    }
};

QTEST_GUILESS_MAIN(JWTTest)
#include "tst_auth_jwt.moc"
