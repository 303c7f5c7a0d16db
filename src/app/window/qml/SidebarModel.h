#pragma once

// The sidebar of the main window: the four section rows, the waiting count,
// the save button and the profile row, folded to a rail of icons or unfolded.
// Whether it is folded is the preference "sidebarCollapsed", which the
// application's Toggle Sidebar command flips as well; the sidebar follows
// every write of it.
//
// Everything the column shows is decided here; Sidebar.qml draws it.

#include "app/core/RouterTab.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AppModel;
class Defaults;
class Router;

class SidebarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main shell's model makes the sidebar's.")

    Q_PROPERTY(bool collapsed READ collapsed WRITE setCollapsed NOTIFY collapsedChanged)
    // The section rows in order: {tab, title, badge, selected, dot, hint,
    // accessibleName, tooltip}. `hint` is the key shown while the row is
    // hovered; `tooltip` is empty while the column is unfolded.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // Which row carries the selection: 0–3 the sections, 4 the profile row.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString sectionsName READ sectionsName CONSTANT)
    Q_PROPERTY(QString showTooltip READ showTooltip NOTIFY changed)
    Q_PROPERTY(QString showName READ showName CONSTANT)
    Q_PROPERTY(QString hideTooltip READ hideTooltip CONSTANT)
    Q_PROPERTY(QString hideName READ hideName CONSTANT)

    Q_PROPERTY(int waiting READ waiting NOTIFY changed)
    Q_PROPERTY(bool waitingShown READ waitingShown NOTIFY changed)
    Q_PROPERTY(QString waitingText READ waitingText NOTIFY changed)

    Q_PROPERTY(QString saveTitle READ saveTitle CONSTANT)
    // Empty when the stored hot key cannot be read.
    Q_PROPERTY(QString hotKeyText READ hotKeyText NOTIFY changed)
    Q_PROPERTY(bool saveBadgeShown READ saveBadgeShown NOTIFY changed)
    Q_PROPERTY(QString saveTooltip READ saveTooltip NOTIFY changed)
    Q_PROPERTY(QString saveAccessibleName READ saveAccessibleName NOTIFY changed)
    Q_PROPERTY(QString saveAccessibleHint READ saveAccessibleHint NOTIFY changed)

    Q_PROPERTY(bool profileSelected READ profileSelected NOTIFY changed)
    Q_PROPERTY(QString profileName READ profileName NOTIFY changed)
    Q_PROPERTY(QString profileInitials READ profileInitials NOTIFY changed)
    Q_PROPERTY(int profileWeeks READ profileWeeks NOTIFY changed)
    Q_PROPERTY(QString profileLine READ profileLine NOTIFY changed)
    Q_PROPERTY(QString profileTooltip READ profileTooltip NOTIFY changed)
    Q_PROPERTY(QString profileAccessibleName READ profileAccessibleName NOTIFY changed)

public:
    static constexpr const char *collapsedKey = "sidebarCollapsed";

    SidebarModel(AppModel &model, Router &router, std::function<void()> quickCapture, QObject *parent = nullptr);

    bool collapsed() const;
    void setCollapsed(bool collapsed);

    QVariantList rows() const;
    int selectedIndex() const;

    // The display title of a tab: "Library", "Projects", …
    static QString tabTitle(RouterTab tab);
    // The key that selects a tab as a person reads it: "Ctrl+1", … "Ctrl+,".
    static QString keyHint(RouterTab tab);
    // The key of Toggle Sidebar.
    static QString toggleKey();

    QString title() const { return QStringLiteral("Lurra"); }
    QString sectionsName() const { return QStringLiteral("Sections"); }
    QString showTooltip() const;
    QString showName() const { return QStringLiteral("Show sidebar"); }
    QString hideTooltip() const;
    QString hideName() const { return QStringLiteral("Hide sidebar"); }

    int waiting() const;
    bool waitingShown() const;
    QString waitingText() const;

    QString saveTitle() const { return QStringLiteral("Save a link"); }
    QString hotKeyText() const;
    bool saveBadgeShown() const;
    QString saveTooltip() const;
    QString saveAccessibleName() const;
    QString saveAccessibleHint() const;

    bool profileSelected() const;
    QString profileName() const;
    QString profileInitials() const;
    int profileWeeks() const;
    QString profileLine() const;
    QString profileTooltip() const;
    QString profileAccessibleName() const;

    // A section row or the profile row was clicked.
    Q_INVOKABLE void go(const QString &tab);
    Q_INVOKABLE void fold() { setCollapsed(true); }
    Q_INVOKABLE void unfold() { setCollapsed(false); }
    // The save button: the quick-capture panel, empty.
    Q_INVOKABLE void save();

Q_SIGNALS:
    void collapsedChanged();
    // Any of the derived values may have changed.
    void changed();

private:
    struct Person
    {
        QString name;
        QString email;
    };
    std::optional<Person> person() const;
    int badge(RouterTab tab) const;

    AppModel &m_model;
    Router &m_router;
    Defaults &m_defaults;
    std::function<void()> m_quickCapture;
};
