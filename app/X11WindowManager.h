#pragma once

#include <optional>

// What the X window manager says of itself, asked of the root window before
// the main window is first shown: whether one is running (it names its check
// window, and that window names itself) and whether it maximises windows (it
// lists the maximised states among those it supports, or has listed nothing
// yet). Not on X11: nullopt.
struct X11WindowManager {
    bool running = false;
    bool maximises = false;

    static std::optional<X11WindowManager> Ask();
};
