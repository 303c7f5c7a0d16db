#pragma once
// A library for the screen benchmarks: `count` read saves with titles, a
// site, the six tones in turn and pictures of varied heights.

#include "StoreFixtures.h"

#include <QList>
#include <QStringList>

namespace bench {

// The six tones, in their order.
inline QStringList tones()
{
    using namespace Qt::StringLiterals;
    return {u"sage"_s, u"clay"_s, u"sand"_s, u"blush"_s, u"slate"_s, u"olive"_s};
}

// With `pictures`, every other save has a picture of its own (of varied
// sizes, at a loopback port where nothing listens: each load fails at once)
// instead of a tone.
inline QList<Save> readySaves(int count, bool pictures = false)
{
    using namespace Qt::StringLiterals;
    const QStringList tone = tones();
    QList<Save> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        Save s = fixtures::save(u"s"_s + QString::number(i));
        s.title = u"Saved thing number %1 with a title"_s.arg(i);
        s.meta = u"example.org"_s;
        s.tone = tone[i % 6];
        s.status = SaveStatus::Ready;
        if (pictures && i % 2)
            s.image = SaveImage{u"https://127.0.0.1:9/"_s + s.id, 800 + i % 400, 600 + i % 700};
        else
            s.h = 140 + i % 120;
        out.append(s);
    }
    return out;
}

} // namespace bench
