#pragma once

#include <QColor>
#include <QPalette>

namespace toolkit::qt {

// WCAG's contrast of two colours, from 1 (the same) to 21 (black on white).
double contrast(const QColor& one, const QColor& other) noexcept;

// The colour a disabled text box draws its text in: the palette's own where it stands at 4.5:1
// or more against the disabled box's background (the disabled base or window colour, which
// ever a style fills it with), as WCAG asks of text, or else the palette's
// disabled text moved just far enough towards its enabled text (or towards black or white,
// where even that is too faint) to reach it. Still greyer than enabled text, and derived from
// the palette in force, so that light, dark and high-contrast themes each keep their look.
QColor readableDisabledText(const QPalette& palette);

} // namespace toolkit::qt
