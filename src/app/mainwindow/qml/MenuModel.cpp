#include "app/mainwindow/qml/MenuModel.h"

#include "app/core/Logging.h"
#include "app/core/KeySequenceText.h"
#include "app/entry/AppDelegate.h"

#include <QCoreApplication>

namespace {

using Item = MenuModel::Item;

Item item(const char *command, const QString &title, const char *sequence = "")
{
    return {QString::fromLatin1(command), title, QString::fromLatin1(sequence)};
}

Item divider()
{
    return {};
}

} // namespace

MenuModel::MenuModel(AppDelegate &delegate, bool hasUpdater, QObject *parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_menus(menuBar(hasUpdater))
{ }

QList<MenuModel::Menu> MenuModel::menuBar(bool hasUpdater)
{
    QList<Item> file;
    file << item("quickCapture", QStringLiteral("Save a Link or Picture…"), "Ctrl+N")
         << item("newProject", QStringLiteral("New Project…"), "Ctrl+Shift+N") << divider()
         << item("settings", QStringLiteral("Settings…"), "Ctrl+,");
    if (hasUpdater)
        file << item("checkForUpdates", QStringLiteral("Check for Updates…"));
    file << divider() << item("quit", QStringLiteral("Quit Lurra"), "Ctrl+Q");
    return {
        {QStringLiteral("File"), file},
        {QStringLiteral("View"), {item("toggleSidebar", QStringLiteral("Toggle Sidebar"), "Ctrl+Meta+S")}},
        {QStringLiteral("Go"),
         {item("library", QStringLiteral("Library"), "Ctrl+1"), item("projects", QStringLiteral("Projects"), "Ctrl+2"),
          item("digest", QStringLiteral("Digest"), "Ctrl+3"), item("search", QStringLiteral("Search"), "Ctrl+F"),
          item("profile", QStringLiteral("Profile")), divider(), item("refresh", QStringLiteral("Refresh"), "Ctrl+R")}},
        {QStringLiteral("Window"), {item("showMainWindow", QStringLiteral("Lurra"), "Ctrl+0")}},
    };
}

QList<int> MenuModel::mnemonics(const QStringList &titles)
{
    QList<int> found;
    QString taken;
    for (const QString &title : titles) {
        int at = -1;
        for (qsizetype i = 0; i < title.size() && at < 0; ++i) {
            const QChar letter = title.at(i).toUpper();
            if (letter.isLetter() && !taken.contains(letter)) {
                at = int(i);
                taken.append(letter);
            }
        }
        found.append(at);
    }
    return found;
}

QString MenuModel::shortcutText(const QString &sequence)
{
    return shortcut::sequenceText(sequence);
}

QVariantList MenuModel::menus() const
{
    QStringList titles;
    for (const Menu &menu : m_menus)
        titles.append(menu.title);
    const QList<int> letters = mnemonics(titles);
    QVariantList menus;
    for (qsizetype m = 0; m < m_menus.size(); ++m) {
        const Menu &menu = m_menus.at(m);
        QVariantList items;
        for (const Item &item : menu.items) {
            items.append(QVariantMap{{QStringLiteral("command"), item.command},
                                     {QStringLiteral("title"), item.title},
                                     {QStringLiteral("sequence"), item.sequence},
                                     {QStringLiteral("shortcutText"), shortcutText(item.sequence)},
                                     {QStringLiteral("separator"), item.command.isEmpty()}});
        }
        const int letter = letters.at(m);
        menus.append(QVariantMap{{QStringLiteral("title"), menu.title},
                                 {QStringLiteral("mnemonic"), letter},
                                 {QStringLiteral("openSequence"),
                                  letter < 0 ? QString() : QStringLiteral("Alt+") + menu.title.at(letter).toUpper()},
                                 {QStringLiteral("items"), items}});
    }
    return menus;
}

QVariantList MenuModel::shortcuts() const
{
    QVariantList list;
    for (const Menu &menu : m_menus) {
        for (const Item &item : menu.items) {
            if (!item.sequence.isEmpty())
                list.append(QVariantMap{{QStringLiteral("command"), item.command},
                                        {QStringLiteral("sequence"), item.sequence}});
        }
    }
    return list;
}

bool MenuModel::trigger(const QString &command)
{
    AppDelegate &d = m_delegate;
    if (command == QLatin1String("quickCapture"))
        d.quickCapture();
    else if (command == QLatin1String("newProject"))
        d.newProject();
    else if (command == QLatin1String("settings") || command == QLatin1String("profile"))
        d.goTo(RouterTab::profile);
    else if (command == QLatin1String("quit"))
        QCoreApplication::quit();
    else if (command == QLatin1String("toggleSidebar"))
        d.toggleSidebar();
    else if (command == QLatin1String("library"))
        d.goTo(RouterTab::library);
    else if (command == QLatin1String("projects"))
        d.goTo(RouterTab::projects);
    else if (command == QLatin1String("digest"))
        d.goTo(RouterTab::digest);
    else if (command == QLatin1String("search"))
        d.goTo(RouterTab::search);
    else if (command == QLatin1String("refresh"))
        d.refresh();
    else if (command == QLatin1String("showMainWindow"))
        d.showMainWindow();
    else if (command == QLatin1String("checkForUpdates") && d.updates().controller())
        d.updates().controller()->checkForUpdates();
    else {
        qCWarning(lcApp, "Unknown menu command %s", qPrintable(command));
        return false;
    }
    return true;
}

#include "moc_MenuModel.cpp"
