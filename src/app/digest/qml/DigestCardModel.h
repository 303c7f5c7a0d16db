#pragma once

// One pick of the weekly digest: its picture with the intent chip, its title
// and the service's reason, and the question whether the person acted on it
// (the pick's own answer word, or "Not interested"); once answered, the
// result with Undo. Answers and Undo go through the actions, which roll back
// and show a toast when the service refuses. The screen's model keeps one
// per pick, matched by the save's identifier, and hands it the store's copy.

#include "api/Save.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class AppActions;
class LinkOpener;
class Router;

class DigestCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The digest's model makes its cards.")

    Q_PROPERTY(QString saveId READ saveId NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // Empty when the service sent none.
    Q_PROPERTY(QString savedAgo READ savedAgo NOTIFY changed)
    // Empty when there is none: no line and no gap.
    Q_PROPERTY(QString reason READ reason NOTIFY changed)
    Q_PROPERTY(QString yesLabel READ yesLabel NOTIFY changed)
    // "open", "yes" or "other".
    Q_PROPERTY(QString answer READ answer NOTIFY changed)
    Q_PROPERTY(QString answeredText READ answeredText NOTIFY changed)
    Q_PROPERTY(QString intentChip READ intentChip NOTIFY changed)
    Q_PROPERTY(QString tone READ tone NOTIFY changed)
    Q_PROPERTY(QUrl pictureUrl READ pictureUrl NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(bool topAligned READ topAligned NOTIFY changed)
    Q_PROPERTY(bool video READ video NOTIFY changed)
    // "View screenshot", "Open in Instagram", "Open example.com".
    Q_PROPERTY(QString sourceLabel READ sourceLabel NOTIFY changed)
    Q_PROPERTY(QString notInterestedText READ notInterestedText CONSTANT)
    Q_PROPERTY(QString undoText READ undoText CONSTANT)
    Q_PROPERTY(QString detailsText READ detailsText CONSTANT)

public:
    struct Parts
    {
        Router &router;
        AppActions &actions;
        LinkOpener *opener = nullptr; // else the desktop
    };

    DigestCardModel(Parts parts, Save save, QObject *parent = nullptr);

    const Save &save() const { return m_save; }
    // The store's newer copy of the pick.
    void setSave(const Save &save);

    QString saveId() const { return m_save.id; }
    QString title() const { return m_save.title; }
    QString savedAgo() const { return m_save.savedAgo.value_or(QString()); }
    QString reason() const;
    QString yesLabel() const;
    QString answer() const;
    QString answeredText() const;
    QString intentChip() const;
    QString tone() const { return m_save.tone; }
    QUrl pictureUrl() const;
    QString label() const { return m_save.label.value_or(QString()); }
    bool topAligned() const;
    bool video() const { return m_save.isVideo(); }
    QString sourceLabel() const;
    QString notInterestedText() const { return QStringLiteral("Not interested"); }
    QString undoText() const { return QStringLiteral("Undo"); }
    QString detailsText() const { return QStringLiteral("Show Details"); }

    // The answer button, with the card's frame in window coordinates: the
    // celebration starts from it.
    Q_INVOKABLE void answerYes(double x, double y, double width, double height);
    Q_INVOKABLE void notInterested();
    Q_INVOKABLE void undo();
    // The picture (a screenshot, or a save without a link), else the link.
    Q_INVOKABLE void open();
    Q_INVOKABLE void showDetails();

Q_SIGNALS:
    void changed();

private:
    Parts m_parts;
    Save m_save;
};
