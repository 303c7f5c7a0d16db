#pragma once

#include "capture/OutboxEntry.h"
#include "capture/SendOutcome.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>

// The on-disk queue of captures not yet delivered, shared by the application
// and its companions through the folder "outbox" of the storage directory.
//
// A capture is written to disk first, then delivered at once; a failure that
// may pass (no answer, 401, 429, 5xx) keeps it with a growing delay, any
// other failure or a capture three days old drops it. Delivery is the `send`
// operation handed in; the outbox knows nothing of HTTP.
//
// A capture made while someone is signed in belongs to that account (the
// `account` operation says who is signed in): a drain attempts it only while
// that account is signed in, and leaves it waiting otherwise. One made while
// signed out goes up with whoever is signed in. Delivery (`send`) must send
// an entry that has an account with that account's session alone.
//
// One entry is never delivered twice at once: an attempt holds an exclusive
// flock on the entry's file (the new file of a capture is locked before it
// appears under its name), attempts of this process are remembered, and a
// drain skips whatever another attempt holds. A kept failure is written back
// only while the entry's file is still the one attempted, so a capture that
// was delivered meanwhile never comes back.
//
// An Outbox is a cheap handle: copies share one state, and every running
// operation keeps that state alive.
class Outbox
{
public:
    using Clock = std::function<QDateTime()>;
    using Send = std::function<QCoro::Task<CaptureResult>(OutboxEntry)>;
    // The user id of the account signed in now; none while signed out.
    using Account = std::function<QCoro::Task<std::optional<QString>>()>;

    // Delay before the next try after the 1st, 2nd, … failure (the last one
    // repeats), in seconds.
    static constexpr std::array<qint64, 5> backoff{30, 120, 600, 3600, 21600};
    // Age (seconds) from which a failing capture is given up.
    static constexpr qint64 giveUpAfter = 259200;

    // Without `account`, nobody counts as signed in: captures are made
    // without an account, and entries that have one are never attempted.
    Outbox(QString directory, Clock now, Send send, Account account = {});

    const QString &directory() const;

    // Every readable entry, oldest first (equal creation times by id).
    // Unreadable files are skipped, reported once and left where they are.
    QList<OutboxEntry> entries() const;

    // Writes a new entry, of the account signed in now, and attempts it once.
    // Fails (without sending) when the id is not a plain file name or the
    // entry cannot be written.
    QCoro::Task<SendOutcome> capture(OutboxEntry::Kind kind, QString id, QByteArray body,
                                     std::optional<QString> client) const;

    // Attempts the due entries (all with `force`) that may go up under the
    // account signed in now, one after another; gives how many were
    // delivered. Never fails.
    QCoro::Task<qint64> drain(bool force) const;
    // As drain(), giving the results of the deliveries, in order.
    QCoro::Task<QList<CaptureResult>> drainDelivered(bool force) const;

    // Whether `entry` may go up with the session of `account` (none: signed
    // out): an entry without an account goes up with anyone's.
    static bool isFor(const OutboxEntry &entry, const std::optional<QString> &account);

    // The delay after a failure that made `attempts` attempts in all.
    static qint64 delayAfter(qint64 attempts);

    // Whether an id can name an entry file: letters, digits, "-", "_" and
    // "." (not first), at most 128 characters.
    static bool isValidId(const QString &id);

    // A failure that may pass: status 0, 401, 429 or above 499.
    static bool mayPass(const APIError &error);

    struct State;

private:
    std::shared_ptr<State> d;
};
