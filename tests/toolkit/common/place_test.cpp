// Twips to pixels and a window centred on its screen, as both toolkits place them.
#include "toolkit/common/place.h"

#include <gtest/gtest.h>

namespace {

using toolkit::common::Area;
using toolkit::common::centredFrame;
using toolkit::common::twipsToPixels;

TEST(ToolkitPlace, TwipsRoundToTheNearestPixelAtEachDpi)
{
    struct Case {
        int twips;
        int dpi;
        int pixels;
    };
    const Case cases[] = {
        {5580, 96, 372},
        {5580, 120, 465},
        {5580, 144, 558},
        {5580, 168, 651},
        {5580, 192, 744},
        {5085, 120, 424}, // 423.75
        {1455, 144, 146}, // 145.5: half a pixel up
        {7, 96, 0},
        {8, 96, 1},
        {14, 96, 1}, // 0.47, 0.53, 0.93
        {-8, 96, -1},
        {-7, 96, 0},
        {0, 192, 0},
        // Far beyond any window, still without overflow.
        {2'000'000'000, 192, 266'666'667},
    };
    for (const Case& tried : cases)
        EXPECT_EQ(twipsToPixels(tried.twips, tried.dpi), tried.pixels)
            << tried.twips << " twips at " << tried.dpi << " dpi";
}

TEST(ToolkitPlace, CentresTheFrameInTheFreeArea)
{
    struct Case {
        const char* name;
        Area area;
        int width;
        int height;
        int x;
        int y;
    };
    const Case cases[] = {
        {"fits", {0, 0, 800, 600}, 372, 321, 214, 139},
        {"odd room", {0, 0, 801, 601}, 372, 321, 214, 140},
        {"below a top panel", {0, 30, 1024, 738}, 400, 300, 312, 249},
        {"right of a side panel", {48, 0, 976, 768}, 400, 300, 336, 234},
        {"exactly as large", {0, 0, 372, 321}, 372, 321, 0, 0},
        // Where the frame is larger, its title bar and menu stay on the screen.
        {"wider", {0, 0, 320, 240}, 372, 200, 0, 20},
        {"taller", {0, 0, 400, 300}, 372, 321, 14, 0},
        {"larger, below a panel", {0, 30, 320, 210}, 372, 321, 0, 30},
        {"a second screen on the left", {-1280, 0, 1280, 1024}, 400, 300, -840, 362},
    };
    for (const Case& tried : cases) {
        const auto corner = centredFrame(tried.width, tried.height, tried.area);
        EXPECT_EQ(corner.x, tried.x) << tried.name;
        EXPECT_EQ(corner.y, tried.y) << tried.name;
    }
}

} // namespace
