#pragma once

#include <QByteArray>

namespace toolkit::guards {

// Qt's accessibility bridge connects to the session bus (DBUS_SESSION_BUS_ADDRESS) and to the
// accessibility bus (AT_SPI_BUS_ADDRESS) on the main thread and waits for them without a
// deadline. Called after the display check and before the application object, this asks each
// bus that is named for a greeting and a first reply, within a second. A bus that does not give
// them (stopped, silent, or no bus at all) is said in one German line on stderr and hidden from
// Qt, so the window opens without what that bus would give: screen readers.
void checkBuses();

enum class BusAnswer { Answers, Silent, Unknown };
// Whether the bus at a D-Bus address (its first unix:path or unix:abstract entry) completes
// the greeting and answers a call within the deadline; Unknown for other transports.
BusAnswer askBus(const QByteArray& address, int deadlineMs);

} // namespace toolkit::guards
