#pragma once

#include "toolkit/message_box.h"

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace toolkit::qt {

// Shows a modal message box with one OK button and returns once it is dismissed. A carriage
// return with a line feed in the prompt breaks the line.
void showMessage(QWidget* parent, const QString& prompt, const QString& title, MessageIcon icon);

// Tests answer the message boxes here: the watcher gets each box once it is up and waiting
// for the user, from within the box's own event loop. An empty watcher watches nothing.
using MessageBoxWatcher = std::function<void(QMessageBox& box)>;
void watchMessageBoxes(MessageBoxWatcher watcher);

} // namespace toolkit::qt
