/* What the end-to-end tests need of X11 beyond xdotool.
 *
 *   x11_helper deaf
 *       Takes CLIPBOARD and PRIMARY and never answers a request for them, as a hung program
 *       would; says "ready" on stdout once it owns both, and runs until it is killed.
 *   x11_helper ping WINDOW MILLISECONDS
 *       Sends WINDOW the window manager's _NET_WM_PING and waits that long for the answer;
 *       prints how long the answer took, in ms, and exits 0, or exits 1 without one.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static int deaf(Display* display)
{
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    XSetSelectionOwner(display, XA_PRIMARY, window, CurrentTime);
    if (XGetSelectionOwner(display, clipboard) != window ||
        XGetSelectionOwner(display, XA_PRIMARY) != window) {
        fprintf(stderr, "x11_helper: could not take the selections\n");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event); /* SelectionRequest included: never answered */
    }
}

static int ping(Display* display, Window window, int milliseconds)
{
    Window root = DefaultRootWindow(display);
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom net_wm_ping = XInternAtom(display, "_NET_WM_PING", False);
    XSelectInput(display, root, SubstructureNotifyMask);

    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)net_wm_ping;
    event.xclient.data.l[1] = 4711; /* the timestamp that identifies the answer */
    event.xclient.data.l[2] = (long)window;
    const double sent = now_ms();
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);

    /* The answer comes back to the root window. */
    while (now_ms() - sent < milliseconds) {
        while (XPending(display)) {
            XNextEvent(display, &event);
            if (event.type == ClientMessage && event.xclient.message_type == protocols &&
                (Atom)event.xclient.data.l[0] == net_wm_ping && event.xclient.data.l[1] == 4711) {
                printf("%.0f\n", now_ms() - sent);
                return 0;
            }
        }
        struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 20);
    }
    return 1;
}

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "x11_helper: no display\n");
        return 2;
    }
    if (argc == 2 && strcmp(argv[1], "deaf") == 0)
        return deaf(display);
    if (argc == 4 && strcmp(argv[1], "ping") == 0)
        return ping(display, (Window)strtoul(argv[2], NULL, 0), atoi(argv[3]));
    fprintf(stderr, "usage: x11_helper deaf | ping WINDOW MILLISECONDS\n");
    return 2;
}
