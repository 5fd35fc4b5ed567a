// The colour of a disabled text box's text: readable at WCAG's 4.5:1 against whichever of the
// palette's disabled base and window colours a style fills the box with, in the palettes of
// the styles the program meets, and never as dark (or light) as the enabled text.
#include "toolkit/qt/readable_text.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

namespace {

struct Palette {
    const char* name;
    QColor disabledText, disabledBase, disabledWindow, activeText;
};

void PrintTo(const Palette& palette, std::ostream* out)
{
    *out << palette.name;
}

QString rgb(const QColor& colour)
{
    return QStringLiteral("(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// The styles' palettes as Qt 6.4 and adwaita-qt 1.4 give them.
const Palette kPalettes[] = {
    {"Fusion", {190, 190, 190}, {239, 239, 239}, {239, 239, 239}, {0, 0, 0}},
    {"Adwaita", {146, 149, 149}, {255, 255, 255}, {250, 249, 248}, {46, 52, 54}},
    // The box is filled with the window colour, lighter than the base.
    {"Adwaita-Dark", {145, 145, 144}, {45, 45, 45}, {50, 50, 50}, {238, 238, 236}},
    {"Breeze Dark", {161, 169, 177}, {35, 38, 41}, {49, 54, 59}, {252, 252, 252}},
    // Already readable: kept as it is.
    {"high contrast", {255, 255, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}},
    // The enabled text is too faint itself: towards black instead.
    {"faint", {200, 200, 200}, {255, 255, 255}, {255, 255, 255}, {170, 170, 170}},
};

class ReadableText : public testing::TestWithParam<Palette> {};

TEST_P(ReadableText, ReachesTheContrastOnEveryBackgroundAndStaysGreyer)
{
    const Palette& given = GetParam();
    QPalette palette;
    palette.setColor(QPalette::Disabled, QPalette::Text, given.disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Base, given.disabledBase);
    palette.setColor(QPalette::Disabled, QPalette::Window, given.disabledWindow);
    palette.setColor(QPalette::Active, QPalette::Text, given.activeText);
    const QColor text = toolkit::qt::readableDisabledText(palette);

    for (const QColor& background : {given.disabledBase, given.disabledWindow}) {
        const double ratio = toolkit::qt::contrast(text, background);
        EXPECT_GE(ratio, 4.5) << "text " << qPrintable(rgb(text)) << " on "
                              << qPrintable(rgb(background)) << " stands at " << ratio << ":1";
    }
    if (toolkit::qt::contrast(given.disabledText, given.disabledBase) >= 4.5 &&
        toolkit::qt::contrast(given.disabledText, given.disabledWindow) >= 4.5) {
        EXPECT_EQ(text, given.disabledText)
            << "a readable colour changed to " << qPrintable(rgb(text));
        return;
    }
    // Just far enough: one colour step back towards the disabled text falls short on one of
    // them, and it stays short of the enabled text's contrast where that is readable.
    const double least = std::min(toolkit::qt::contrast(text, given.disabledBase),
                                  toolkit::qt::contrast(text, given.disabledWindow));
    EXPECT_LT(least, 4.75) << "moved further than needed: " << qPrintable(rgb(text));
    if (toolkit::qt::contrast(given.activeText, given.disabledWindow) >= 4.5) {
        EXPECT_LT(toolkit::qt::contrast(text, given.disabledWindow),
                  toolkit::qt::contrast(given.activeText, given.disabledWindow))
            << "as strong as the enabled text: " << qPrintable(rgb(text));
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, ReadableText, testing::ValuesIn(kPalettes),
                         [](const testing::TestParamInfo<Palette>& row) {
                             std::string name = row.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
