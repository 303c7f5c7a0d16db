#pragma once

#include <QString>

// The weekday and hour at which the weekly digest arrives, and the ways it
// is written on screen. Values are kept as given, without range checks.
struct DigestSlot
{
    int weekday = 0; // 0 = Sunday … 6 = Saturday
    int hour = 9; // 0 … 23

    // Sunday, 9 AM: the slot when no preferences are known.
    static DigestSlot standard() { return {0, 9}; }

    // "Sunday"; any weekday outside 0 … 6 reads as Sunday.
    QString day() const;
    // "9 AM", "12 AM" for 0, "12 PM" for 12.
    static QString hourLabel(int hour);
    // "Sunday 9:00 AM"
    QString when() const;
    // "Sundays, 9:00 AM"
    QString label() const;
    // "Sundays at 9 AM"
    QString phrase() const;

    bool operator==(const DigestSlot &) const = default;
};

size_t qHash(const DigestSlot &slot, size_t seed = 0) noexcept;
