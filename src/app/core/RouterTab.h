#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <optional>

// The main window's sidebar tabs. Router::Tab is this type; it lives in its
// own header because deep links carry a tab and the router carries a deep
// link. The raw value of a tab is its case name.
enum class RouterTab { library, projects, digest, search, profile };

namespace RouterTabs {

// Every tab, in sidebar order.
QList<RouterTab> allCases();

// "library", "projects", …
QString rawValue(RouterTab tab);

// The tab of exactly one of the five raw values (case-sensitive), else nothing.
std::optional<RouterTab> fromRawValue(QStringView raw);

// The key used with Ctrl to select the tab: "1", "2", "3", "f", ",".
QChar shortcut(RouterTab tab);

} // namespace RouterTabs
