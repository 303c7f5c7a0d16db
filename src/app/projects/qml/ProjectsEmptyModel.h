#pragma once

// The Projects tab with no projects yet: three template projects, each made
// with one click and taken away again with a second one while it is still
// empty and was made here, a row that opens the new-project sheet, and the
// mascot's word on how many projects there are.
//
// The projects made here are remembered in the `createdGhosts` setting, so a
// project of a template's name made anywhere else is never deleted from here.

#include "app/projects/ProjectsRules.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AppActions;
class AppModel;
class Defaults;
class Router;

class ProjectsEmptyModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The projects screen makes its empty state.")

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    // [{ name, created, busy, caption, accessibleLabel }] in the templates' order.
    Q_PROPERTY(QVariantList templates READ templates NOTIFY changed)
    Q_PROPERTY(QString somethingElseText READ somethingElseText CONSTANT)
    Q_PROPERTY(QString somethingElseName READ somethingElseName CONSTANT)
    Q_PROPERTY(QString bubbleText READ bubbleText NOTIFY changed)
    Q_PROPERTY(double maxWidth READ maxWidth CONSTANT)

public:
    struct Parts
    {
        AppModel &model;
        Router &router;
        AppActions &actions;
    };

    explicit ProjectsEmptyModel(Parts parts, QObject *parent = nullptr);

    QString title() const { return QStringLiteral("Projects"); }
    QString subtitle() const;
    QString heading() const { return QStringLiteral("Group your saves"); }
    QString message() const { return QStringLiteral("Plan a trip, a move or a room, and see what’s left to do."); }
    QVariantList templates() const;
    QString somethingElseText() const { return QStringLiteral("Something else"); }
    QString somethingElseName() const { return QStringLiteral("Something else, new project"); }
    QString bubbleText() const;
    double maxWidth() const { return ProjectsRules::emptyMaxWidth; }

    bool isBusy(const QString &name) const { return m_busy.contains(name); }
    // The ids the setting holds now.
    QSet<QString> ghosts() const;

    // A template row: creates the template, or deletes the empty project this
    // row made; nothing while that template is being created.
    Q_INVOKABLE void press(const QString &name);
    // The "Something else" row: the new-project sheet, empty.
    Q_INVOKABLE void somethingElse();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> create(QString name);
    QList<Project> projects() const;

    Parts m_parts;
    Defaults &m_defaults;
    QSet<QString> m_busy;
};
