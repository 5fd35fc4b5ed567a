/*
 * Searches for a text's point size by asking callbacks whether it fits, so nothing here measures a
 * text itself. A caller can derive the starting guess from one measured width.
 */
#include "toolkit/common/fit.h"

#include <algorithm>
#include <cmath>

namespace toolkit::common {

bool tooWideAtAnySize(std::size_t length,
                      const std::function<bool(std::size_t units)>& beginningFits)
{
    return length > kMeasuredBeginning && !beginningFits(kMeasuredBeginning);
}

double fittedPointSize(double own, const FitsAt& fits, std::optional<double> guess)
{
    if (fits(own))
        return own;
    // The sizes below the own one: own - steps * kPointSizeStep, for 1 <= steps <= most.
    const int most = static_cast<int>(std::floor((own - kSmallestPointSize) / kPointSizeStep));
    if (most < 1)
        return own;
    const auto at = [own](int steps) { return own - steps * kPointSizeStep; };
    int steps = 1;
    // Rounds up, towards the smaller size: own 8, width 120 and room 100 guess 6.67, so 5.33 steps
    // become 6, which is 6.5 points.
    if (guess)
        steps = std::clamp(static_cast<int>(std::ceil((own - *guess) / kPointSizeStep)), 1, most);
    if (steps > 1 && fits(at(steps))) {
        // Larger while it still fits.
        while (steps > 1 && fits(at(steps - 1)))
            --steps;
        return at(steps);
    }
    // The last step is not measured here, since nothing smaller is left to try.
    while (steps < most && !fits(at(steps)))
        ++steps;
    return at(steps);
}

double guessFromWidth(double own, double width, double room) noexcept
{
    return own * room / std::max(width, 1.0);
}

} // namespace toolkit::common
