#pragma once

#include <QString>

class QWidget;

namespace toolkit {

enum class MessageIcon { Information, Warning, Critical };

// Shows a modal message box with one OK button and returns once it is dismissed. A carriage
// return with a line feed in the prompt breaks the line.
void showMessage(QWidget* parent, const QString& prompt, const QString& title, MessageIcon icon);

} // namespace toolkit
