#include "toolkit/startup_guards/bus_check.h"

#include "toolkit/common/texts.h"
#include "toolkit/startup_guards/say.h"

#include <QByteArrayList>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace toolkit::guards {

namespace {

// A bus answers its own machine at once; one that has not within this is taken for deaf.
constexpr int kBusDeadlineMs = 1000;

// Where Qt is sent instead of a deaf bus: a socket that is not there fails at once, without a
// word from Qt.
constexpr char kNoBus[] = "unix:path=/nonexistent/ventarion-no-bus";

// The value of key= in the first entry of a D-Bus address ("unix:path=/run/user/1000/bus,guid=…").
QByteArray addressValue(const QByteArray& entry, const QByteArray& key)
{
    const qsizetype colon = entry.indexOf(':');
    if (colon < 0)
        return {};
    for (const QByteArray& pair : entry.mid(colon + 1).split(',')) {
        if (pair.startsWith(key + '='))
            return QByteArray::fromPercentEncoding(pair.mid(key.size() + 1));
    }
    return {};
}

// The message bus's Hello, which a client sends first: a method call with no body.
QByteArray helloMessage()
{
    QByteArray message;
    const auto pad = [&message](int alignment) {
        while (message.size() % alignment != 0)
            message.append('\0');
    };
    const auto uint32 = [&message](std::uint32_t value) {
        message.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    const auto field = [&](char code, char type, const char* text) {
        pad(8);
        message.append(code);
        message.append('\1');
        message.append(type);
        message.append('\0');
        uint32(static_cast<std::uint32_t>(std::strlen(text)));
        message.append(text);
        message.append('\0');
    };
    const char littleEndian = 'l';
    message.append(littleEndian);
    message.append("\1\0\1", 3); // method call, no flags, version 1
    uint32(0);                   // body length
    uint32(1);                   // serial
    uint32(0);                   // header fields' length, filled in below
    field(1, 'o', "/org/freedesktop/DBus");
    field(6, 's', "org.freedesktop.DBus");
    field(2, 's', "org.freedesktop.DBus");
    field(3, 's', "Hello");
    const auto fields = static_cast<std::uint32_t>(message.size() - 16);
    std::memcpy(message.data() + 12, &fields, sizeof fields);
    pad(8);
    return message;
}

// Reads from the socket until the reply holds the greeting's "OK" line and the header of a
// message after it, or the deadline passes.
bool answersBeforeDeadline(int socketFd, std::chrono::steady_clock::time_point deadline)
{
    QByteArray reply;
    for (;;) {
        const qsizetype lineEnd = reply.indexOf("\r\n");
        if (lineEnd >= 0) {
            if (!reply.startsWith("OK "))
                return false; // not a bus, or one that refuses this user
            const QByteArray message = reply.mid(lineEnd + 2);
            // A method return or an error, in either byte order.
            if (message.size() >= 16)
                return (message[0] == 'l' || message[0] == 'B') &&
                       (message[1] == 2 || message[1] == 3);
        } else if (reply.size() > 4096) {
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd readable{socketFd, POLLIN, 0};
        if (poll(&readable, 1, static_cast<int>(left.count())) != 1)
            return false;
        char chunk[512];
        const ssize_t size = recv(socketFd, chunk, sizeof chunk, 0);
        if (size <= 0)
            return false;
        reply.append(chunk, size);
    }
}

} // namespace

BusAnswer askBus(const QByteArray& address, int deadlineMs)
{
    const QByteArray entry = address.split(';').front();
    sockaddr_un socketAddress{};
    socketAddress.sun_family = AF_UNIX;
    socklen_t length = 0;
    if (entry.startsWith("unix:")) {
        const QByteArray path = addressValue(entry, "path");
        const QByteArray abstract = addressValue(entry, "abstract");
        const QByteArray name = path.isEmpty() ? abstract : path;
        if (name.isEmpty() ||
            static_cast<std::size_t>(name.size()) + 1 >= sizeof socketAddress.sun_path)
            return BusAnswer::Unknown;
        // An abstract name begins with a NUL and is not ended by one.
        char* into = socketAddress.sun_path + (path.isEmpty() ? 1 : 0);
        std::memcpy(into, name.constData(), static_cast<std::size_t>(name.size()));
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) +
                                        (into - socketAddress.sun_path) + name.size() +
                                        (path.isEmpty() ? 0 : 1));
    } else {
        return BusAnswer::Unknown; // left to Qt
    }

    const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0)
        return BusAnswer::Unknown;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    BusAnswer answer = BusAnswer::Silent;
    // A listening socket accepts at once, even where nobody takes the connection.
    if (connect(socketFd, reinterpret_cast<const sockaddr*>(&socketAddress), length) == 0) {
        // The greeting and the first call in one go, as a client may send them: the user's id
        // for the EXTERNAL mechanism, in hex digits of its decimal form.
        QByteArray greeting("\0AUTH EXTERNAL ", 15);
        greeting += QByteArray::number(static_cast<qulonglong>(getuid())).toHex();
        greeting += "\r\nBEGIN\r\n";
        greeting += helloMessage();
        timeval sendDeadline{deadlineMs / 1000, (deadlineMs % 1000) * 1000};
        setsockopt(socketFd, SOL_SOCKET, SO_SNDTIMEO, &sendDeadline, sizeof sendDeadline);
        if (send(socketFd, greeting.constData(), static_cast<std::size_t>(greeting.size()),
                 MSG_NOSIGNAL) == greeting.size() &&
            answersBeforeDeadline(socketFd, deadline))
            answer = BusAnswer::Answers;
    }
    close(socketFd);
    return answer;
}

void checkBuses()
{
    struct Bus {
        const char* variable;
        const char* name;
    };
    const Bus buses[] = {{"DBUS_SESSION_BUS_ADDRESS", common::kSessionBus},
                         {"AT_SPI_BUS_ADDRESS", common::kAccessibilityBus}};
    for (const Bus& bus : buses) {
        const QByteArray address = qgetenv(bus.variable);
        if (address.isEmpty() || askBus(address, kBusDeadlineMs) != BusAnswer::Silent)
            continue;
        say(common::kSilentBus, bus.name, bus.variable);
        qputenv(bus.variable, kNoBus);
    }
}

} // namespace toolkit::guards
