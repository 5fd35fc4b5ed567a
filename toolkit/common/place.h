#pragma once

// Where a window and its controls stand on the screen: twips to pixels, and a window's frame
// centred in a screen's free area.

namespace toolkit::common {

inline constexpr int kTwipsPerInch = 1440;
// The dots per inch that a screen at 100 % has, and that Qt's device-independent pixels are.
inline constexpr int kStandardDpi = 96;
inline constexpr int kTwipsPerPixel = kTwipsPerInch / kStandardDpi;

// The pixels that so many twips take at a number of dots per inch, rounded to the nearest
// pixel (half a pixel away from zero): 15 twips make a pixel at 96 dpi, 12 at 120.
constexpr int twipsToPixels(int twips, int dpi) noexcept
{
    const long long scaled = static_cast<long long>(twips) * dpi;
    const long long half = kTwipsPerInch / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / kTwipsPerInch
                                        : -((-scaled + half) / kTwipsPerInch));
}

struct Point {
    int x = 0;
    int y = 0;
};

struct Area {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Where a frame of this size goes in a screen's free area: in the middle, or at the area's
// left or top edge where it is wider or taller than the area, so that the title bar and the
// menu bar stay within reach.
constexpr Point centredFrame(int frameWidth, int frameHeight, Area area) noexcept
{
    const auto room = [](int space, int size) { return space > size ? (space - size) / 2 : 0; };
    return {area.left + room(area.width, frameWidth), area.top + room(area.height, frameHeight)};
}

} // namespace toolkit::common
