#include "toolkit/qt/window_system.h"

#include "toolkit/startup_guards/display_check.h"

#include <QByteArray>
#include <QtGlobal>

#include <dlfcn.h>

#include <cstdint>
#include <cstring>

namespace toolkit::qt {

namespace {

// The few calls of the Wayland client library that read the compositor's list of globals.
// The library is opened at run time: Qt's own Wayland platform loads it too, and a system
// without it has no Wayland to choose from.
struct WaylandClient {
    struct Display;
    struct Proxy;
    struct Interface;
    struct RegistryListener {
        void (*global)(void* data, Proxy* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
        void (*globalRemove)(void* data, Proxy* registry, std::uint32_t name);
    };

    Display* (*connect)(const char* name) = nullptr;
    void (*disconnect)(Display* display) = nullptr;
    int (*roundtrip)(Display* display) = nullptr;
    Proxy* (*marshalConstructor)(Proxy* proxy, std::uint32_t opcode, const Interface* interface,
                                 ...) = nullptr;
    int (*addListener)(Proxy* proxy, void (**listener)(), void* data) = nullptr;
    void (*destroy)(Proxy* proxy) = nullptr;
    const Interface* registryInterface = nullptr;

    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);

    WaylandClient()
    {
        if (!library)
            return;
        find(connect, "wl_display_connect");
        find(disconnect, "wl_display_disconnect");
        find(roundtrip, "wl_display_roundtrip");
        find(marshalConstructor, "wl_proxy_marshal_constructor");
        find(addListener, "wl_proxy_add_listener");
        find(destroy, "wl_proxy_destroy");
        registryInterface = static_cast<const Interface*>(dlsym(library, "wl_registry_interface"));
    }
    ~WaylandClient()
    {
        if (library)
            dlclose(library);
    }
    WaylandClient(const WaylandClient&) = delete;
    WaylandClient& operator=(const WaylandClient&) = delete;

    bool usable() const
    {
        return connect && disconnect && roundtrip && marshalConstructor && addListener && destroy &&
               registryInterface;
    }

private:
    template <typename Function> void find(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(dlsym(library, name));
    }
};

// Whether the compositor offers to draw the windows' title bars (xdg-decoration), which
// Qt's Wayland platform asks for where it is offered. Unknown counts as yes: Qt's choice
// stands.
bool compositorDrawsTitleBars()
{
    WaylandClient client;
    if (!client.usable())
        return true;
    WaylandClient::Display* display = client.connect(nullptr);
    if (!display)
        return true;
    constexpr std::uint32_t kGetRegistry = 1; // wl_display.get_registry
    auto* registry = client.marshalConstructor(reinterpret_cast<WaylandClient::Proxy*>(display),
                                               kGetRegistry, client.registryInterface, nullptr);
    bool offered = false;
    static const WaylandClient::RegistryListener listener = {
        [](void* data, WaylandClient::Proxy*, std::uint32_t, const char* interface, std::uint32_t) {
            if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
                *static_cast<bool*>(data) = true;
        },
        [](void*, WaylandClient::Proxy*, std::uint32_t) {},
    };
    bool answered = false;
    if (registry) {
        client.addListener(
            registry,
            reinterpret_cast<void (**)()>(const_cast<WaylandClient::RegistryListener*>(&listener)),
            &offered);
        answered = client.roundtrip(display) >= 0;
        client.destroy(registry);
    }
    client.disconnect(display);
    return offered || !answered;
}

} // namespace

namespace {
bool chosen = false;
}

void chooseWindowSystem()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsSet("DISPLAY"))
        return;
    // Where Qt would choose Wayland.
    if (!qEnvironmentVariableIsSet("WAYLAND_DISPLAY") &&
        qgetenv("XDG_SESSION_TYPE") != QByteArrayLiteral("wayland"))
        return;
    // The list of globals is asked for without a deadline: only of a compositor that answers.
    if (!guards::waylandAnswers() || compositorDrawsTitleBars())
        return;
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    chosen = true;
}

void forgetWindowSystemChoice()
{
    if (chosen)
        qunsetenv("QT_QPA_PLATFORM");
    chosen = false;
}

} // namespace toolkit::qt
