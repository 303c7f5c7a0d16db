#pragma once

#include <QString>

#include <optional>

struct Prefs;

// The weekday and hour at which the weekly digest arrives, and the ways it
// is written on screen. Values are kept as given, without range checks.
struct DigestSlot
{
    qint64 weekday = 0; // 0 = Sunday … 6 = Saturday
    qint64 hour = 9; // 0 … 23

    // Sunday, 9 AM: the slot when no preferences are known.
    static DigestSlot standard() { return {0, 9}; }
    // The user's slot; the standard one when no preferences are known.
    static DigestSlot from(const std::optional<Prefs> &prefs);

    // "Sunday"; any weekday outside 0 … 6 reads as Sunday.
    QString day() const;
    // "9 AM", "12 AM" for 0, "12 PM" for 12.
    static QString hourLabel(qint64 hour);
    // "Sunday 9:00 AM"
    QString when() const;
    // "Sundays, 9:00 AM"
    QString label() const;
    // "Sundays at 9 AM"
    QString phrase() const;

    bool operator==(const DigestSlot &) const = default;
};

size_t qHash(const DigestSlot &slot, size_t seed = 0) noexcept;
