// rezonix-listing-wm FILLERS: stands in for an X window manager that only
// announces itself, as a real one does: a check window naming itself, named on
// the root window, and a _NET_SUPPORTED list of FILLERS atoms of its own
// followed by the maximised states. It manages nothing. Prints "ready" once
// the root window says so, and takes its properties off the root window again
// at SIGTERM, so that the next manager's start is not mistaken for its own.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const int fillers = argc == 2 ? std::atoi(argv[1]) : -1;
    if (fillers < 0) {
        std::fprintf(stderr, "usage: %s FILLERS\n", argv[0]);
        return 2;
    }
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    sigprocmask(SIG_BLOCK, &terminate, nullptr);

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "rezonix-listing-wm: no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);

    std::vector<std::string> names;
    for (int i = 0; i < fillers; ++i)
        names.push_back("_REZONIX_LISTED_" + std::to_string(i));
    names.push_back("_NET_WM_STATE_MAXIMIZED_VERT");
    names.push_back("_NET_WM_STATE_MAXIMIZED_HORZ");
    std::vector<char*> pointers;
    for (std::string& name : names)
        pointers.push_back(name.data());
    std::vector<Atom> supported(names.size());
    XInternAtoms(display, pointers.data(), static_cast<int>(pointers.size()), False, supported.data());
    const Atom supportedAtom = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom checkAtom = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);

    Window check = XCreateSimpleWindow(display, root, -1, -1, 1, 1, 0, 0, 0);
    const auto setCheck = [&](Window on) {
        XChangeProperty(display, on, checkAtom, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&check), 1);
    };
    setCheck(check);
    XChangeProperty(display, root, supportedAtom, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(supported.data()), static_cast<int>(supported.size()));
    setCheck(root);
    XSync(display, False);
    std::puts("ready");
    std::fflush(stdout);

    int signal = 0;
    sigwait(&terminate, &signal);
    XDeleteProperty(display, root, checkAtom);
    XDeleteProperty(display, root, supportedAtom);
    XDestroyWindow(display, check);
    XCloseDisplay(display);
    return 0;
}
