// The size a text box draws its text at, searched with a stand-in for the toolkit's
// measurement: a text that fits at every size up to a threshold.
#include "toolkit/common/fit.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using toolkit::common::fittedPointSize;
using toolkit::common::guessFromWidth;
using toolkit::common::kMeasuredBeginning;
using toolkit::common::tooWideAtAnySize;

struct Measured {
    double threshold;
    int measurements = 0;
};

toolkit::common::FitsAt fitsUpTo(Measured& text)
{
    return [&text](double size) {
        ++text.measurements;
        return size <= text.threshold;
    };
}

TEST(ToolkitFit, TheSizeIsTheLargestStepThatFitsWhereverTheSearchStarts)
{
    struct Case {
        double own;
        double threshold; // the largest size the text fits at
        double fitted;
    };
    const Case cases[] = {
        {11.25, 20.0, 11.25},  // fits at the own size
        {11.25, 11.25, 11.25}, // just
        {11.25, 11.2, 11.0},   // a step below
        {11.25, 8.6, 8.5},     // a few steps below
        {11.25, 6.0, 6.0},     // at the smallest size
        {11.25, 3.0, 6.0},     // at no size: the smallest, and the box scrolls it
        {8.25, 7.1, 7.0},      // other own sizes
        {9.0, 6.9, 6.75},      // and another
        {6.1, 5.0, 6.1},       // no step below the own size is large enough to read
    };
    // No guess steps down from the own size; any guess, good or bad, finds the same size.
    const std::optional<double> guesses[] = {std::nullopt, 0.0, 5.0, 6.0, 7.3, 8.5, 11.0, 40.0};
    for (const Case& tried : cases) {
        for (const auto guess : guesses) {
            Measured text{tried.threshold};
            EXPECT_EQ(fittedPointSize(tried.own, fitsUpTo(text), guess), tried.fitted)
                << "own " << tried.own << ", fits up to " << tried.threshold << ", guess "
                << (guess ? *guess : -1.0);
        }
    }
}

TEST(ToolkitFit, AGuessFromTheWidthSparesMeasuringEveryStep)
{
    // A text twice as wide as its room at 11.25 pt fits at about 5.6 pt: the smallest size.
    const double own = 11.25;
    Measured stepped{own / 2};
    EXPECT_EQ(fittedPointSize(own, fitsUpTo(stepped)), 6.0);
    Measured guessed{own / 2};
    EXPECT_EQ(fittedPointSize(own, fitsUpTo(guessed), guessFromWidth(own, 200.0, 100.0)), 6.0);
    EXPECT_LE(guessed.measurements, 3) << "stepping down took " << stepped.measurements;

    // One a little too wide fits a step or two below; the guess goes there at once.
    Measured near{11.0};
    EXPECT_EQ(fittedPointSize(own, fitsUpTo(near), guessFromWidth(own, 103.0, 100.0)), 11.0);
    EXPECT_LE(near.measurements, 3);

    EXPECT_EQ(guessFromWidth(own, 0.0, 100.0), own * 100.0) << "an empty text is no division";
}

TEST(ToolkitFit, ALongTextIsToldTooWideFromItsBeginningAlone)
{
    struct Case {
        std::size_t length;
        bool beginningFits; // at the smallest size
        bool tooWide;
        int measurements;
    };
    const Case cases[] = {
        {10, false, false, 0}, // short: searched as any other, never judged by its beginning
        {kMeasuredBeginning, false, false, 0},
        {kMeasuredBeginning + 1, false, true, 1},
        {100000, false, true, 1},
        {100000, true, false, 1}, // its beginning fits: the search measures it whole
    };
    for (const Case& tried : cases) {
        std::size_t measured = 0;
        int measurements = 0;
        const bool tooWide = tooWideAtAnySize(tried.length, [&](std::size_t units) {
            measured = units;
            ++measurements;
            return tried.beginningFits;
        });
        EXPECT_EQ(tooWide, tried.tooWide) << tried.length << " units";
        EXPECT_EQ(measurements, tried.measurements) << tried.length << " units";
        if (measurements > 0) {
            EXPECT_EQ(measured, kMeasuredBeginning) << "measured more than the beginning";
        }
    }
}

} // namespace
