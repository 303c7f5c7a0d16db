// The coding rules every record stands on: open enumerations, free-form JSON values,
// the date rule, error paths, the error envelope, and the one set of syntax rules that
// every JSON text meets.

#include "RecordHarness.h"

#include "api/ErrorEnvelope.h"
#include "api/JSONCoding.h"
#include "api/JSONValue.h"
#include "api/Invite.h"
#include "api/OpenEnum.h"
#include "api/Page.h"
#include "api/RawJSON.h"
#include "api/Save.h"

#include <QTest>

#include <limits>

// Records can be read and written in two ways: through Qt's JSON tree with fromJson() and
// toJson(), and straight from and to text with decodeJson() and encodeJson(). Many tests hold one
// way against the other, so a change to one must be made in both.
class TestCoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A word outside the four known ones decodes to Other and keeps its exact text. "buy" and
    // "Inspire " show that neither case nor blanks are evened out.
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
        // fromRawValue() is the strict way in: it gives nothing for an unknown word, whereas
        // fromJson() above turns the same word into an Other that remembers it.
        QCOMPARE(Intent::fromRawValue(raw).has_value(), known);
        // Written back byte for byte.
        QCOMPARE(encodeJson(intent), QJsonDocument(QJsonArray{raw}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
    }

    // The same rules for a second enumeration. "queued" is the kind of word a newer service might
    // send, and it must survive being read and written back.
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

    // Open means open to unknown words, not to other types. A null or a number is an error and
    // does not become Other.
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

    // Equality looks at the raw text and not at the case. A value made by unknown("Buy") reports
    // isOther(), yet it equals Intent::Buy.
    void openEnumEqualityByRawValue()
    {
        const Intent unknownBuy = Intent::unknown(QStringLiteral("Buy"));
        QVERIFY(unknownBuy.isOther());
        QCOMPARE(unknownBuy, Intent(Intent::Buy));
        // Equal values must have equal hashes, or a QSet or QHash could hold both forms of "Buy"
        // side by side. The hash therefore has to come from the raw text as well.
        QCOMPARE(qHash(unknownBuy), qHash(Intent(Intent::Buy)));
        QVERIFY(Intent::unknown(QStringLiteral("buy")) != Intent(Intent::Buy));
        QVERIFY(Intent(Intent::Visit) != Intent(Intent::Try));
        QCOMPARE(SaveStatus::unknown(QStringLiteral("ready")), SaveStatus(SaveStatus::Ready));
        // A default-made value is the unknown word with empty text. That is why writerOrder()
        // finds "intent" and "status" written as empty strings.
        QCOMPARE(Intent(), Intent::unknown(QString()));
    }

    // all() lists the known cases in a fixed order, and callers may rely on it. Other is left out,
    // since it has no single text to offer.
    void intentAll()
    {
        const QList<Intent> expected = {Intent::Buy, Intent::Visit, Intent::Try, Intent::Inspire};
        QCOMPARE(Intent::all(), expected);
        for (const Intent &intent : Intent::all())
            QVERIFY(!intent.isOther());
    }

    // The kind is checked apart from the value, so that true, 1 and "1" cannot pass for one
    // another.
    void jsonValueDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("kind");
        QTest::addColumn<JSONValue>("expected");
        QTest::newRow("true is a bool") << QByteArray("true") << int(JSONValue::Kind::Bool) << JSONValue(true);
        QTest::newRow("1 is a number") << QByteArray("1") << int(JSONValue::Kind::Number) << JSONValue(1.0);
        QTest::newRow("\"1\" is a string") << QByteArray("\"1\"") << int(JSONValue::Kind::String) << JSONValue("1");
        QTest::newRow("null") << QByteArray("null") << int(JSONValue::Kind::Null) << JSONValue();
        QTest::newRow("empty array") << QByteArray("[]") << int(JSONValue::Kind::Array)
                                     << JSONValue(JSONValue::Array{});
        QTest::newRow("empty object") << QByteArray("{}") << int(JSONValue::Kind::Object)
                                      << JSONValue(JSONValue::Object{});
        // A member that is null stays in the object as a null value. Dropping it would make it
        // look the same as a missing member, which jsonValueAccessors() tells apart.
        QTest::newRow("null member stays") << QByteArray("{\"a\":null}") << int(JSONValue::Kind::Object)
                                           << JSONValue(JSONValue::Object{{QStringLiteral("a"), JSONValue()}});
        // Numbers here are doubles, which hold each whole number just up to 2^53. 9007199254740993
        // lies halfway between two doubles and rounds to the even one, 9007199254740992.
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
        // Two trees that compare equal must also hash equal, nested arrays and objects included.
        QCOMPARE(qHash(value), qHash(expected));
        // Round trip.
        QCOMPARE(decodeJson<JSONValue>(encodeJson(value)), value);
    }

    // Whole numbers are written without a fraction or an exponent, up to 10^15 and 2^53-1 in these
    // rows. A 3.0 that came in as 3 thus goes out as 3 again.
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

    // For very large and very small numbers the exact text is left open here; what counts is that
    // reading it gives the number back.
    void jsonValueLargeNumbersReadBack()
    {
        for (double n : {9007199254740992.0, 1e300, -1.5e-300, 123456789.125}) {
            const QByteArray written = encodeJson(JSONValue(n));
            QCOMPARE(*decodeJson<JSONValue>(written).number(), n);
        }
        // JSON has no way to write infinity or NaN, so encoding throws instead of writing null or
        // a word. The second case shows that this also holds for a number deep inside a tree.
        QVERIFY_THROWS_EXCEPTION(EncodingError, encodeJson(JSONValue(qInf())));
        QVERIFY_THROWS_EXCEPTION(
            EncodingError,
            encodeJson(JSONValue(JSONValue::Array{1, JSONValue::Object{{QStringLiteral("n"), qQNaN()}}})));
    }

    // An accessor gives a value just when the kind fits. It does not convert: the number 1 has no
    // string, and neither has true.
    void jsonValueAccessors()
    {
        QCOMPARE(JSONValue(1.0).string(), std::nullopt);
        QCOMPARE(JSONValue(true).string(), std::nullopt);
        QCOMPARE(JSONValue("a").string(), QStringLiteral("a"));
        const JSONValue object = decodeJson<JSONValue>("{\"reason\":\"expired\",\"n\":2,\"z\":null}");
        QCOMPARE(object[QStringLiteral("reason")]->string(), QStringLiteral("expired"));
        QCOMPARE(object[QStringLiteral("n")]->number(), 2.0);
        QVERIFY(object[QStringLiteral("z")]->isNull());
        // A missing member gives no value at all, while "z" above gives a value that is null.
        // Callers need both checks if the difference matters to them.
        QCOMPARE(object[QStringLiteral("missing")], std::nullopt);
        QCOMPARE(object.object()->size(), 3);
        // Member order plays no part.
        QCOMPARE(decodeJson<JSONValue>("{\"a\":1,\"b\":[2,3]}"), decodeJson<JSONValue>("{\"b\":[2,3],\"a\":1.0}"));
        // The order of elements counts in an array, unlike the order of members in an object.
        QVERIFY(decodeJson<JSONValue>("[1,2]") != decodeJson<JSONValue>("[2,1]"));
        QVERIFY(JSONValue("1") != JSONValue(1));
    }

    // Times are given in milliseconds since 1970. The value -1 marks a rejected text, so the
    // instant one millisecond before 1970 cannot be a row here; "before 1970" uses a whole second,
    // -1000.
    void dateReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("msecs"); // -1: rejected
        const qint64 base = 1767261600000; // 2026-01-01T10:00:00Z
        QTest::newRow("whole seconds Z") << "2026-01-01T10:00:00Z" << base;
        QTest::newRow("milliseconds Z") << "2026-01-01T10:00:00.123Z" << base + 123;
        QTest::newRow("one fraction digit") << "2026-01-01T10:00:00.5Z" << base + 500;
        // Digits beyond the milliseconds are cut off, not rounded: .123456 counts as 123 ms.
        QTest::newRow("microseconds") << "2026-01-01T10:00:00.123456Z" << base + 123;
        QTest::newRow("offset without colon") << "2026-01-01T12:00:00+0200" << base;
        // A negative offset is added to reach UTC: 05:30 and 4 hours 30 minutes make 10:00, the
        // same instant as `base`.
        QTest::newRow("offset with colon") << "2026-01-01T05:30:00-04:30" << base;
        QTest::newRow("fraction and offset") << "2026-01-01T11:00:00.250+01:00" << base + 250;
        QTest::newRow("leap day") << "2024-02-29T00:00:00Z" << qint64(1709164800000);
        QTest::newRow("before 1970") << "1969-12-31T23:59:59Z" << qint64(-1000);
        QTest::newRow("no zone") << "2026-01-01T10:00:00" << qint64(-1);
        QTest::newRow("date only") << "2026-01-01" << qint64(-1);
        QTest::newRow("space separator") << "2026-01-01 10:00:00Z" << qint64(-1);
        QTest::newRow("month 13") << "2026-13-01T10:00:00Z" << qint64(-1);
        QTest::newRow("30 February") << "2026-02-30T10:00:00Z" << qint64(-1);
        // Hour 24 is refused and not taken as midnight of the next day.
        QTest::newRow("hour 24") << "2026-01-01T24:00:00Z" << qint64(-1);
        QTest::newRow("empty fraction") << "2026-01-01T10:00:00.Z" << qint64(-1);
        QTest::newRow("trailing text") << "2026-01-01T10:00:00Zx" << qint64(-1);
        QTest::newRow("free words") << "next week" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
        // Only instants the writer can write again: years 1 to 9999 in UTC.
        QTest::newRow("first instant of year 1") << "0001-01-01T00:00:00Z" << qint64(-62135596800000);
        // The upper edge is the last millisecond of the year 9999. The span is checked in UTC,
        // after the offset has been applied, as the rows below show.
        QTest::newRow("last instant of 9999") << "9999-12-31T23:59:59.999Z" << qint64(253402300799999);
        QTest::newRow("year 0") << "0000-12-31T23:59:59Z" << qint64(-1);
        QTest::newRow("offset back into year 0") << "0000-01-01T00:00:00+00:01" << qint64(-1);
        // The text itself names year 1, but taking off one hour gives 23:30 on the last day of
        // year 0.
        QTest::newRow("offset back before year 1") << "0001-01-01T00:30:00+01:00" << qint64(-1);
        // The other way round: 23:30 plus one hour is 00:30 on 1 January 10000, one year more than
        // the four digits can show.
        QTest::newRow("offset on into year 10000") << "9999-12-31T23:30:00-01:00" << qint64(-1);
    }
    // Each text goes through both entrances. json::parseDate() answers with an empty optional,
    // while decodeJson<QDateTime>() throws and names the text it could not read.
    void dateReading()
    {
        QFETCH(QString, text);
        QFETCH(qint64, msecs);
        const auto date = json::parseDate(text);
        // json::write() adds the quotes and escapes, which gives decodeJson() a proper JSON string
        // even for an empty text.
        const QByteArray quoted = json::write(QJsonValue(text));
        if (msecs == -1) {
            QVERIFY(!date);
            try {
                (void)decodeJson<QDateTime>(quoted);
                QFAIL("decoded");
            } catch (const DecodingError &e) {
                QCOMPARE(e.reason(), QStringLiteral("bad date ") + text);
            }
            return;
        }
        QVERIFY(date);
        QCOMPARE(date->toMSecsSinceEpoch(), msecs);
        // Whatever offset the text had, the result is in UTC, so the offset itself is not kept.
        QCOMPARE(date->timeSpec(), Qt::UTC);
        QCOMPARE(decodeJson<QDateTime>(quoted), *date);
        // Whatever reads can be written again, and reads back to the same second.
        const qint64 second = msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0);
        // `second` is rounded down, because C++ division cuts towards zero. For -1500 ms the
        // quotient is -1 and the remainder -500, so one more is taken off to give -2, which is the
        // second that the writer's own row for -1500 expects.
        QCOMPARE(json::parseDate(json::formatDate(*date))->toMSecsSinceEpoch(), second * 1000);
    }

    // An empty `written` stands for a date that the writer must refuse. The others are written in
    // UTC, in whole seconds and with a Z.
    void dateWriting_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("written");
        QTest::newRow("UTC") << QDateTime::fromMSecsSinceEpoch(1767261600000, Qt::UTC) << "2026-01-01T10:00:00Z";
        // 999 ms are dropped, not rounded up to the next second.
        QTest::newRow("fraction dropped")
            << QDateTime::fromMSecsSinceEpoch(1767261600999, Qt::UTC) << "2026-01-01T10:00:00Z";
        QTest::newRow("offset zone") << QDateTime::fromMSecsSinceEpoch(1767261600000, Qt::OffsetFromUTC, 7200)
                                     << "2026-01-01T10:00:00Z";
        // Before 1970 dropping the fraction still means going back in time: -1500 ms becomes
        // 23:59:58 and not 23:59:59.
        QTest::newRow("before 1970, fraction")
            << QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC) << "1969-12-31T23:59:58Z";
        QTest::newRow("first instant of year 1")
            << QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC) << "0001-01-01T00:00:00Z";
        // One millisecond before the earliest date that can be written. The refusal looks at the
        // exact instant, not at a rounded one.
        QTest::newRow("just before year 1") << QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC).addMSecs(-1) << "";
        QTest::newRow("year 10000") << QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC) << "";
        QTest::newRow("invalid") << QDateTime() << "";
    }
    void dateWriting()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, written); // empty: out of the writer's span
        // Both the plain formatter and the encoder must throw. An invalid QDateTime is treated
        // like one outside the span, so no empty date text ever gets out this way.
        if (written.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(EncodingError, json::formatDate(date));
            QVERIFY_THROWS_EXCEPTION(EncodingError, encodeJson(date));
            return;
        }
        QCOMPARE(json::formatDate(date), written);
        QCOMPARE(encodeJson(date), '"' + written.toLatin1() + '"');
    }

    // An error starts where the fault is and gains its path on the way out, with each level
    // putting its own name in front. Here "id" becomes "project.id", then "[3].project.id", then
    // "items[3].project.id". Calling these in the other order would give a wrong path.
    void errorPaths()
    {
        DecodingError e(QStringLiteral("missing"), QStringLiteral("id"));
        e.prependKey(QStringLiteral("project"));
        e.prependIndex(3);
        e.prependKey(QStringLiteral("items"));
        QCOMPARE(e.path(), QStringLiteral("items[3].project.id"));
        QCOMPARE(e.message(), QStringLiteral("items[3].project.id: missing"));
        // what() must hold the same text as message(), so it has to be kept up to date with each
        // piece that is put in front.
        QCOMPARE(QByteArray(e.what()), QByteArray("items[3].project.id: missing"));
        // A caller that decodes a member on its own names where it sits.
        try {
            (void)PersonRef::fromJson(QJsonObject{{QStringLiteral("id"), 1}}, QStringLiteral("items[3].addedBy"));
            QFAIL("decoded");
        } catch (const DecodingError &failure) {
            // The path handed to fromJson() becomes the start of the error's path, and the failing
            // member "id" is joined to it with a dot.
            QCOMPARE(failure.message(), QStringLiteral("items[3].addedBy.id: expected a string, found a number"));
        }
        // An error at the top of the text has no path, and then its message has no leading colon
        // either.
        DecodingError top(QStringLiteral("expected an object, found an array"));
        QCOMPARE(top.message(), QStringLiteral("expected an object, found an array"));
    }

    // The failure column is the start of the expected message. An empty one means that the text
    // must decode.
    void errorEnvelope_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failure"); // empty: decodes
        QTest::newRow("code and message")
            << QByteArray("{\"error\":{\"code\":\"NOT_FOUND\",\"message\":\"Gone\"}}") << "";
        // Unknown keys are passed over at both levels, and "details" may be null without making
        // the envelope fail.
        QTest::newRow("extra keys") << QByteArray(
            "{\"x\":1,\"error\":{\"code\":\"A\",\"message\":\"\",\"y\":[],\"details\":null}}")
                                    << "";
        QTest::newRow("no error") << QByteArray("{\"code\":\"A\",\"message\":\"B\"}") << "error: missing";
        // A member that is null and a member that is missing give different messages, which helps
        // to tell the two apart in a log.
        QTest::newRow("error null") << QByteArray("{\"error\":null}") << "error: null";
        QTest::newRow("code a number") << QByteArray("{\"error\":{\"code\":5,\"message\":\"B\"}}")
                                       << "error.code: expected a string, found a number";
        QTest::newRow("no message") << QByteArray("{\"error\":{\"code\":\"A\"}}") << "error.message: missing";
        QTest::newRow("details not an object")
            << QByteArray("{\"error\":{\"code\":\"A\",\"message\":\"B\",\"details\":[]}}")
            << "error.details: expected an object, found an array";
        QTest::newRow("html page") << QByteArray("<html><body>Bad gateway</body></html>") << "not JSON";
        QTest::newRow("array") << QByteArray("[]") << "expected an object, found an array";
    }
    void errorEnvelope()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, failure);
        // failureOf() gives the message of the DecodingError, and an empty text when the record
        // decodes.
        const QString message = failureOf<ErrorEnvelope>(json);
        if (failure.isEmpty())
            QCOMPARE(message, QString());
        else
            QVERIFY2(message.startsWith(failure), qPrintable(message));
    }

    // Details are free-form, so numbers, nested lists and nulls inside them arrive as JSONValue
    // without a fixed shape.
    void errorEnvelopeDetails()
    {
        const auto envelope
            = decodeJson<ErrorEnvelope>("{\"error\":{\"code\":\"VALIDATION_FAILED\",\"message\":\"No\",\"details\":{"
                                        "\"reason\":\"expired\",\"n\":3,\"o\":{\"a\":[1,null]},\"z\":null}}}");
        QCOMPARE(envelope.error.code, QStringLiteral("VALIDATION_FAILED"));
        QCOMPARE(envelope.error.message, QStringLiteral("No"));
        QVERIFY(envelope.error.details);
        const auto &details = *envelope.error.details;
        // Four members, as the null one is counted too.
        QCOMPARE(details.size(), 4);
        QCOMPARE(details[QStringLiteral("reason")], JSONValue("expired"));
        QCOMPARE(details[QStringLiteral("n")], JSONValue(3));
        QCOMPARE(details[QStringLiteral("o")],
                 JSONValue(JSONValue::Object{{QStringLiteral("a"), JSONValue::Array{1, JSONValue()}}}));
        QVERIFY(details[QStringLiteral("z")].isNull());
        QCOMPARE(decodeJson<ErrorEnvelope>("{\"error\":{\"code\":\"A\",\"message\":\"B\"}}").error.details,
                 std::nullopt);
    }

    // Strings come out as a parsed document gives them.
    void readerStrings_data()
    {
        // Each row is a complete JSON string with its quotes. It is placed in a record as it is,
        // and Qt's own parser supplies the expected value.
        QTest::addColumn<QByteArray>("literal");
        QTest::newRow("plain") << QByteArray("\"Kai\"");
        QTest::newRow("empty") << QByteArray("\"\"");
        QTest::newRow("escapes") << QByteArray("\"a\\\"b\\\\c\\/d\\be\\ff\\ng\\rh\\ti\"");
        QTest::newRow("unicode escape") << QByteArray("\"caf\\u00e9 \\u2019\"");
        // The two escapes are the halves of one character beyond U+FFFF and have to be joined in
        // the right order.
        QTest::newRow("surrogate pair") << QByteArray("\"\\ud83d\\ude00\"");
        QTest::newRow("raw UTF-8") << QByteArray("\"caf\xc3\xa9 \xf0\x9f\x98\x80\"");
        QTest::newRow("UTF-8 and escapes") << QByteArray("\"\xc3\xa9\\n\xc3\xa9\"");
    }
    void readerStrings()
    {
        QFETCH(QByteArray, literal);
        const QByteArray text = "{\"id\":\"p\",\"name\":" + literal + "}";
        const QString expected = QJsonDocument::fromJson(text).object().value(QStringLiteral("name")).toString();
        // Guards against a faulty row: if Qt could not parse the text, the expected name would be
        // empty and the comparison would say little.
        QVERIFY(!QJsonDocument::fromJson(text).isNull());
        QCOMPARE(decodeJson<PersonRef>(text).name, expected);
        // The same string as a key of a member nobody reads.
        const QByteArray skipped = "{" + literal + ":[1,{\"a\":" + literal + "}],\"id\":\"p\",\"name\":\"n\"}";
        // Here the literal is an unknown key and also sits inside its value. If the reader lost
        // its place while skipping either of them, it would not find "id" and "name" behind them.
        QCOMPARE(decodeJson<PersonRef>(skipped).name, QStringLiteral("n"));
    }

    // U+FEFF inside the text is a character like any other, wherever a run of UTF-8
    // starts (a string, a name, the run after an escape); only a mark before the whole
    // text is skipped. (QJsonDocument drops it at a string's start, so it is no guide.)
    void byteOrderMarkInsideText_data()
    {
        QTest::addColumn<QByteArray>("literal");
        QTest::addColumn<QString>("value");
        // (QString::fromUtf16 too would take a first U+FEFF for a byte order mark.)
        const QString feff(QChar(0xfeff));
        // The C++ literal is cut in two before the "a". A hex escape takes in as many hex digits
        // as follow it, so "\xbfa" would be read as one number too large for a byte.
        QTest::newRow("first") << QByteArray("\"\xef\xbb\xbf"
                                             "a\"")
                               << feff + QLatin1Char('a');
        QTest::newRow("alone") << QByteArray("\"\xef\xbb\xbf\"") << feff;
        QTest::newRow("after an escape") << QByteArray("\"\\n\xef\xbb\xbf"
                                                       "a\"")
                                         << QLatin1Char('\n') + feff + QLatin1Char('a');
        QTest::newRow("escaped") << QByteArray("\"\\ufeff"
                                               "a\"")
                                 << feff + QLatin1Char('a');
        QTest::newRow("after other UTF-8") << QByteArray("\"\xc3\xa9\xef\xbb\xbf\"") << QChar(0xe9) + feff;
    }
    void byteOrderMarkInsideText()
    {
        QFETCH(QByteArray, literal);
        QFETCH(QString, value);
        QCOMPARE(decodeJson<PersonRef>("{\"id\":\"p\",\"name\":" + literal + "}").name, value);
        // The same text is read by the record reader, as a free-form value and as a Qt tree. All
        // three have to keep the character.
        QCOMPARE(decodeJson<JSONValue>("[" + literal + "]"), JSONValue(JSONValue::Array{value}));
        QCOMPARE(json::parse("[" + literal + "]").toArray().at(0).toString(), value);
        // Written (raw) and read again, the value stays as it was.
        const PersonRef person{.id = QStringLiteral("p"), .name = value};
        // The writer leaves U+FEFF unescaped, so this also shows that its own output is read back
        // unchanged.
        QCOMPARE(decodeJson<PersonRef>(encodeJson(person)), person);
        // As a name, beside the same name without the character: two members.
        QString without = value;
        // For the row "alone" this leaves an empty name, which is still a name of its own beside
        // the one with the character.
        without.remove(QChar(0xfeff));
        const QByteArray text = "{" + literal + ":1," + json::write(QJsonValue(without)) + ":2}";
        const JSONValue tree = decodeJson<JSONValue>(text);
        // If the reader dropped the character, both names would be the same and the text would be
        // refused as giving a name twice.
        QCOMPARE(tree.object()->size(), 2);
        QCOMPARE(tree[value], JSONValue(1));
        QCOMPARE(json::parse(text).toObject().value(value), QJsonValue(1));
    }

    void readerSyntax_data()
    {
        // Many rows hold a complete "id" and "name" beside the fault. If the reader let the fault
        // pass, the record would decode and the test would fail, instead of ending in an error
        // about a missing field.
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
        // 0xC3 starts a two-byte sequence whose second byte is not there. The member is unknown to
        // the record, but its bytes are checked all the same.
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
        // 5000 levels are far beyond the limit of 512 that oneSyntaxForEveryText() fixes. The
        // nesting sits in an unread member, so skipping has to count levels as well.
        QTest::newRow("very deep") << "{\"x\":" + QByteArray(5000, '[') + QByteArray(5000, ']')
                + ",\"id\":\"a\",\"name\":\"b\"}";
        // Refused even though both values agree. Names are not settled by letting the first or the
        // last one win.
        QTest::newRow("a field given twice") << QByteArray("{\"id\":\"a\",\"name\":\"b\",\"id\":\"a\"}");
        QTest::newRow("a field given twice, once null") << QByteArray("{\"id\":\"a\",\"name\":\"b\",\"name\":null}");
        QTest::newRow("a field given twice, once escaped")
            << QByteArray("{\"id\":\"a\",\"name\":\"b\",\"\\u0069d\":\"a\"}");
        // A repeated key is refused even if the record has no member of that name, so unknown keys
        // have to be remembered while reading too.
        QTest::newRow("an unknown key given twice") << QByteArray("{\"x\":1,\"id\":\"a\",\"x\":1,\"name\":\"b\"}");
    }
    // Records hold to the syntax rules of every text (see oneSyntaxForEveryText).
    void readerSyntax()
    {
        QFETCH(QByteArray, text);
        try {
            (void)decodeJson<PersonRef>(text);
            QFAIL("decoded");
        } catch (const DecodingError &e) {
            // The text is looked for anywhere in the message, so a path in front of it does no
            // harm.
            QVERIFY2(e.message().contains(QLatin1String("not JSON (")), qPrintable(e.message()));
        }
    }

    // These are the rules for a qint64 member. What counts is the value and not the spelling: 8.0
    // and 1e2 are whole numbers, 12.5 is not. The value -1 marks a row that must fail.
    void readerNumbers_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<qint64>("value"); // -1: not a whole number
        QTest::newRow("plain") << QByteArray("8") << qint64(8);
        QTest::newRow("negative zero") << QByteArray("-0") << qint64(0);
        QTest::newRow("whole fraction") << QByteArray("8.0") << qint64(8);
        QTest::newRow("exponent") << QByteArray("1e2") << qint64(100);
        // 2^53+1 must come out exactly. Reading it through a double would give 9007199254740992,
        // as the free-form value in jsonValueDecoding() does.
        QTest::newRow("beyond 2^53") << QByteArray("9007199254740993") << qint64(9007199254740993);
        QTest::newRow("largest") << QByteArray("9223372036854775807") << qint64(9223372036854775807);
        // Written through numeric_limits because C++ has no negative literals: the digits alone,
        // without the minus, are too large for a qint64.
        QTest::newRow("smallest") << QByteArray("-9223372036854775808") << std::numeric_limits<qint64>::min();
        QTest::newRow("10^18 with an exponent") << QByteArray("1e18") << qint64(1000000000000000000);
        QTest::newRow("fraction") << QByteArray("12.5") << qint64(-1);
        // 2^63 fits a double with ease but not a qint64. It must fail and not wrap round to a
        // negative number.
        QTest::newRow("one past the largest") << QByteArray("9223372036854775808") << qint64(-1);
        QTest::newRow("beyond 64 bits") << QByteArray("1e19") << qint64(-1);
        QTest::newRow("20 digits") << QByteArray("100000000000000000000") << qint64(-1);
        QTest::newRow("beyond a double") << QByteArray("1e400") << qint64(-1);
        QTest::newRow("beyond a double, negative") << QByteArray("-1e400") << qint64(-1);
        QTest::newRow("beyond a double, many digits") << "1" + QByteArray(400, '0') << qint64(-1);
        // Without the range check this would turn into 0 and pass as a whole number.
        QTest::newRow("below a double") << QByteArray("1e-400") << qint64(-1);
    }
    void readerNumbers()
    {
        QFETCH(QByteArray, number);
        QFETCH(qint64, value);
        const QByteArray text = "{\"token\":\"t\",\"url\":\"u\",\"memberLimit\":" + number + ",\"members\":1}";
        // If decoding throws, `decoded` keeps this -1 and matches the rows marked as failing. The
        // catch block then makes sure that it failed for one of the two expected reasons.
        qint64 decoded = -1;
        try {
            decoded = decodeJson<Invite>(text).memberLimit;
        } catch (const DecodingError &e) {
            QVERIFY2(e.message().startsWith(QLatin1String("memberLimit: expected a whole number"))
                         || e.message().startsWith(QLatin1String("memberLimit: number out of range")),
                     qPrintable(e.message()));
        }
        QCOMPARE(decoded, value);
    }

    // The largest double is about 1.8e308 and the smallest above zero about 5e-324. Both "large"
    // and the subnormal row lie inside this range.
    void doubleRange_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<bool>("fits");
        QTest::newRow("plain") << QByteArray("240.5") << true;
        QTest::newRow("large") << QByteArray("1.5e308") << true;
        QTest::newRow("smallest subnormal") << QByteArray("5e-324") << true;
        QTest::newRow("beyond a double") << QByteArray("1e400") << false;
        QTest::newRow("beyond a double, negative") << QByteArray("-2e308") << false;
        // Smaller than any double above zero. It counts as out of range, though rounding would
        // quietly give 0.
        QTest::newRow("below a double") << QByteArray("1e-400") << false;
    }
    // A number beyond a double's range fails wherever it stands, never turning into
    // infinity or 0: also in a member nobody reads.
    void doubleRange()
    {
        QFETCH(QByteArray, number);
        QFETCH(bool, fits);
        // Runs a decoding step and gives back its error message, or an empty text if it succeeds.
        // Exceptions other than DecodingError are not caught and end the test.
        const auto failure = [](auto decode) {
            try {
                decode();
                return QString();
            } catch (const DecodingError &e) {
                return e.message();
            }
        };
        const QString asDouble = failure([&] { (void)decodeJson<double>(number); });
        const QString asValue = failure([&] { (void)decodeJson<JSONValue>("{\"n\":[" + number + "]}"); });
        const QString asTree = failure([&] { (void)json::parse("{\"n\":[" + number + "]}"); });
        if (fits) {
            QCOMPARE(asDouble, QString());
            QCOMPARE(asValue, QString());
            QCOMPARE(asTree, QString());
        } else {
            QVERIFY2(asDouble.startsWith(QLatin1String("number out of range")), qPrintable(asDouble));
            QVERIFY2(asValue.startsWith(QLatin1String("number out of range")), qPrintable(asValue));
            QVERIFY2(asTree.startsWith(QLatin1String("number out of range")), qPrintable(asTree));
        }
        const QString asSkipped
            = failure([&] { (void)decodeJson<PersonRef>("{\"x\":" + number + ",\"id\":\"a\",\"name\":\"b\"}"); });
        // In a skipped member the message begins with the reason itself, and it appears exactly
        // for the rows that do not fit.
        QCOMPARE(asSkipped.startsWith(QLatin1String("number out of range")), !fits);
        // The same for a list inside a record of another type. Here just success or failure is
        // compared, not the wording.
        QCOMPARE(failure([&] { (void)decodeJson<Page<Save>>("{\"items\":[],\"x\":[" + number + "]}"); }).isEmpty(),
                 fits);
    }

    // The rows with lone surrogates are strings that QString can hold but UTF-8 cannot express, so
    // the writer needs an escape for them.
    void writerStrings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("Kai");
        QTest::newRow("quotes and backslashes") << QStringLiteral("a\"b\\c/d");
        QTest::newRow("control characters") << QString::fromUtf16(u"\b\f\n\r\t\u0001\u001f\u007f");
        QTest::newRow("non-ASCII") << QString::fromUtf16(u"caf\u00e9 \u2019 \U0001F600");
        // A null QString equals an empty one in Qt, so it may be written as "" and still compare
        // equal after reading.
        QTest::newRow("empty") << QString();
        QTest::newRow("lone low surrogate") << QString(QChar(0xdc00));
        QTest::newRow("lone high surrogate at the end") << QString::fromUtf16(u"ab") + QChar(0xd83d);
        // The halves are both there but in the wrong order. They do not form a character, and each
        // has to be written as a lone surrogate.
        QTest::newRow("pair reversed") << QString(QChar(0xde00)) + QChar(0xd83d);
        QTest::newRow("lone surrogate beside a pair")
            << QString::fromUtf16(u"\U0001F600") + QChar(0xdc00) + QLatin1Char('\n');
    }
    void writerStrings()
    {
        QFETCH(QString, text);
        const PersonRef person{.id = QStringLiteral("p"), .name = text};
        const QByteArray written = encodeJson(person);
        // The way back to the same record is the main promise: what encodeJson() writes,
        // decodeJson() must read without any loss.
        QCOMPARE(decodeJson<PersonRef>(written), person);
        QCOMPARE(QJsonDocument::fromJson(written).object().value(QStringLiteral("name")).toString(), text);
        // A line break in a string goes out as an escape and the layout adds none, so an encoded
        // record takes a single line.
        QVERIFY(!written.contains('\n'));
        // Byte equality with Qt works here because QJsonObject sorts its keys and "id" comes
        // before "name" in the alphabet too. For Save, writerOrder() compares parsed objects
        // instead.
        QCOMPARE(written,
                 QJsonDocument(QJsonObject{{QStringLiteral("id"), person.id}, {QStringLiteral("name"), text}})
                     .toJson(QJsonDocument::Compact));
        // Read and written again, the text does not change.
        QCOMPARE(encodeJson(decodeJson<PersonRef>(written)), written);
        QCOMPARE(encodeJson(decodeJson<JSONValue>(written)), written);
        // As a free-form key, too.
        const QMap<QString, JSONValue> keyed{{text, JSONValue(1)}};
        // Keys need the same escaping as values. An empty text is a valid key, so that row has to
        // work here too.
        const QByteArray keyWritten = encodeJson(keyed);
        QCOMPARE((decodeJson<QMap<QString, JSONValue>>(keyWritten)), keyed);
        QCOMPARE(encodeJson(decodeJson<JSONValue>(keyWritten)), keyWritten);
    }

    // Fixes the exact spelling of the escape, with hex digits in lower case. It is written as an
    // escape because no valid UTF-8 exists for half a pair.
    void loneSurrogateEscape()
    {
        const PersonRef person{.id = QStringLiteral("p"), .name = QString(QChar(0xdc00))};
        QCOMPARE(encodeJson(person), QByteArray("{\"id\":\"p\",\"name\":\"\\udc00\"}"));
    }

    // The values lie around the places where number formats change: 2^53 and its neighbours in
    // size, large powers of ten, a negative zero and the smallest subnormal.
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
        // The number is wrapped in an array for Qt's writer, and mid() then takes off the two
        // brackets again: "[240.5]" becomes "240.5".
        const QByteArray qt = QJsonDocument(QJsonArray{number}).toJson(QJsonDocument::Compact);
        QCOMPARE(written, qt.mid(1, qt.size() - 2));
        QCOMPARE(decodeJson<JSONValue>(written).number(), number);
    }

    // Most members are left at their defaults, which shows that an empty text or list is still
    // written as "" or [].
    void writerOrder()
    {
        Save save;
        save.id = QStringLiteral("s");
        save.origin = QStringLiteral("link");
        save.why = QStringLiteral("w");
        save.createdAt = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
        // Members in declaration order, absent optionals left out.
        const QByteArray expected
            = "{\"id\":\"s\",\"origin\":\"link\",\"title\":\"\",\"meta\":\"\",\"kind\":\"\",\"intent\":\"\","
              "\"intentSetByUser\":false,\"why\":\"w\",\"tone\":\"\",\"tags\":[],\"source\":{\"app\":\"\",\"handle\":"
              "\"\"},"
              "\"status\":\"\",\"createdAt\":\"1970-01-01T00:00:00Z\"}";
        QCOMPARE(encodeJson(save), expected);
        // toJson() builds a QJsonObject, which sorts its keys, so the two ways of writing are
        // compared as parsed objects and not as bytes.
        QCOMPARE(QJsonDocument::fromJson(encodeJson(save)).object(), save.toJson());
        save.h = qInf();
        // One number that JSON cannot express makes the whole record fail. It is not left out like
        // an absent optional.
        QVERIFY_THROWS_EXCEPTION(EncodingError, encodeJson(save));
    }

    // `accepted` is the verdict that each way of reading must share. When a syntax rule changes,
    // its row here changes for all of them at once.
    void oneSyntaxForEveryText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("an object") << QByteArray("{\"a\":[1,\"x\",true,null,{}]}") << true;
        // The top of a text need not be an object or an array; a bare number with blanks around it
        // is a complete text.
        QTest::newRow("a scalar") << QByteArray(" 12 ") << true;
        QTest::newRow("empty") << QByteArray("") << false;
        // Strings.
        QTest::newRow("raw control character") << QByteArray("[\"a\x01b\"]") << false;
        QTest::newRow("raw line break") << QByteArray("[\"a\nb\"]") << false;
        QTest::newRow("raw tab") << QByteArray("[\"a\tb\"]") << false;
        // JSON forbids raw characters below 0x20 in strings, and DEL is 0x7F. The blank after it
        // ends the C++ hex escape, which would otherwise swallow the "b".
        QTest::newRow("raw DEL") << QByteArray("[\"a\x7f b\"]") << true;
        QTest::newRow("unknown escape") << QByteArray("[\"a\\x\"]") << false;
        QTest::newRow("escaped apostrophe") << QByteArray("[\"\\'\"]") << false;
        QTest::newRow("upper-case unicode escape") << QByteArray("[\"\\u00E9\"]") << true;
        // Half a surrogate pair is allowed as an escape, and the writer relies on this for strings
        // that hold one. The next row gives the same code unit as raw bytes, which is not valid
        // UTF-8 and is refused.
        QTest::newRow("lone surrogate escape") << QByteArray("[\"\\udc00\"]") << true;
        QTest::newRow("encoded surrogate in UTF-8") << QByteArray("[\"\xed\xb0\x80\"]") << false;
        // C0 AF is a two-byte spelling of the slash. UTF-8 allows just the shortest form of each
        // character.
        QTest::newRow("overlong UTF-8") << QByteArray("[\"\xc0\xaf\"]") << false;
        // Numbers.
        QTest::newRow("0.") << QByteArray("[0.]") << false;
        QTest::newRow(".5") << QByteArray("[.5]") << false;
        QTest::newRow("leading zero") << QByteArray("[01]") << false;
        QTest::newRow("exponent without digits") << QByteArray("[1e]") << false;
        QTest::newRow("point before exponent") << QByteArray("[1.e3]") << false;
        QTest::newRow("plus sign") << QByteArray("[+1]") << false;
        QTest::newRow("infinity") << QByteArray("[Infinity]") << false;
        QTest::newRow("upper-case exponent") << QByteArray("[1E+2]") << true;
        QTest::newRow("beyond a double") << QByteArray("[1e400]") << false;
        QTest::newRow("beyond a double, in a member") << QByteArray("{\"items\":[],\"x\":1e400}") << false;
        QTest::newRow("below a double") << QByteArray("[-1e-400]") << false;
        // A 1 and 400 zeros, so 10^400: correct as syntax, yet out of range without any exponent
        // being written.
        QTest::newRow("400 digits") << "[1" + QByteArray(400, '0') + "]" << false;
        QTest::newRow("largest double") << QByteArray("[1.7976931348623157e308]") << true;
        // Literals and blanks.
        QTest::newRow("True") << QByteArray("[True]") << false;
        // JSON knows four blanks: space, tab, line feed and carriage return. Helpers that test for
        // white space in general tend to accept a form feed as well.
        QTest::newRow("form feed as a blank") << QByteArray("[1,\f2]") << false;
        QTest::newRow("blanks everywhere") << QByteArray(" \r\n\t[ 1 ,\t2 ] \n") << true;
        // Names.
        QTest::newRow("a name twice") << QByteArray("{\"a\":1,\"a\":1}") << false;
        QTest::newRow("a name twice, once escaped") << QByteArray("{\"a\":1,\"\\u0061\":2}") << false;
        QTest::newRow("a name twice, deep inside") << QByteArray("[{\"x\":{\"k\":1,\"k\":2}}]") << false;
        // Holds the names k0 to k99 and stays open after the last comma. The two rows below close
        // it with a name that was used long before, k7, or with a new one, k100.
        QByteArray many = "{";
        for (int i = 0; i < 100; ++i)
            many += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
        QTest::newRow("a name twice among many") << many + "\"k7\":0}" << false;
        QTest::newRow("many names") << many + "\"k100\":0}" << true;
        // Names have to be unique within one object. The list of names seen must start afresh for
        // each object and come back when an inner one ends.
        QTest::newRow("one name in sibling objects") << QByteArray("[{\"a\":1},{\"a\":1}]") << true;
        QTest::newRow("one name at two levels") << QByteArray("{\"a\":{\"a\":1}}") << true;
        // The two names differ just in their lone surrogate. Comparing them as UTF-8 with
        // replacement characters would make them equal and refuse a valid text.
        QTest::newRow("names that differ in a lone surrogate") << QByteArray("{\"\\ud800\":1,\"\\ud801\":2}") << true;
        QTest::newRow("names that differ in case") << QByteArray("{\"a\":1,\"A\":2}") << true;
        // The character at the start of a name is part of it, so these are two names. The next row
        // has it once raw and once escaped, which is one name given twice.
        QTest::newRow("names that differ in a first U+FEFF") << QByteArray("{\"a\":1,\"\xef\xbb\xbf"
                                                                           "a\":2}")
                                                             << true;
        QTest::newRow("a U+FEFF name twice, once escaped") << QByteArray("{\"\xef\xbb\xbf"
                                                                         "a\":1,\"\\ufeff"
                                                                         "a\":2}")
                                                           << false;
        // Byte order mark.
        QTest::newRow("byte order mark first") << QByteArray("\xef\xbb\xbf{}") << true;
        // One mark is skipped at the very start. The second is then an unexpected character, as it
        // is not a blank.
        QTest::newRow("byte order mark twice") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf{}") << false;
        QTest::newRow("byte order mark after a blank") << QByteArray(" \xef\xbb\xbf{}") << false;
        QTest::newRow("byte order mark inside") << QByteArray("[1,\xef\xbb\xbf 2]") << false;
        // Nesting.
        QTest::newRow("512 levels") << QByteArray(512, '[') + QByteArray(512, ']') << true;
        // One level past the limit. The limit keeps a hostile or broken text from using up the
        // stack.
        QTest::newRow("513 levels") << QByteArray(513, '[') + QByteArray(513, ']') << false;
        // 511 arrays and one object make 512 levels, so both kinds count towards the same limit.
        QTest::newRow("512 levels of objects") << QByteArray(511, '[') + "{\"a\":1}" + QByteArray(511, ']') << true;
        QTest::newRow("513 levels of objects") << QByteArray(512, '[') + "{\"a\":1}" + QByteArray(512, ']') << false;
    }
    // Every JSON text the program reads goes through one reader, so a text that one
    // consumer takes, every other takes too: a value tree, a free-form value, a value
    // nobody reads (skipped) and the text of a stored body sent again.
    void oneSyntaxForEveryText()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        // Tells whether a decoding step takes the text. An error with some other message merely
        // leaves a warning in the output and still counts as a refusal.
        const auto takes = [](auto decode) {
            try {
                decode();
                return true;
            } catch (const DecodingError &e) {
                if (!e.message().startsWith(QLatin1String("not JSON ("))
                    && !e.message().startsWith(QLatin1String("number out of range")))
                    qWarning("not a syntax error: %s", qPrintable(e.message()));
                return false;
            }
        };
        QCOMPARE(takes([&] { (void)json::parse(text); }), accepted);
        QCOMPARE(takes([&] { (void)decodeJson<JSONValue>(text); }), accepted);
        // Empty has no members, so the reader walks over the whole value without keeping anything.
        // Skipping must be as strict as reading.
        QCOMPARE(takes([&] { (void)decodeJson<Empty>(text); }), accepted);
        // Encoding a RawJSON reads its text again, which is why a DecodingError can come out of
        // encodeJson().
        QCOMPARE(takes([&] { (void)encodeJson(RawJSON(text)); }), accepted);
        if (accepted) {
            // Read and written again, a text reads back to the same value.
            const JSONValue value = decodeJson<JSONValue>(text);
            QCOMPARE(decodeJson<JSONValue>(encodeJson(value)), value);
            QCOMPARE(json::parse(json::write(json::parse(text))), json::parse(text));
        }
    }

    void readerLayout()
    {
        // Blanks everywhere, a byte order mark, members in any order.
        const QByteArray text = "\xef\xbb\xbf \r\n{ \"name\" :\t\"b\" ,\n \"id\": \"a\" } \n";
        // The mark comes first and the blanks after it; the other order is refused. "name" stands
        // before "id", as members are matched by name and not by position.
        const PersonRef person = decodeJson<PersonRef>(text);
        QCOMPARE(person.id, QStringLiteral("a"));
        QCOMPARE(person.name, QStringLiteral("b"));
        QCOMPARE(decodeJson<JSONValue>(" [ 1 , \"x\" ] "), JSONValue(JSONValue::Array{1, "x"}));
    }
};

// As the tests need no window, a QCoreApplication is enough. The moc output included below holds
// the meta-object code for TestCoding, through which Qt Test finds the slots.
QTEST_GUILESS_MAIN(TestCoding)
#include "tst_api_coding.moc"
