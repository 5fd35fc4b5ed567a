#pragma once

class QLineEdit;

namespace toolkit::qt {

// What a screen reader meets in a line edit made read-only: its text to read, neither editable
// nor to be focused, where Qt's own interface calls every line edit editable. Call once the box
// is read-only; it stays so.
void describeAsReadOnly(QLineEdit& box);

} // namespace toolkit::qt
