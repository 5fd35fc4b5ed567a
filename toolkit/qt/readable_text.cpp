#include "toolkit/qt/readable_text.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace toolkit::qt {

namespace {

constexpr double kTextContrast = 4.5;

// Relative luminance of an sRGB colour.
double luminance(const QColor& colour) noexcept
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

QColor mixed(const QColor& from, const QColor& to, double share)
{
    const auto channel = [share](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

} // namespace

double contrast(const QColor& one, const QColor& other) noexcept
{
    const double a = luminance(one);
    const double b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableDisabledText(const QPalette& palette)
{
    const QColor text = palette.color(QPalette::Disabled, QPalette::Text);
    // Styles fill a disabled box with the disabled base colour, and some, such as Adwaita's,
    // with the window's; the text has to stand out from either.
    const QColor backgrounds[] = {palette.color(QPalette::Disabled, QPalette::Base),
                                  palette.color(QPalette::Disabled, QPalette::Window)};
    const auto worst = [&backgrounds](const QColor& colour) {
        double least = contrast(colour, backgrounds[0]);
        for (const QColor& background : backgrounds)
            least = std::min(least, contrast(colour, background));
        return least;
    };
    if (worst(text) >= kTextContrast)
        return text;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const QColor extreme = worst(black) >= worst(white) ? black : white;
    for (const QColor& toward : {palette.color(QPalette::Active, QPalette::Text), extreme}) {
        if (worst(toward) < kTextContrast)
            continue;
        // The least share of the way that reaches the contrast, in whole colour steps.
        double low = 0.0;
        double high = 1.0;
        for (int step = 0; step < 16; ++step) {
            const double middle = (low + high) / 2;
            (worst(mixed(text, toward, middle)) >= kTextContrast ? high : low) = middle;
        }
        return mixed(text, toward, high);
    }
    return extreme;
}

} // namespace toolkit::qt
