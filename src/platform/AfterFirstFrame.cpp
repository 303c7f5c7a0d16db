#include "platform/AfterFirstFrame.h"

#include <QPointer>

#include <utility>
#include <vector>

namespace afterFirstFrame {

namespace {

struct Kept
{
    QPointer<QObject> context;
    std::function<void()> work;
};

bool held = false;

std::vector<Kept> &kept()
{
    static std::vector<Kept> list;
    return list;
}

} // namespace

void hold()
{
    held = true;
}

void release()
{
    if (!held)
        return;
    held = false;
    // Work may add work; that runs at once, as nothing holds it any more.
    std::vector<Kept> due = std::exchange(kept(), {});
    for (Kept &item : due) {
        if (item.context)
            item.work();
    }
}

bool isHeld()
{
    return held;
}

void run(QObject *context, std::function<void()> work)
{
    if (!held) {
        work();
        return;
    }
    kept().push_back({context, std::move(work)});
}

} // namespace afterFirstFrame
