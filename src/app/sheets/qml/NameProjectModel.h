#pragma once

// The name-project sheet: a new project made from one save. The person names
// it (60 characters at most; a suggestion replaces the name), picks a tone and
// presses Create: the project is created with no saves, then the save is
// moved into it with an ordinary move.
//
// Once the service has created the project the sheet closes, whether or not
// the save is still there; when it has gone meanwhile nothing is moved and a
// toast says so. One creation at a time: a second press, or Return, while
// one runs, or after it created the project, creates nothing more. A failed
// creation (the action shows its toast) leaves the sheet open to try again.

#include "api/Patch.h"
#include "api/Project.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AppActions;
class AppModel;
class Router;

class NameProjectModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sheet host makes the name project sheet.")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString tone READ tone WRITE setTone NOTIFY changed)
    // The trimmed name is not empty: the field's border turns ember.
    Q_PROPERTY(bool named READ named NOTIFY changed)
    // {label, selected} per suggested name.
    Q_PROPERTY(QVariantList suggestions READ suggestions NOTIFY changed)
    Q_PROPERTY(QString createLabel READ createLabel NOTIFY changed)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY changed)
    Q_PROPERTY(bool creating READ creating NOTIFY changed)

public:
    struct Parts
    {
        AppModel &model;
        Router &router;
        AppActions &actions;
    };

    NameProjectModel(Parts parts, QString saveId, QObject *parent = nullptr);

    // The toast when the save has gone before it could be moved.
    static QString saveGoneText();

    QString saveId() const { return m_saveId; }
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString tone() const { return m_tone; }
    void setTone(const QString &tone);
    bool named() const;
    QVariantList suggestions() const;
    QString createLabel() const;
    bool canCreate() const;
    bool creating() const { return m_creating; }

    Q_INVOKABLE void create();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> send(NewProject request);
    void dismiss();

    Parts m_parts;
    QString m_saveId;
    QString m_name;
    QString m_tone = QStringLiteral("sage");
    bool m_creating = false;
    bool m_done = false; // the project exists: the sheet creates no other
};
