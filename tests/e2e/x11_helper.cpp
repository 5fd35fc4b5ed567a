// What the end-to-end tests need of X11 beyond xdotool: another program that owns the
// clipboard.
//
//   x11_helper deaf
//       Takes CLIPBOARD and PRIMARY and never answers a request for them, as a hung program
//       would.
//   x11_helper serve TEXT
//       Takes CLIPBOARD and PRIMARY and answers each request for them with TEXT, offered as
//       UTF8_STRING; "\0" in TEXT stands for a NUL.
//
// Either says "ready" on stdout once it owns both, and runs until it is killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The text with each "\0" made a NUL.
std::string withNuls(const char* text)
{
    std::string data;
    for (const char* c = text; *c; ++c) {
        if (c[0] == '\\' && c[1] == '0') {
            data += '\0';
            ++c;
        } else {
            data += *c;
        }
    }
    return data;
}

void answer(Display* display, const XSelectionRequestEvent& request, const std::string& data)
{
    const Atom targets = XInternAtom(display, "TARGETS", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XSelectionEvent answer{};
    answer.type = SelectionNotify;
    answer.requestor = request.requestor;
    answer.selection = request.selection;
    answer.target = request.target;
    answer.time = request.time;
    answer.property = request.property ? request.property : request.target;
    if (request.target == targets) {
        Atom offered[] = {targets, utf8};
        XChangeProperty(display, request.requestor, answer.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(offered), 2);
    } else if (request.target == utf8) {
        XChangeProperty(display, request.requestor, answer.property, utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size()));
    } else {
        answer.property = None;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&answer));
    XFlush(display);
}

} // namespace

int main(int argc, char** argv)
{
    const bool deaf = argc == 2 && std::strcmp(argv[1], "deaf") == 0;
    const bool serve = argc == 3 && std::strcmp(argv[1], "serve") == 0;
    if (!deaf && !serve) {
        std::fprintf(stderr, "usage: x11_helper deaf | serve TEXT\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_helper: no display\n");
        return 2;
    }
    const std::string data = serve ? withNuls(argv[2]) : std::string();
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    XSetSelectionOwner(display, XA_PRIMARY, window, CurrentTime);
    if (XGetSelectionOwner(display, clipboard) != window ||
        XGetSelectionOwner(display, XA_PRIMARY) != window) {
        std::fprintf(stderr, "x11_helper: could not take the selections\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (serve && event.type == SelectionRequest)
            answer(display, event.xselectionrequest, data);
        // Deaf: a SelectionRequest is never answered.
    }
}
