#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

// One chip of the capture form's "When?" row. Its identity is its label;
// value is free text (moment false) or a moment string (moment true).
struct WhenChip
{
    QString label;
    QString value;
    bool moment = false;

    const QString &id() const { return label; }
    bool operator==(const WhenChip &) const = default;
};

// The capture form's rules for the "when" of a new save.
namespace When {

// The instant as a local moment string with its offset, to the minute:
// "2026-01-05T09:30:00+01:00" (seconds are dropped, never rounded).
QString isoMoment(const QDateTime &date, const QTimeZone &zone);

// The chips of the "When?" row, in the order shown.
QList<WhenChip> chips(const QDateTime &now, const QTimeZone &zone);

// The note field's placeholder for the raw value of the chosen intent.
QString notePlaceholder(const std::optional<QString> &intent);

} // namespace When

size_t qHash(const WhenChip &chip, size_t seed = 0) noexcept;
