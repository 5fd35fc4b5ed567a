#include "conversion/conversion_row.h"

#include <cassert>

namespace conversion {

ReadError convertRow(TextHolder& entry, TextHolder& result, double factor,
                     const NumberFormat& format, WorkingValues& values)
{
    if (entry.text().empty())
        entry.setText("0");

    const auto whole = textToWhole(entry.text(), format);
    if (!whole)
        return whole.error;
    values.lngEingabe = whole.value;

    values.sngErgebnis = static_cast<float>(static_cast<double>(values.lngEingabe) * factor);
    result.setText(singleToText(values.sngErgebnis, format));

    // The entry's text read well above, and the result's text is what the line above wrote:
    // neither reading can fail.
    const auto entryRounded = textToRounded(entry.text(), format);
    assert(entryRounded);
    values.sngGerundet = entryRounded.value;
    entry.setText(singleToText(values.sngGerundet, format));

    const auto resultRounded = textToRounded(result.text(), format);
    assert(resultRounded);
    values.sngGerundet = resultRounded.value;
    result.setText(singleToText(values.sngGerundet, format));

    return ReadError::None;
}

} // namespace conversion
