#pragma once

// What the tests, the sweep, the fuzzer and the benchmark of the conversion share: a box that
// is a plain string, and the regional formats besides the German one.

#include "conversion/conversion_row.h"
#include "conversion/number_text.h"

#include <string>
#include <utility>

namespace testsupport {

// A box of the window as a plain string. It counts the conversion's writes and keeps the
// first one, which for a result box is the product as first written, before its rounding.
class FakeTextBox final : public conversion::TextHolder {
public:
    explicit FakeTextBox(std::string text = "0") : m_text(std::move(text)) {}

    std::string text() const override { return m_text; }
    void setText(const std::string& text) override
    {
        m_text = text;
        if (m_writes++ == 0)
            m_firstWrite = text;
    }

    // Puts a text in as the user would type it; the count of writes starts again.
    void type(std::string text)
    {
        m_text = std::move(text);
        m_writes = 0;
        m_firstWrite.clear();
    }

    const std::string& shown() const noexcept { return m_text; }
    const std::string& firstWrite() const noexcept { return m_firstWrite; }
    int writes() const noexcept { return m_writes; }

private:
    std::string m_text;
    std::string m_firstWrite;
    int m_writes = 0;
};

// Decimal point, comma grouping.
inline conversion::NumberFormat englishFormat()
{
    return {".", ","};
}

// Decimal comma, grouping with the narrow no-break space U+202F.
inline conversion::NumberFormat frenchFormat()
{
    return {",", "\u202f"};
}

// Decimal point, groups of three and then of two.
inline conversion::NumberFormat indianFormat()
{
    return {".", ",", "\3\2"};
}

} // namespace testsupport
