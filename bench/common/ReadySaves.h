#pragma once
// A library for the screen benchmarks: `count` read saves with titles, a
// site, the six tones in turn and pictures of varied heights.

#include "StoreFixtures.h"

#include <QList>
#include <QStringList>

namespace bench {

inline QList<Save> readySaves(int count)
{
    using namespace Qt::StringLiterals;
    const QStringList tones{u"sage"_s, u"clay"_s, u"sand"_s, u"blush"_s, u"slate"_s, u"olive"_s};
    QList<Save> out;
    for (int i = 0; i < count; ++i) {
        Save s = fixtures::save(u"s"_s + QString::number(i));
        s.title = u"Saved thing number %1 with a title"_s.arg(i);
        s.meta = u"example.org"_s;
        s.tone = tones[i % 6];
        s.status = SaveStatus::Ready;
        s.h = 140 + i % 120;
        out.append(s);
    }
    return out;
}

} // namespace bench
