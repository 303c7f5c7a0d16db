// lurra-standin: a local stand-in of the online service, for tests and
// scripts/run. Listens on 127.0.0.1 only.
#include "Failure.h"
#include "HttpFront.h"
#include "Service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>

#include <sys/prctl.h>

#include <csignal>
#include <cstdio>

namespace {

bool readNumber(const QCommandLineParser &parser, const QString &name, qint64 low, qint64 high, qint64 *out)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const qint64 value = parser.value(name).toLongLong(&ok);
    if (!ok || value < low || value > high) {
        std::fprintf(stderr, "lurra-standin: --%s takes a whole number from %lld to %lld\n", qPrintable(name),
                     static_cast<long long>(low), static_cast<long long>(high));
        return false;
    }
    *out = value;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // A stand-in started by a test goes away with the test.
    prctl(PR_SET_PDEATHSIG, SIGTERM);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lurra-standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A local stand-in of the Lurra service for tests and development: the service's\n"
                       "HTTP API on 127.0.0.1 over SQLite. The first line on standard output is the\n"
                       "origin it listens on (http://127.0.0.1:PORT).\n\n"
                       "Sign-in: e-mail codes and links are written as files into --mail-dir. Apple and\n"
                       "Google sign-in accept only unsigned test identity tokens: base64url header\n"
                       "{\"alg\":\"none\"}, \".\", base64url payload {\"email\": ..., \"name\": ...}; no\n"
                       "sign-in provider is ever contacted.\n\n"
                       "Capture jobs finish at the poll after --read-polls polls (or 30 seconds after the\n"
                       "capture); links whose host ends in \".invalid\" fail to be read.\n\n"
                       "For tests only: GET /_standin/requests lists the requests received (method,\n"
                       "path, query, client header), DELETE /_standin/requests clears that list,\n"
                       "POST /_standin/clock {\"advanceSeconds\": N} moves the stand-in's clock on, and\n"
                       "POST /_standin/fail {\"route\": \"POST v1/saves/:id/outcome\", \"status\": 500}\n"
                       "fails the next request of that route with the status."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                      QStringLiteral("N"), QStringLiteral("0")});
    parser.addOption(
        {QStringLiteral("db"), QStringLiteral("SQLite database file (default: in memory)."), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("mail-dir"), QStringLiteral("Folder that receives the sign-in e-mails."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("access-ttl"), QStringLiteral("Access-token lifetime in seconds (default 900)."),
                      QStringLiteral("SECONDS")});
    parser.addOption(
        {QStringLiteral("read-polls"),
         QStringLiteral("Status polls that answer \"processing\" before a capture job finishes (default 2)."),
         QStringLiteral("N")});
    parser.addOption({QStringLiteral("delay-ms"),
                      QStringLiteral("Answer every API request this many milliseconds late, like a slow network "
                                     "(default 0)."),
                      QStringLiteral("MS")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Seed data: \"demo\" adds the account demo@lurra.test."),
                      QStringLiteral("NAME")});
    parser.process(app);

    Options options;
    qint64 port = 0;
    qint64 ttl = options.accessTtl;
    qint64 polls = options.readPolls;
    qint64 delayMs = 0;
    if (!readNumber(parser, QStringLiteral("port"), 0, 65535, &port)
        || !readNumber(parser, QStringLiteral("access-ttl"), 0, 365LL * 24 * 3600, &ttl)
        || !readNumber(parser, QStringLiteral("read-polls"), 0, 1000, &polls)
        || !readNumber(parser, QStringLiteral("delay-ms"), 0, 60000, &delayMs))
        return 2;
    if (parser.isSet(QStringLiteral("seed")) && parser.value(QStringLiteral("seed")) != QLatin1String("demo")) {
        std::fprintf(stderr, "lurra-standin: the only seed is \"demo\"\n");
        return 2;
    }
    options.accessTtl = ttl;
    options.readPolls = int(polls);
    options.mailDir = parser.value(QStringLiteral("mail-dir"));
    if (parser.isSet(QStringLiteral("db")))
        options.dbPath = parser.value(QStringLiteral("db"));

    Service service(options);
    QString error;
    if (!service.open(&error)) {
        std::fprintf(stderr, "lurra-standin: cannot open the database: %s\n", qPrintable(error));
        return 1;
    }
    HttpFront front(service, delayMs);
    const quint16 bound = front.listen(QHostAddress::LocalHost, quint16(port));
    if (bound == 0) {
        std::fprintf(stderr, "lurra-standin: cannot listen on 127.0.0.1:%lld\n", static_cast<long long>(port));
        return 1;
    }
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(bound);
    service.setOrigin(origin);
    if (parser.isSet(QStringLiteral("seed"))) {
        QString email;
        try {
            email = service.seedDemo();
        } catch (const Failure &f) {
            std::fprintf(stderr, "lurra-standin: cannot seed the demo account: %s\n", qPrintable(f.message));
            return 1;
        }
        std::fprintf(stderr, "lurra-standin: demo account %s (sign in with the e-mail code)\n", qPrintable(email));
    }
    std::printf("%s\n", qPrintable(origin));
    std::fflush(stdout);
    return app.exec();
}
