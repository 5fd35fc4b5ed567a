#include "conversion_row.h"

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

    const auto entryRounded = textToRounded(entry.text(), format);
    if (!entryRounded)
        return entryRounded.error;
    values.sngGerundet = entryRounded.value;
    entry.setText(singleToText(values.sngGerundet, format));

    const auto resultRounded = textToRounded(result.text(), format);
    if (!resultRounded)
        return resultRounded.error;
    values.sngGerundet = resultRounded.value;
    result.setText(singleToText(values.sngGerundet, format));

    return ReadError::None;
}

} // namespace conversion
