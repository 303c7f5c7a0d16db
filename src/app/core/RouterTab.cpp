#include "app/core/RouterTab.h"

namespace {

struct TabInfo
{
    RouterTab tab;
    const char16_t *raw;
    char16_t shortcut;
};

constexpr TabInfo tabs[] = {
    {RouterTab::library, u"library", u'1'}, {RouterTab::projects, u"projects", u'2'},
    {RouterTab::digest, u"digest", u'3'},   {RouterTab::search, u"search", u'f'},
    {RouterTab::profile, u"profile", u','},
};

const TabInfo &info(RouterTab tab)
{
    for (const TabInfo &entry : tabs) {
        if (entry.tab == tab)
            return entry;
    }
    return tabs[0];
}

} // namespace

namespace RouterTabs {

QList<RouterTab> allCases()
{
    QList<RouterTab> all;
    for (const TabInfo &entry : tabs)
        all.append(entry.tab);
    return all;
}

QString rawValue(RouterTab tab)
{
    return QString::fromUtf16(info(tab).raw);
}

std::optional<RouterTab> fromRawValue(QStringView raw)
{
    for (const TabInfo &entry : tabs) {
        if (raw == QStringView(entry.raw))
            return entry.tab;
    }
    return std::nullopt;
}

QChar shortcut(RouterTab tab)
{
    return QChar(info(tab).shortcut);
}

} // namespace RouterTabs
