#pragma once

// The size that a text box draws its text in so that the text shows whole.

#include <cstddef>
#include <functional>
#include <optional>

namespace toolkit::common {

// A text too wide for its box is drawn smaller, in steps of a quarter point, down to the
// smallest size that is still read; a text too wide even at that size is scrolled by its box.
inline constexpr double kSmallestPointSize = 6.0;
inline constexpr double kPointSizeStep = 0.25;

// A text is no narrower than its beginning: where this many of its first UTF-16 units do not
// fit at the smallest size, neither does the whole, which then need not be measured (a paste
// may bring a thousand characters).
inline constexpr std::size_t kMeasuredBeginning = 256;

// Whether a text of `length` units is too wide for its box at any size, told without
// measuring a long one whole: `beginningFits(units)` says whether the text's first `units`
// fit at the smallest size. The box keeps the font it has for such a text and scrolls it.
bool tooWideAtAnySize(std::size_t length,
                      const std::function<bool(std::size_t units)>& beginningFits);

// Says whether the text fits its box at a point size.
using FitsAt = std::function<bool(double pointSize)>;

// The box's own size where the text fits at it; else the largest size a whole number of steps
// below it, and not below the smallest, that the text fits at, or the smallest of these where
// it fits at none. `fits` is taken to hold at every size below one that it holds at. Without a
// guess the search steps down from the own size; with one (guessFromWidth) it starts there and
// steps whichever way the text needs, which saves measurements for a text far too wide.
double fittedPointSize(double own, const FitsAt& fits, std::optional<double> guess = std::nullopt);

// The size at which a text that is `width` wide at the `own` size would fill `room`: a text's
// width grows about in proportion to its size.
double guessFromWidth(double own, double width, double room) noexcept;

} // namespace toolkit::common
