// The column of a scrolling screen and the wording of a failed load.
#include "app/window/ScreenBlocks.h"

#include <QtTest>

// Checks two functions against tables: one works out the margin and width of a screen's column
// from the space available, the other picks the title, line and offline flag for a failed load.
// The declaration here lets an optional error be a column of test data, so that "no error" can be
// a row too.
Q_DECLARE_METATYPE(std::optional<APIError>)

class TestScreenBlocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void column_data();
    void column();
    void errorWording_data();
    void errorWording();
};

void TestScreenBlocks::column_data()
{
    QTest::addColumn<double>("available");
    QTest::addColumn<double>("maxWidth"); // 0: none
    QTest::addColumn<double>("margin");
    QTest::addColumn<double>("width");

    // The margin is taken off once: 900 - 56 = 844. One point more switches to the margin of 80,
    // so the column gets narrower, 901 - 80 = 821.
    QTest::newRow("900 is narrow") << 900.0 << 0.0 << 56.0 << 844.0;
    QTest::newRow("901 is wide") << 901.0 << 0.0 << 80.0 << 821.0;
    QTest::newRow("max width in a wide area") << 1400.0 << 640.0 << 80.0 << 640.0;
    QTest::newRow("max width wider than the area") << 600.0 << 640.0 << 56.0 << 544.0;
    // 320 - 56 = 264 is raised to the floor of 280.
    QTest::newRow("floor in a small area") << 320.0 << 640.0 << 56.0 << 280.0;
    QTest::newRow("floor beyond the area") << 200.0 << 0.0 << 56.0 << 280.0;
    // The floor is applied after the maximum, so it wins over a maximum of 200.
    QTest::newRow("floor over a small max width") << 1400.0 << 200.0 << 80.0 << 280.0;
}

void TestScreenBlocks::column()
{
    QFETCH(double, available);
    QFETCH(double, maxWidth);
    QFETCH(double, margin);
    QFETCH(double, width);
    // The table's 0 becomes an empty optional, meaning no maximum.
    const auto c = ScreenBlocks::column(available, maxWidth > 0 ? std::optional(maxWidth) : std::nullopt);
    QCOMPARE(c.margin, margin);
    QCOMPARE(c.width, width);
}

void TestScreenBlocks::errorWording_data()
{
    QTest::addColumn<std::optional<APIError>>("error");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("offline");

    const QString loadTitle = QStringLiteral("Couldn’t load this");
    const QString moment = QStringLiteral("Try again in a moment.");
    // Without an error the general wording is used.
    QTest::newRow("none") << std::optional<APIError>() << loadTitle << moment << false;
    // The one row that counts as offline; a timeout does not.
    QTest::newRow("network") << std::optional(APIError::networkFailure()) << QStringLiteral("Couldn’t reach Lurra")
                             << QStringLiteral("Check your connection, then try again.") << true;
    QTest::newRow("timeout") << std::optional(APIError::timedOut()) << QStringLiteral("Lurra is slow to answer")
                             << QStringLiteral("It’s not you. Try again in a moment.") << false;
    // The code is looked at before the status: 503 alone would suggest the wording for server
    // trouble.
    QTest::newRow("rate limited, whatever the status")
        << std::optional(APIError(503, QStringLiteral("RATE_LIMITED"), QStringLiteral("x")))
        << QStringLiteral("Slow down a little") << moment << false;
    // The error's own message must not reach the screen, so none of its text is in the expected
    // wording.
    QTest::newRow("500 with an unlisted code")
        << std::optional(APIError(500, QStringLiteral("BOOM"), QStringLiteral("secret detail")))
        << QStringLiteral("Lurra’s having a moment") << QStringLiteral("It’s not you. Try again in a minute.") << false;
    // Codes are matched by exact case, and status 0 has no wording of its own.
    QTest::newRow("a lower-case code falls to the status")
        << std::optional(APIError(0, QStringLiteral("network"), QStringLiteral("x"))) << loadTitle << moment << false;
    QTest::newRow("404") << std::optional(APIError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("x"))) << loadTitle
                         << moment << false;
}

void TestScreenBlocks::errorWording()
{
    QFETCH(std::optional<APIError>, error);
    QFETCH(QString, title);
    QFETCH(QString, line);
    QFETCH(bool, offline);
    const ScreenBlocks::ErrorWording w = ScreenBlocks::errorWording(error);
    QCOMPARE(w.title, title);
    QCOMPARE(w.line, line);
    QCOMPARE(w.offline, offline);
}

QTEST_GUILESS_MAIN(TestScreenBlocks)
#include "tst_app_window_screenblocks.moc"
