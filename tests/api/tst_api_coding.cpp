// The coding rules every record stands on: open enumerations, free-form JSON values,
// the date rule, error paths and the error envelope.

#include "RecordHarness.h"

#include "api/ErrorEnvelope.h"
#include "api/JSONCoding.h"
#include "api/JSONValue.h"
#include "api/OpenEnum.h"
#include "api/Save.h"
#include "api/Invite.h"

#include <QTest>

class TestCoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void intentDecoding_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("known");
        QTest::addColumn<int>("kase");
        QTest::newRow("Buy") << "Buy" << true << int(Intent::Buy);
        QTest::newRow("Visit") << "Visit" << true << int(Intent::Visit);
        QTest::newRow("Try") << "Try" << true << int(Intent::Try);
        QTest::newRow("Inspire") << "Inspire" << true << int(Intent::Inspire);
        QTest::newRow("lower case") << "buy" << false << int(Intent::Other);
        QTest::newRow("trailing space") << "Inspire " << false << int(Intent::Other);
        QTest::newRow("empty") << "" << false << int(Intent::Other);
        QTest::newRow("unicode") << QStringLiteral("Kaufen \u00e9\u2019") << false << int(Intent::Other);
    }
    void intentDecoding()
    {
        QFETCH(QString, raw);
        QFETCH(bool, known);
        QFETCH(int, kase);
        const Intent intent = Intent::fromJson(QJsonValue(raw));
        QCOMPARE(int(intent.value()), kase);
        QCOMPARE(intent.isOther(), !known);
        QCOMPARE(intent.rawValue(), raw);
        QCOMPARE(intent.toJson(), QJsonValue(raw));
        QCOMPARE(Intent::fromRawValue(raw).has_value(), known);
        // Written back byte for byte.
        QCOMPARE(encodeJson(intent), QJsonDocument(QJsonArray{raw}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
    }

    void saveStatusDecoding_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("kase");
        QTest::newRow("ready") << "ready" << int(SaveStatus::Ready);
        QTest::newRow("processing") << "processing" << int(SaveStatus::Processing);
        QTest::newRow("failed") << "failed" << int(SaveStatus::Failed);
        QTest::newRow("Ready") << "Ready" << int(SaveStatus::Other);
        QTest::newRow("other word") << "queued" << int(SaveStatus::Other);
    }
    void saveStatusDecoding()
    {
        QFETCH(QString, raw);
        QFETCH(int, kase);
        const SaveStatus status = SaveStatus::fromJson(QJsonValue(raw));
        QCOMPARE(int(status.value()), kase);
        QCOMPARE(status.toJson(), QJsonValue(raw));
    }

    void openEnumRejectsNonStrings_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("number") << QJsonValue(1);
        QTest::newRow("bool") << QJsonValue(true);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("array") << QJsonValue(QJsonArray{QStringLiteral("Buy")});
        QTest::newRow("object") << QJsonValue(QJsonObject{});
    }
    void openEnumRejectsNonStrings()
    {
        QFETCH(QJsonValue, value);
        QVERIFY_THROWS_EXCEPTION(DecodingError, Intent::fromJson(value));
        QVERIFY_THROWS_EXCEPTION(DecodingError, SaveStatus::fromJson(value));
    }

    void openEnumEqualityByRawValue()
    {
        const Intent unknownBuy = Intent::unknown(QStringLiteral("Buy"));
        QVERIFY(unknownBuy.isOther());
        QCOMPARE(unknownBuy, Intent(Intent::Buy));
        QCOMPARE(qHash(unknownBuy), qHash(Intent(Intent::Buy)));
        QVERIFY(Intent::unknown(QStringLiteral("buy")) != Intent(Intent::Buy));
        QVERIFY(Intent(Intent::Visit) != Intent(Intent::Try));
        QCOMPARE(SaveStatus::unknown(QStringLiteral("ready")), SaveStatus(SaveStatus::Ready));
        QCOMPARE(Intent(), Intent::unknown(QString()));
    }

    void intentAll()
    {
        const QList<Intent> expected = {Intent::Buy, Intent::Visit, Intent::Try, Intent::Inspire};
        QCOMPARE(Intent::all(), expected);
        for (const Intent &intent : Intent::all())
            QVERIFY(!intent.isOther());
    }

    void jsonValueDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("kind");
        QTest::addColumn<JSONValue>("expected");
        QTest::newRow("true is a bool") << QByteArray("true") << int(JSONValue::Kind::Bool) << JSONValue(true);
        QTest::newRow("1 is a number") << QByteArray("1") << int(JSONValue::Kind::Number) << JSONValue(1.0);
        QTest::newRow("\"1\" is a string") << QByteArray("\"1\"") << int(JSONValue::Kind::String) << JSONValue("1");
        QTest::newRow("null") << QByteArray("null") << int(JSONValue::Kind::Null) << JSONValue();
        QTest::newRow("empty array") << QByteArray("[]") << int(JSONValue::Kind::Array) << JSONValue(JSONValue::Array{});
        QTest::newRow("empty object") << QByteArray("{}") << int(JSONValue::Kind::Object) << JSONValue(JSONValue::Object{});
        QTest::newRow("null member stays") << QByteArray("{\"a\":null}") << int(JSONValue::Kind::Object)
                                           << JSONValue(JSONValue::Object{{QStringLiteral("a"), JSONValue()}});
        QTest::newRow("2^53+1 rounds") << QByteArray("9007199254740993") << int(JSONValue::Kind::Number)
                                       << JSONValue(9007199254740992.0);
        QTest::newRow("nested") << QByteArray("[1,\"x\",[false],{\"k\":2.5}]") << int(JSONValue::Kind::Array)
                                << JSONValue(JSONValue::Array{1, "x", JSONValue::Array{false},
                                                              JSONValue::Object{{QStringLiteral("k"), 2.5}}});
    }
    void jsonValueDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, kind);
        QFETCH(JSONValue, expected);
        const JSONValue value = decodeJson<JSONValue>(json);
        QCOMPARE(int(value.kind()), kind);
        QCOMPARE(value, expected);
        QCOMPARE(qHash(value), qHash(expected));
        // Round trip.
        QCOMPARE(decodeJson<JSONValue>(encodeJson(value)), value);
    }

    void jsonValueNumberWriting_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("3.0") << 3.0 << QByteArray("3");
        QTest::newRow("2.5") << 2.5 << QByteArray("2.5");
        QTest::newRow("-7") << -7.0 << QByteArray("-7");
        QTest::newRow("10^15") << 1e15 << QByteArray("1000000000000000");
        QTest::newRow("2^53-1") << 9007199254740991.0 << QByteArray("9007199254740991");
        QTest::newRow("0.1") << 0.1 << QByteArray("0.1");
    }
    void jsonValueNumberWriting()
    {
        QFETCH(double, number);
        QFETCH(QByteArray, written);
        QCOMPARE(encodeJson(JSONValue(number)), written);
        QCOMPARE(*decodeJson<JSONValue>(written).number(), number);
    }

    void jsonValueLargeNumbersReadBack()
    {
        for (double n : {9007199254740992.0, 1e300, -1.5e-300, 123456789.125}) {
            const QByteArray written = encodeJson(JSONValue(n));
            QCOMPARE(*decodeJson<JSONValue>(written).number(), n);
        }
        QVERIFY_THROWS_EXCEPTION(EncodingError, encodeJson(JSONValue(qInf())));
        QVERIFY_THROWS_EXCEPTION(EncodingError, encodeJson(JSONValue(JSONValue::Array{1, JSONValue::Object{{QStringLiteral("n"), qQNaN()}}})));
    }

    void jsonValueAccessors()
    {
        QCOMPARE(JSONValue(1.0).string(), std::nullopt);
        QCOMPARE(JSONValue(true).string(), std::nullopt);
        QCOMPARE(JSONValue("a").string(), QStringLiteral("a"));
        const JSONValue object = decodeJson<JSONValue>("{\"reason\":\"expired\",\"n\":2,\"z\":null}");
        QCOMPARE(object[QStringLiteral("reason")]->string(), QStringLiteral("expired"));
        QCOMPARE(object[QStringLiteral("n")]->number(), 2.0);
        QVERIFY(object[QStringLiteral("z")]->isNull());
        QCOMPARE(object[QStringLiteral("missing")], std::nullopt);
        QCOMPARE(object.object()->size(), 3);
        // Member order plays no part.
        QCOMPARE(decodeJson<JSONValue>("{\"a\":1,\"b\":[2,3]}"), decodeJson<JSONValue>("{\"b\":[2,3],\"a\":1.0}"));
        QVERIFY(decodeJson<JSONValue>("[1,2]") != decodeJson<JSONValue>("[2,1]"));
        QVERIFY(JSONValue("1") != JSONValue(1));
    }

    void dateReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("msecs"); // -1: rejected
        const qint64 base = 1767261600000; // 2026-01-01T10:00:00Z
        QTest::newRow("whole seconds Z") << "2026-01-01T10:00:00Z" << base;
        QTest::newRow("milliseconds Z") << "2026-01-01T10:00:00.123Z" << base + 123;
        QTest::newRow("one fraction digit") << "2026-01-01T10:00:00.5Z" << base + 500;
        QTest::newRow("microseconds") << "2026-01-01T10:00:00.123456Z" << base + 123;
        QTest::newRow("offset without colon") << "2026-01-01T12:00:00+0200" << base;
        QTest::newRow("offset with colon") << "2026-01-01T05:30:00-04:30" << base;
        QTest::newRow("fraction and offset") << "2026-01-01T11:00:00.250+01:00" << base + 250;
        QTest::newRow("leap day") << "2024-02-29T00:00:00Z" << qint64(1709164800000);
        QTest::newRow("before 1970") << "1969-12-31T23:59:59Z" << qint64(-1000);
        QTest::newRow("no zone") << "2026-01-01T10:00:00" << qint64(-1);
        QTest::newRow("date only") << "2026-01-01" << qint64(-1);
        QTest::newRow("space separator") << "2026-01-01 10:00:00Z" << qint64(-1);
        QTest::newRow("month 13") << "2026-13-01T10:00:00Z" << qint64(-1);
        QTest::newRow("30 February") << "2026-02-30T10:00:00Z" << qint64(-1);
        QTest::newRow("hour 24") << "2026-01-01T24:00:00Z" << qint64(-1);
        QTest::newRow("empty fraction") << "2026-01-01T10:00:00.Z" << qint64(-1);
        QTest::newRow("trailing text") << "2026-01-01T10:00:00Zx" << qint64(-1);
        QTest::newRow("free words") << "next week" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
    }
    void dateReading()
    {
        QFETCH(QString, text);
        QFETCH(qint64, msecs);
        const auto date = json::parseDate(text);
        if (msecs == -1) {
            QVERIFY(!date);
            try {
                (void)json::Coder<QDateTime>::decode(QJsonValue(text));
                QFAIL("decoded");
            } catch (const DecodingError &e) {
                QCOMPARE(e.reason(), QStringLiteral("bad date ") + text);
            }
            return;
        }
        QVERIFY(date);
        QCOMPARE(date->toMSecsSinceEpoch(), msecs);
        QCOMPARE(date->timeSpec(), Qt::UTC);
    }

    void dateWriting_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("written");
        QTest::newRow("UTC") << QDateTime::fromMSecsSinceEpoch(1767261600000, Qt::UTC) << "2026-01-01T10:00:00Z";
        QTest::newRow("fraction dropped") << QDateTime::fromMSecsSinceEpoch(1767261600999, Qt::UTC)
                                          << "2026-01-01T10:00:00Z";
        QTest::newRow("offset zone") << QDateTime::fromMSecsSinceEpoch(1767261600000, Qt::OffsetFromUTC, 7200)
                                     << "2026-01-01T10:00:00Z";
        QTest::newRow("before 1970, fraction") << QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC)
                                               << "1969-12-31T23:59:58Z";
    }
    void dateWriting()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, written);
        QCOMPARE(json::formatDate(date), written);
        QCOMPARE(json::Coder<QDateTime>::encode(date), QJsonValue(written));
        QVERIFY_THROWS_EXCEPTION(EncodingError, json::formatDate(QDateTime()));
    }

    void errorPaths()
    {
        DecodingError e(QStringLiteral("missing"), QStringLiteral("id"));
        e.prependKey(QStringLiteral("project"));
        e.prependIndex(3);
        e.prependKey(QStringLiteral("items"));
        QCOMPARE(e.path(), QStringLiteral("items[3].project.id"));
        QCOMPARE(e.message(), QStringLiteral("items[3].project.id: missing"));
        QCOMPARE(QByteArray(e.what()), QByteArray("items[3].project.id: missing"));
        // A caller that decodes a member on its own names where it sits.
        try {
            (void)PersonRef::fromJson(QJsonObject{{QStringLiteral("id"), 1}}, QStringLiteral("items[3].addedBy"));
            QFAIL("decoded");
        } catch (const DecodingError &failure) {
            QCOMPARE(failure.message(), QStringLiteral("items[3].addedBy.id: expected a string, found a number"));
        }
        DecodingError top(QStringLiteral("expected an object, found an array"));
        QCOMPARE(top.message(), QStringLiteral("expected an object, found an array"));
    }

    void errorEnvelope_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failure"); // empty: decodes
        QTest::newRow("code and message") << QByteArray("{\"error\":{\"code\":\"NOT_FOUND\",\"message\":\"Gone\"}}") << "";
        QTest::newRow("extra keys") << QByteArray("{\"x\":1,\"error\":{\"code\":\"A\",\"message\":\"\",\"y\":[],\"details\":null}}")
                                    << "";
        QTest::newRow("no error") << QByteArray("{\"code\":\"A\",\"message\":\"B\"}") << "error: missing";
        QTest::newRow("error null") << QByteArray("{\"error\":null}") << "error: null";
        QTest::newRow("code a number") << QByteArray("{\"error\":{\"code\":5,\"message\":\"B\"}}")
                                       << "error.code: expected a string, found a number";
        QTest::newRow("no message") << QByteArray("{\"error\":{\"code\":\"A\"}}") << "error.message: missing";
        QTest::newRow("details not an object") << QByteArray("{\"error\":{\"code\":\"A\",\"message\":\"B\",\"details\":[]}}")
                                               << "error.details: expected an object, found an array";
        QTest::newRow("html page") << QByteArray("<html><body>Bad gateway</body></html>") << "not JSON";
        QTest::newRow("array") << QByteArray("[]") << "expected an object, found an array";
    }
    void errorEnvelope()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, failure);
        const QString message = failureOf<ErrorEnvelope>(json);
        if (failure.isEmpty())
            QCOMPARE(message, QString());
        else
            QVERIFY2(message.startsWith(failure), qPrintable(message));
    }

    void errorEnvelopeDetails()
    {
        const auto envelope = decodeJson<ErrorEnvelope>(
            "{\"error\":{\"code\":\"VALIDATION_FAILED\",\"message\":\"No\",\"details\":{\"reason\":\"expired\",\"n\":3,\"o\":{\"a\":[1,null]},\"z\":null}}}");
        QCOMPARE(envelope.error.code, QStringLiteral("VALIDATION_FAILED"));
        QCOMPARE(envelope.error.message, QStringLiteral("No"));
        QVERIFY(envelope.error.details);
        const auto &details = *envelope.error.details;
        QCOMPARE(details.size(), 4);
        QCOMPARE(details[QStringLiteral("reason")], JSONValue("expired"));
        QCOMPARE(details[QStringLiteral("n")], JSONValue(3));
        QCOMPARE(details[QStringLiteral("o")],
                 JSONValue(JSONValue::Object{{QStringLiteral("a"), JSONValue::Array{1, JSONValue()}}}));
        QVERIFY(details[QStringLiteral("z")].isNull());
        QCOMPARE(decodeJson<ErrorEnvelope>("{\"error\":{\"code\":\"A\",\"message\":\"B\"}}").error.details, std::nullopt);
    }

    // Whole answers are read straight from the text; strings come out as a parsed
    // document gives them.
    void readerStrings_data()
    {
        QTest::addColumn<QByteArray>("literal");
        QTest::newRow("plain") << QByteArray("\"Kai\"");
        QTest::newRow("empty") << QByteArray("\"\"");
        QTest::newRow("escapes") << QByteArray("\"a\\\"b\\\\c\\/d\\be\\ff\\ng\\rh\\ti\"");
        QTest::newRow("unicode escape") << QByteArray("\"caf\\u00e9 \\u2019\"");
        QTest::newRow("surrogate pair") << QByteArray("\"\\ud83d\\ude00\"");
        QTest::newRow("raw UTF-8") << QByteArray("\"caf\xc3\xa9 \xf0\x9f\x98\x80\"");
        QTest::newRow("UTF-8 and escapes") << QByteArray("\"\xc3\xa9\\n\xc3\xa9\"");
    }
    void readerStrings()
    {
        QFETCH(QByteArray, literal);
        const QByteArray text = "{\"id\":\"p\",\"name\":" + literal + "}";
        const QString expected = QJsonDocument::fromJson(text).object().value(QStringLiteral("name")).toString();
        QVERIFY(!QJsonDocument::fromJson(text).isNull());
        QCOMPARE(decodeJson<PersonRef>(text).name, expected);
        // The same string as a key of a member nobody reads.
        const QByteArray skipped = "{" + literal + ":[1,{\"a\":" + literal + "}],\"id\":\"p\",\"name\":\"n\"}";
        QCOMPARE(decodeJson<PersonRef>(skipped).name, QStringLiteral("n"));
    }

    void readerSyntax_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("blank") << QByteArray("  ");
        QTest::newRow("trailing comma") << QByteArray("{\"id\":\"a\",\"name\":\"b\",}");
        QTest::newRow("missing comma") << QByteArray("{\"id\":\"a\" \"name\":\"b\"}");
        QTest::newRow("missing colon") << QByteArray("{\"id\" \"a\",\"name\":\"b\"}");
        QTest::newRow("single quotes") << QByteArray("{\"id\":'a',\"name\":\"b\"}");
        QTest::newRow("unquoted key") << QByteArray("{id:\"a\",\"name\":\"b\"}");
        QTest::newRow("unterminated") << QByteArray("{\"id\":\"a,\"name\":\"b\"}");
        QTest::newRow("raw line break") << QByteArray("{\"id\":\"a\nb\",\"name\":\"b\"}");
        QTest::newRow("bad escape") << QByteArray("{\"id\":\"a\\x\",\"name\":\"b\"}");
        QTest::newRow("short unicode escape") << QByteArray("{\"id\":\"\\u12\",\"name\":\"b\"}");
        QTest::newRow("bad UTF-8") << QByteArray("{\"id\":\"\xff\",\"name\":\"b\"}");
        QTest::newRow("bad UTF-8 in a skipped member") << QByteArray("{\"x\":\"\xc3\",\"id\":\"a\",\"name\":\"b\"}");
        QTest::newRow("leading zero") << QByteArray("{\"x\":01,\"id\":\"a\",\"name\":\"b\"}");
        QTest::newRow("bare point") << QByteArray("{\"x\":1.,\"id\":\"a\",\"name\":\"b\"}");
        QTest::newRow("lone minus") << QByteArray("{\"x\":-,\"id\":\"a\",\"name\":\"b\"}");
        QTest::newRow("plus sign") << QByteArray("{\"x\":+1,\"id\":\"a\",\"name\":\"b\"}");
        QTest::newRow("leading point") << QByteArray("{\"x\":.5,\"id\":\"a\",\"name\":\"b\"}");
        QTest::newRow("bad literal") << QByteArray("{\"x\":tru,\"id\":\"a\",\"name\":\"b\"}");
        QTest::newRow("unclosed array") << QByteArray("{\"x\":[1,2,\"id\":\"a\",\"name\":\"b\"}");
        QTest::newRow("unclosed object") << QByteArray("{\"id\":\"a\",\"name\":\"b\"");
        QTest::newRow("two values") << QByteArray("{\"id\":\"a\",\"name\":\"b\"}{}");
        QTest::newRow("very deep") << "{\"x\":" + QByteArray(5000, '[') + QByteArray(5000, ']') + ",\"id\":\"a\",\"name\":\"b\"}";
    }
    // The reader holds to the JSON grammar (RFC 8259), a little stricter than the
    // document parser, which lets raw line breaks, unknown escapes and "1." or ".5" pass.
    // A syntax error inside a member names the member.
    void readerSyntax()
    {
        QFETCH(QByteArray, text);
        try {
            (void)decodeJson<PersonRef>(text);
            QFAIL("decoded");
        } catch (const DecodingError &e) {
            QVERIFY2(e.message().contains(QLatin1String("not JSON (")), qPrintable(e.message()));
        }
    }

    void readerNumbers_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<qint64>("value"); // -1: not a whole number
        QTest::newRow("plain") << QByteArray("8") << qint64(8);
        QTest::newRow("negative zero") << QByteArray("-0") << qint64(0);
        QTest::newRow("whole fraction") << QByteArray("8.0") << qint64(8);
        QTest::newRow("exponent") << QByteArray("1e2") << qint64(100);
        QTest::newRow("beyond 2^53") << QByteArray("9007199254740993") << qint64(9007199254740993);
        QTest::newRow("largest") << QByteArray("9223372036854775807") << qint64(9223372036854775807);
        QTest::newRow("fraction") << QByteArray("12.5") << qint64(-1);
        QTest::newRow("beyond 64 bits") << QByteArray("1e19") << qint64(-1);
    }
    void readerNumbers()
    {
        QFETCH(QByteArray, number);
        QFETCH(qint64, value);
        const QByteArray text = "{\"token\":\"t\",\"url\":\"u\",\"memberLimit\":" + number + ",\"members\":1}";
        qint64 direct = -1;
        qint64 tree = -1;
        try {
            direct = decodeJson<Invite>(text).memberLimit;
        } catch (const DecodingError &e) {
            QVERIFY2(e.message().startsWith(QLatin1String("memberLimit: expected a whole number")), qPrintable(e.message()));
        }
        try {
            tree = Invite::fromJson(json::parse(text)).memberLimit;
        } catch (const DecodingError &e) {
            QVERIFY2(e.message().startsWith(QLatin1String("memberLimit: expected a whole number")), qPrintable(e.message()));
        }
        QCOMPARE(direct, value);
        QCOMPARE(tree, value);
    }

    void writerStrings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("Kai");
        QTest::newRow("quotes and backslashes") << QStringLiteral("a\"b\\c/d");
        QTest::newRow("control characters") << QString::fromUtf16(u"\b\f\n\r\t\u0001\u001f\u007f");
        QTest::newRow("non-ASCII") << QString::fromUtf16(u"caf\u00e9 \u2019 \U0001F600");
        QTest::newRow("empty") << QString();
    }
    void writerStrings()
    {
        QFETCH(QString, text);
        const PersonRef person{.id = QStringLiteral("p"), .name = text};
        const QByteArray written = encodeJson(person);
        QCOMPARE(decodeJson<PersonRef>(written), person);
        QCOMPARE(QJsonDocument::fromJson(written).object().value(QStringLiteral("name")).toString(), text);
        QVERIFY(!written.contains('\n'));
        QCOMPARE(written, QJsonDocument(person.toJson()).toJson(QJsonDocument::Compact));
    }

    void writerNumbers_data()
    {
        QTest::addColumn<double>("number");
        for (double d : {240.0, 240.5, 1e15, 9007199254740992.0, 18014398509481984.0, 1e18, -1e16, 1e300, 0.1, -0.0,
                         5e-324, 123456789.125})
            QTest::addRow("%g", d) << d;
    }
    // Doubles are written as QJsonDocument writes them, and read back the same.
    void writerNumbers()
    {
        QFETCH(double, number);
        JSONWriter writer;
        writer.number(number);
        const QByteArray written = writer.take();
        const QByteArray qt = QJsonDocument(QJsonArray{number}).toJson(QJsonDocument::Compact);
        QCOMPARE(written, qt.mid(1, qt.size() - 2));
        QCOMPARE(decodeJson<JSONValue>(written).number(), number);
    }

    void writerOrder()
    {
        Save save;
        save.id = QStringLiteral("s");
        save.origin = QStringLiteral("link");
        save.why = QStringLiteral("w");
        save.createdAt = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
        // Members in declaration order, absent optionals left out.
        const QByteArray expected =
            "{\"id\":\"s\",\"origin\":\"link\",\"title\":\"\",\"meta\":\"\",\"kind\":\"\",\"intent\":\"\","
            "\"intentSetByUser\":false,\"why\":\"w\",\"tone\":\"\",\"tags\":[],\"source\":{\"app\":\"\",\"handle\":\"\"},"
            "\"status\":\"\",\"createdAt\":\"1970-01-01T00:00:00Z\"}";
        QCOMPARE(encodeJson(save), expected);
        QCOMPARE(QJsonDocument::fromJson(encodeJson(save)).object(), save.toJson());
        save.h = qInf();
        QVERIFY_THROWS_EXCEPTION(EncodingError, encodeJson(save));
    }

    void readerLayout()
    {
        // Blanks everywhere, a byte order mark, members in any order.
        const QByteArray text = "\xef\xbb\xbf \r\n{ \"name\" :\t\"b\" ,\n \"id\": \"a\" } \n";
        const PersonRef person = decodeJson<PersonRef>(text);
        QCOMPARE(person.id, QStringLiteral("a"));
        QCOMPARE(person.name, QStringLiteral("b"));
        QCOMPARE(decodeJson<JSONValue>(" [ 1 , \"x\" ] "), JSONValue(JSONValue::Array{1, "x"}));
    }
};

QTEST_GUILESS_MAIN(TestCoding)
#include "tst_api_coding.moc"
