// Decodes a generated page of 10,000 realistic saves and compares the time with a bare
// QJsonDocument parse of the same bytes: decoding into records must be no slower than
// Qt parsing the text (ratio at most 1.0). Each round times both, one after the other,
// and the headline is the median of the rounds' ratios, so that a busy machine slows
// both sides of a ratio alike. Also shows encoding the page.
//
//   decode_saves [rounds]

#include "api/Page.h"
#include "api/Save.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds one save as JSON. The optional keys come and go by random draws, so the page mixes full
// and sparse saves. The draws come from the caller's generator in a fixed sequence, so adding,
// removing or moving one changes the values that follow it, in this save and in the later ones.
QJsonObject makeSave(int i, QRandomGenerator &random)
{
    static const char *const intents[] = {"Buy", "Visit", "Try", "Inspire", "Later"};
    static const char *const tones[] = {"sage", "clay", "sand", "blush", "slate", "olive"};
    static const char *const apps[] = {"Web", "Instagram", "YouTube", "Pinterest", "Safari"};
    static const char *const words[] = {"linen",  "ceramic", "bistro", "trail",  "lamp",   "recipe", "cabin",
                                        "market", "jacket",  "print",  "garden", "coffee", "museum", "sofa"};
    // The bounds passed to the generator are written by hand and must match the arrays: 14 words
    // here, and 5 intents, 6 tones and 5 apps below. A bound larger than its array would read past
    // the end.
    auto word = [&] { return QString::fromLatin1(words[random.bounded(14)]); };
    // Each save is one hour older than the one before. The cast makes the product 64-bit: as a
    // plain int it would overflow from i = 597, since 597 * 3600000 is 2149200000.
    const qint64 created = 1767261600000 - qint64(i) * 3600 * 1000;
    // Writes a UTC time with or without milliseconds. Saves use both forms, so the decoder meets
    // both within one page.
    auto date = [&](qint64 ms, bool fraction) {
        const QDateTime d = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        return fraction ? d.toString(Qt::ISODateWithMs) : d.toString(Qt::ISODate);
    };

    QJsonObject o;
    o.insert(QLatin1StringView("id"), QStringLiteral("sv_%1").arg(100000 + i));
    o.insert(QLatin1StringView("userId"), QStringLiteral("usr_%1").arg(random.bounded(4)));
    // About one save in five is a picture. This single draw keeps the record consistent: a picture
    // has a caption and no url, a link has a url and no caption.
    const bool picture = random.bounded(5) == 0;
    o.insert(QLatin1StringView("origin"), picture ? QStringLiteral("image") : QStringLiteral("link"));
    if (!picture)
        o.insert(
            QLatin1StringView("url"),
            QStringLiteral("https://www.example-shop.com/products/%1-%2?ref=lurra&id=%3").arg(word(), word()).arg(i));
    o.insert(QLatin1StringView("title"), QStringLiteral("The %1 %2 everyone keeps talking about").arg(word(), word()));
    o.insert(QLatin1StringView("meta"), QStringLiteral("example-shop.com · %1 min read").arg(random.bounded(20)));
    o.insert(QLatin1StringView("kind"), picture ? QStringLiteral("picture") : QStringLiteral("product"));
    o.insert(QLatin1StringView("intent"), QString::fromLatin1(intents[random.bounded(5)]));
    o.insert(QLatin1StringView("intentSetByUser"), random.bounded(2) == 0);
    if (random.bounded(3))
        o.insert(QLatin1StringView("why"),
                 QStringLiteral("For the %1 corner — maybe after the %2 trip").arg(word(), word()));
    o.insert(QLatin1StringView("tone"), QString::fromLatin1(tones[random.bounded(6)]));
    if (random.bounded(4) == 0)
        o.insert(QLatin1StringView("label"), QStringLiteral("New"));
    // The half keeps the height from being a whole number: it runs from 180.5 to 339.5.
    o.insert(QLatin1StringView("h"), 180 + random.bounded(160) + 0.5);
    // Without a project the key is still present, holding an explicit null, unlike the other
    // optional keys, which are left out.
    if (random.bounded(2))
        o.insert(QLatin1StringView("projectId"), QStringLiteral("pr_%1").arg(random.bounded(12)));
    else
        o.insert(QLatin1StringView("projectId"), QJsonValue::Null);
    if (random.bounded(4) == 0) {
        o.insert(QLatin1StringView("when"), QStringLiteral("next weekend"));
        o.insert(QLatin1StringView("whenAt"), date(created + 5 * 86400000LL, false));
        o.insert(QLatin1StringView("remindAt"), date(created + 4 * 86400000LL, true));
    }
    o.insert(QLatin1StringView("savedAgo"), QStringLiteral("%1h ago").arg(i));
    if (random.bounded(5) == 0) {
        o.insert(QLatin1StringView("outcome"), QStringLiteral("yes"));
        o.insert(QLatin1StringView("outcomeLabel"), QStringLiteral("Bought it"));
        o.insert(QLatin1StringView("outcomeAt"), date(created + 86400000LL, true));
    }
    if (random.bounded(10) == 0)
        o.insert(QLatin1StringView("digest"),
                 QJsonObject{{QStringLiteral("reason"), QStringLiteral("You saved this three weeks ago")},
                             {QStringLiteral("yesLabel"), QStringLiteral("Bought it")},
                             {QStringLiteral("yesResult"), QStringLiteral("Bought")},
                             {QStringLiteral("digestId"), QStringLiteral("dg_12")}});
    QJsonArray tags;
    // The count is drawn once, in the initialiser, and gives 0 to 3 tags, which may repeat. With 0
    // the save still gets an empty array.
    for (int t = random.bounded(4); t > 0; --t)
        tags.append(word());
    o.insert(QLatin1StringView("tags"), tags);
    o.insert(QLatin1StringView("source"),
             QJsonObject{{QStringLiteral("app"), QString::fromLatin1(apps[random.bounded(5)])},
                         {QStringLiteral("handle"), QStringLiteral("@%1_%2").arg(word()).arg(random.bounded(999))}});
    if (random.bounded(2))
        o.insert(QLatin1StringView("price"), QStringLiteral("€%1").arg(random.bounded(400)));
    o.insert(QLatin1StringView("imageUrl"), QStringLiteral("https://cdn.example.com/img/%1.jpg").arg(i));
    o.insert(QLatin1StringView("image"),
             QJsonObject{{QStringLiteral("url"), QStringLiteral("https://cdn.example.com/img/%1.jpg").arg(i)},
                         {QStringLiteral("width"), 1080},
                         {QStringLiteral("height"), 1350 + random.bounded(300)}});
    if (random.bounded(8) == 0)
        o.insert(QLatin1StringView("media"), QStringLiteral("video"));
    if (picture)
        o.insert(QLatin1StringView("caption"), QStringLiteral("A %1 by the window").arg(word()));
    o.insert(QLatin1StringView("status"), random.bounded(20) ? QStringLiteral("ready") : QStringLiteral("processing"));
    o.insert(QLatin1StringView("createdAt"), date(created, true));
    o.insert(QLatin1StringView("updatedAt"), date(created + 60000, false));
    o.insert(QLatin1StringView("serverOnlyField"), QStringLiteral("ignored"));
    return o;
}

QByteArray makePage(int count)
{
    // The fixed seed gives repeated runs the same page, so their timings can be compared.
    QRandomGenerator random(20260101);
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(makeSave(i, random));
    QJsonObject page{{QStringLiteral("items"), items}, {QStringLiteral("nextCursor"), QStringLiteral("c_10000")}};
    // Compact output has no indentation, so neither side spends time skipping it.
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

// Runs f once and returns the elapsed time in milliseconds, keeping the fraction. Temporaries made
// inside f are destroyed before the clock is read, so freeing the parsed document or the decoded
// records counts too.
template<class F> double timed(F &&f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Takes a copy, so sorting leaves the caller's rounds in order. The list must not be empty, as n /
// 2 - 1 would wrap around. For example, {3, 1, 2} gives 2 and {4, 1, 3, 2} gives 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, so at least one round runs and the
    // medians have a value to work on.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    const int count = 10000;
    const QByteArray bytes = makePage(count);

    // Gathers a size from each timed result, so that the work has a visible use and cannot be
    // dropped as dead code.
    qsizetype sink = 0;
    std::vector<double> parses, decodes, ratios, encodes;
    // Decoded once, outside the clock, so that the encoding times below cover encoding alone.
    const Page<Save> page = decodeJson<Page<Save>>(bytes);
    for (int r = 0; r < rounds; ++r) {
        // Alternate which side goes first, so that neither always follows the other.
        double parse = 0, decode = 0;
        const auto parseOnce = [&] { parse = timed([&] { sink += QJsonDocument::fromJson(bytes).object().size(); }); };
        const auto decodeOnce = [&] { decode = timed([&] { sink += decodeJson<Page<Save>>(bytes).items.size(); }); };
        // Even rounds decode first; with the default 21 rounds that is 11 against 10.
        if (r % 2) {
            parseOnce();
            decodeOnce();
        } else {
            decodeOnce();
            parseOnce();
        }
        parses.push_back(parse);
        decodes.push_back(decode);
        // Divides times from the same round. With parses of 10, 20 and 40 ms and decodes of 8, 30
        // and 20 ms, the ratios are 0.8, 1.5 and 0.5, so the headline is 0.80, although both
        // medians are 20 ms. The headline therefore need not equal the quotient of the two times
        // printed below it.
        ratios.push_back(decode / parse);
        encodes.push_back(timed([&] { sink += encodeJson(page).size(); }));
    }
    const double parse = median(parses);
    const double decode = median(decodes);

    std::printf("ratio decode / parse: %.2f (target <= 1.0)\n", median(ratios));
    std::printf("page of %d saves, %.1f MB of JSON, medians of %d rounds\n", count, bytes.size() / 1e6, rounds);
    std::printf("bare QJsonDocument::fromJson: %8.2f ms\n", parse);
    // Milliseconds times 1000, shared over the saves: 25 ms for 10000 saves is 2.50 us each.
    std::printf("decodeJson<Page<Save>>:       %8.2f ms  (%.2f us per save)\n", decode, decode * 1000 / count);
    std::printf("ratio range over rounds:      %8.2f to %.2f\n", *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    std::printf("encodeJson(page):             %8.2f ms\n", median(encodes));
    // The exit code depends on the gathered sizes alone; a ratio above the target is printed but
    // still exits with 0.
    return sink > 0 ? 0 : 1;
}
