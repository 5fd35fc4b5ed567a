// Where the toolkit puts a window's frame in a screen's free area.
#include "tests/support/window_controls.h"
#include "toolkit/qt/window_place.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolkitWindowPlace, CentresTheFrameInTheFreeArea)
{
    const struct {
        const char* name;
        QRect area;
        QSize frame;
        QPoint expected;
    } places[] = {
        {"fits", {0, 0, 800, 600}, {372, 321}, {214, 139}},
        {"odd room", {0, 0, 801, 601}, {372, 321}, {214, 140}},
        {"below a top panel", {0, 30, 1024, 738}, {400, 300}, {312, 249}},
        {"right of a side panel", {48, 0, 976, 768}, {400, 300}, {336, 234}},
        {"exactly as large", {0, 0, 372, 321}, {372, 321}, {0, 0}},
        // Where the frame is larger, its title bar and menu stay on the screen.
        {"wider", {0, 0, 320, 240}, {372, 200}, {0, 20}},
        {"taller", {0, 0, 400, 300}, {372, 321}, {14, 0}},
        {"larger, below a panel", {0, 30, 320, 210}, {372, 321}, {0, 30}},
    };
    for (const auto& place : places)
        EXPECT_EQ(toolkit::qt::centredFramePosition(place.frame, place.area), place.expected)
            << place.name;
}

} // namespace
