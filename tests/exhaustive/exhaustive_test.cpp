// Sends every whole number that can be typed into an entry box (nine digits at most) through
// the conversion of both rows and checks each box against an independent implementation of
// the number-text rules; each entry is also read as a grouped paste ("123.456.789", "1.234",
// and "1.23" that is no number).
//
//   exhaustive_test                  every entry, 0 to 999 999 999
//   exhaustive_test sample           the first two million entries and every 997th beyond
//
// Prints how many entries it checked, the largest deviation of a plain result from the
// exactly rounded product, the run time and, for information, how many entry boxes single
// precision moved off the entry's own seven digits. Exit status 1 on any mismatch.
#include "conversion/conversion_row.h"
#include "conversion/number_text.h"
#include "reference_rules.h"
#include "tests/support/conversion_support.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Box = testsupport::FakeTextBox;

struct Row {
    const char* name;
    double factor;              // what the program multiplies by
    reference::Factor expected; // what the reference multiplies by
};

constexpr Row kRows[] = {
    {"CFM", conversion::kCfmToCubicMetresPerHour, reference::kCfmToCubicMetresPerHour},
    {"m³/h", conversion::kCubicMetresPerHourToCfm, reference::kCubicMetresPerHourToCfm},
};

struct Tally {
    std::uint64_t checked = 0;
    std::uint64_t pastes = 0; // grouped texts of the entry read as a paste
    std::uint64_t mismatches = 0;
    std::uint64_t exponentResults = 0;
    std::uint64_t oneOff = 0;
    std::uint64_t entryNotOwnSevenDigits = 0; // single precision moved the seventh digit
    std::int64_t largestDeviation = 0;
    std::uint64_t largestDeviationEntry = 0;
};

std::mutex reportLock;
int reported = 0;

void mismatch(Tally& tally, std::uint64_t entry, const char* row, const char* what,
              const std::string& got, const std::string& want)
{
    ++tally.mismatches;
    std::lock_guard lock(reportLock);
    if (reported++ < 20)
        std::printf("MISMATCH entry %llu row %s %s: got \"%s\", want \"%s\"\n",
                    static_cast<unsigned long long>(entry), row, what, got.c_str(), want.c_str());
}

void check(std::uint64_t n, Tally& tally, Box& entry, Box& result,
           conversion::WorkingValues& values, const conversion::NumberFormat& format)
{
    const std::string typed = std::to_string(n);
    for (const Row& row : kRows) {
        entry.type(typed);
        result.type("0");
        const auto error = conversion::convertRow(entry, result, row.factor, format, values);
        ++tally.checked;
        if (error != conversion::ReadError::None) {
            mismatch(tally, n, row.name, "failed", "failure", "none");
            continue;
        }

        const float product = static_cast<float>(static_cast<double>(n) * row.expected.nearest);
        const std::string productAsWritten = reference::format(product);
        std::int64_t resultRounded = 0;
        reference::readRounded(productAsWritten, resultRounded);
        const std::string resultAtEnd = reference::format(static_cast<float>(resultRounded));
        const std::string entryAtEnd = reference::format(static_cast<float>(n));

        if (result.firstWrite() != productAsWritten)
            mismatch(tally, n, row.name, "product as first written", result.firstWrite(),
                     productAsWritten);
        if (result.shown() != resultAtEnd)
            mismatch(tally, n, row.name, "result", result.shown(), resultAtEnd);
        if (entry.shown() != entryAtEnd)
            mismatch(tally, n, row.name, "entry", entry.shown(), entryAtEnd);

        // What lblInfo promises: a plain result is at most one off the exact product.
        if (result.shown().find('E') == std::string::npos) {
            std::int64_t shown = 0;
            reference::readRounded(result.shown(), shown);
            const auto exact = static_cast<std::int64_t>(
                reference::divideHalfEven(static_cast<reference::u128>(n) *
                                              static_cast<std::uint64_t>(row.expected.thousandths),
                                          1000));
            const std::int64_t deviation = std::llabs(shown - exact);
            if (deviation == 1)
                ++tally.oneOff;
            if (deviation > tally.largestDeviation) {
                tally.largestDeviation = deviation;
                tally.largestDeviationEntry = n;
            }
            if (deviation > 1)
                mismatch(tally, n, row.name, "plain result off by more than one", result.shown(),
                         std::to_string(exact));
        } else {
            ++tally.exponentResults;
        }
    }

    // The same entry pasted with digit grouping: grouped in threes it reads as itself; with one
    // group separator after its first digit, only where three digits follow.
    const auto grouped = conversion::textToWhole(reference::groupedGerman(typed), format);
    if (!grouped || grouped.value != static_cast<std::int64_t>(n))
        mismatch(tally, n, "-", "grouped paste",
                 grouped ? std::to_string(grouped.value) : "failure", typed);
    if (typed.size() >= 2) {
        const std::string oneGroup = typed.substr(0, 1) + "." + typed.substr(1);
        const auto read = conversion::textToWhole(oneGroup, format);
        const bool wanted = reference::oneGroupIsGerman(typed);
        if (static_cast<bool>(read) != wanted ||
            (read && read.value != static_cast<std::int64_t>(n)))
            mismatch(tally, n, "-", ("paste " + oneGroup).c_str(),
                     read ? std::to_string(read.value) : "no number", wanted ? typed : "no number");
        ++tally.pastes;
    }
    ++tally.pastes;

    // For information: the entry box shows the seven-digit form of the entry's single, which
    // above 2^24 need not be the entry's own seven-digit form. Both rows leave the same entry.
    std::uint64_t unit = 1;
    for (std::size_t digits = typed.size(); digits > 7; --digits)
        unit *= 10;
    const auto own = static_cast<std::uint64_t>(reference::divideHalfEven(n, unit)) * unit;
    std::int64_t shownEntry = 0;
    reference::readRounded(entry.shown(), shownEntry);
    if (static_cast<std::uint64_t>(shownEntry) != own)
        ++tally.entryNotOwnSevenDigits;
}

// The entries to check, by index: every entry, or the sample's first two million and every
// 997th beyond.
struct Entries {
    static constexpr std::uint64_t kLast = 999999999;
    static constexpr std::uint64_t kSampleDense = 2000000;
    static constexpr std::uint64_t kSampleStride = 997;

    bool sample = false;

    std::uint64_t count() const noexcept
    {
        return sample ? kSampleDense + (kLast - kSampleDense) / kSampleStride + 1 : kLast + 1;
    }
    std::uint64_t operator[](std::uint64_t i) const noexcept
    {
        if (!sample || i < kSampleDense)
            return i;
        return kSampleDense + (i - kSampleDense) * kSampleStride;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    const Entries entries{argc > 1 && std::strcmp(argv[1], "sample") == 0};
    const conversion::NumberFormat format = conversion::germanFormat();

    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    const auto start = std::chrono::steady_clock::now();
    std::vector<Tally> tallies(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            Box entry, result;
            conversion::WorkingValues values;
            for (std::uint64_t i = t; i < entries.count(); i += threads)
                check(entries[i], tallies[t], entry, result, values, format);
        });
    }
    for (auto& worker : workers)
        worker.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    Tally total;
    for (const Tally& tally : tallies) {
        total.checked += tally.checked;
        total.pastes += tally.pastes;
        total.mismatches += tally.mismatches;
        total.exponentResults += tally.exponentResults;
        total.oneOff += tally.oneOff;
        total.entryNotOwnSevenDigits += tally.entryNotOwnSevenDigits;
        if (tally.largestDeviation > total.largestDeviation) {
            total.largestDeviation = tally.largestDeviation;
            total.largestDeviationEntry = tally.largestDeviationEntry;
        }
    }
    std::printf("%s: %llu conversions (%llu entries in both rows) on %u threads in %.1f s\n",
                entries.sample ? "sample" : "every typable entry",
                static_cast<unsigned long long>(total.checked),
                static_cast<unsigned long long>(total.checked / 2), threads, seconds);
    std::printf("grouped pastes of the entries read: %llu\n",
                static_cast<unsigned long long>(total.pastes));
    std::printf("mismatches against the reference rules: %llu\n",
                static_cast<unsigned long long>(total.mismatches));
    std::printf("plain results: largest deviation from the exactly rounded product %lld "
                "(entry %llu), %llu results one off; %llu results in exponent form\n",
                static_cast<long long>(total.largestDeviation),
                static_cast<unsigned long long>(total.largestDeviationEntry),
                static_cast<unsigned long long>(total.oneOff),
                static_cast<unsigned long long>(total.exponentResults));
    std::printf("for information, not checked: entries whose box shows a seven-digit form "
                "other than the number's own, because single precision holds it inexactly: "
                "%llu\n",
                static_cast<unsigned long long>(total.entryNotOwnSevenDigits));
    return total.mismatches == 0 ? 0 : 1;
}
