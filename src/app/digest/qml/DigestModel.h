#pragma once

// The Digest tab: this week's picks as cards under the week streak, with a
// closing line naming the day the next digest comes; while nothing is held,
// placeholders or the failed load's box; before the account has enough saves
// for a first digest, the first-run face (the mascot, how many saves are
// still needed, when the digest comes and a sample to try).
//
// Everything comes from the library store. Each time the screen appears it
// loads the digest again and then marks a digest nobody opened yet as opened.

#include "app/digest/qml/DigestCardModel.h"
#include "ui/Calendar.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AppActions;
class AppModel;
class Defaults;
class LinkOpener;
class Router;

class DigestModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the digest's model.")

    // "failed", "loading", "empty" or "ready".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    // The ready face's subtitle ("3 picks · …") or the first-run face's.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)

    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorCode READ errorCode NOTIFY changed)
    Q_PROPERTY(int errorStatus READ errorStatus NOTIFY changed)

    // The strip: shown from 1 week, on the ready and the loading faces.
    Q_PROPERTY(bool streakShown READ streakShown NOTIFY changed)
    Q_PROPERTY(int streakWeeks READ streakWeeks NOTIFY changed)
    Q_PROPERTY(int litSquares READ litSquares NOTIFY changed)
    Q_PROPERTY(QString streakLead READ streakLead NOTIFY changed)
    Q_PROPERTY(QString streakStatus READ streakStatus NOTIFY changed)

    Q_PROPERTY(QString closingLine READ closingLine NOTIFY changed)
    // [{ tone, titleWidth }] of the loading face's cards.
    Q_PROPERTY(QVariantList skeletons READ skeletons CONSTANT)
    Q_PROPERTY(QString loadingName READ loadingName CONSTANT)
    Q_PROPERTY(QString notInterestedText READ notInterestedText CONSTANT)
    // The picks' cards (DigestCardModel), in the digest's order.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)

    // ---- The first-run face ----
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(bool sampleShown READ sampleShown NOTIFY changed)
    Q_PROPERTY(QString sampleText READ sampleText CONSTANT)
    Q_PROPERTY(bool awake READ awake NOTIFY changed)
    Q_PROPERTY(QString zibName READ zibName NOTIFY changed)

public:
    struct Parts
    {
        AppModel &model;
        Router &router;
        AppActions &actions;
        // Opens quick capture with a link.
        std::function<void(const QUrl &)> captureLink;
        LinkOpener *opener = nullptr; // else the desktop
        std::function<Calendar()> calendar = {}; // else Dates::calendar()
    };

    explicit DigestModel(Parts parts, QObject *parent = nullptr);

    QString state() const;
    QString title() const;
    QString subtitle() const;
    bool hasError() const;
    QString errorCode() const;
    int errorStatus() const;
    bool streakShown() const;
    int streakWeeks() const;
    int litSquares() const;
    QString streakLead() const;
    QString streakStatus() const;
    QString closingLine() const;
    QVariantList skeletons() const;
    QString loadingName() const;
    QString notInterestedText() const { return QStringLiteral("Not interested"); }
    QVariantList cards() const;
    const QList<DigestCardModel *> &cardModels() const { return m_cards; }

    QString headline() const;
    QString explanation() const;
    bool sampleShown() const;
    QString sampleText() const { return QStringLiteral("Try a sample"); }
    bool awake() const;
    QString zibName() const;

    // Columns of the picks for the usable width.
    Q_INVOKABLE int columnCount(double width) const;

    // The screen came on: a forced load, then the opened mark. The mark is
    // left out when the screen went away in between.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();
    // The failed face's "Try again": a forced load and nothing else.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void wakeZib();
    Q_INVOKABLE void trySample();

    // The arrival as a task, for whoever wants to wait for it.
    QCoro::Task<> arrive();

Q_SIGNALS:
    void changed();
    void cardsChanged();

private:
    void picksMoved();
    Calendar calendar() const;

    Parts m_parts;
    Defaults &m_defaults;
    QList<DigestCardModel *> m_cards;
    int m_visit = 0;
    bool m_shown = false;
};
