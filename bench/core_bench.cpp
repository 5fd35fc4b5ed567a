// Nanoseconds per call of the number-text rules and of one whole conversion.
#include "conversion/conversion_row.h"
#include "conversion/number_text.h"
#include "tests/support/conversion_support.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Each loop hands its result to DoNotOptimize so that the compiler cannot drop the call. The
// format they share is built before main, outside the timed loops.
const conversion::NumberFormat kGerman = conversion::germanFormat();

void textToWhole(benchmark::State& state)
{
    const std::string text = "12345,6";
    for (auto _ : state)
        benchmark::DoNotOptimize(conversion::textToWhole(text, kGerman));
}
BENCHMARK(textToWhole);

void textToRounded(benchmark::State& state)
{
    const std::string text = "2,096296E+07";
    for (auto _ : state)
        benchmark::DoNotOptimize(conversion::textToRounded(text, kGerman));
}
BENCHMARK(textToRounded);

void singleToText(benchmark::State& state, float value)
{
    for (auto _ : state) {
        // Hides the constant argument, so the conversion cannot be folded at compile time.
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(conversion::singleToText(value, kGerman));
    }
}
// Exponent 4 gives the plain form "10016,5"; the next capture has exponent 7, the first that
// singleToText writes with an E: "2,096296E+07".
BENCHMARK_CAPTURE(singleToText, plain, 10016.502f);
BENCHMARK_CAPTURE(singleToText, exponent, 20962962.0f);

void convertRow(benchmark::State& state)
{
    testsupport::FakeTextBox entry, result;
    conversion::WorkingValues values;
    for (auto _ : state) {
        // convertRow writes back into the entry, so it is refilled each time. 5899 * 1.698 gives
        // "10016,5", which rounds half to even: 10016.
        entry.type("5899");
        benchmark::DoNotOptimize(conversion::convertRow(
            entry, result, conversion::kCfmToCubicMetresPerHour, kGerman, values));
    }
}
BENCHMARK(convertRow);

} // namespace

BENCHMARK_MAIN();
