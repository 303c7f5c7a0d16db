#pragma once

// The arithmetic and wording shared by every screen of the main window: the
// width of a screen's scrolling column and the texts of a failed load.

#include "api/APIError.h"

#include <QString>

#include <optional>

namespace ScreenBlocks {

// A screen's column inside `available` points of width.
struct Column
{
    double margin = 0; // the least horizontal margin, both sides together
    double width = 0; // the usable width handed to the content
    friend bool operator==(const Column &, const Column &) = default;
};

// The column is as wide as the area less its margin (80 above 900 points,
// else 56), at most `maxWidth` when given, and never under 280 points.
Column column(double available, std::optional<double> maxWidth);

inline constexpr double wideArea = 900;
inline constexpr double wideMargin = 80;
inline constexpr double narrowMargin = 56;
inline constexpr double leastWidth = 280;
inline constexpr double topInset = 52;
inline constexpr double bottomInset = 56;

// What a failed load says. Only the error's code and status choose it, never
// the service's message.
struct ErrorWording
{
    QString title;
    QString line;
    bool offline = false;
    friend bool operator==(const ErrorWording &, const ErrorWording &) = default;
};

ErrorWording errorWording(const std::optional<APIError> &error);
// The same from the parts a view holds; `hasError` false is "no error".
ErrorWording errorWording(bool hasError, const QString &code, qint64 status);

} // namespace ScreenBlocks
