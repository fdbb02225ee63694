#include "app/X11WindowManager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <xcb/xcb.h>

#include <QGuiApplication>

namespace {

enum Atom { SupportingWmCheck, Supported, MaximizedVert, MaximizedHorz, AtomCount };
constexpr std::array<const char*, AtomCount> kAtomNames{"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED",
                                                        "_NET_WM_STATE_MAXIMIZED_VERT",
                                                        "_NET_WM_STATE_MAXIMIZED_HORZ"};

// A property's reply, freed with it; null when the request failed.
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

PropertyReply GetProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                          uint32_t longs)
{
    const auto cookie = xcb_get_property(c, false, window, property, type, 0, longs);
    return PropertyReply(xcb_get_property_reply(c, cookie, nullptr), &std::free);
}

// The atoms in a property of 32-bit items, from the first reply (already
// asked for, in the same round trip as the other questions) and as many more
// as it says are left: a manager may list any number.
std::vector<xcb_atom_t> AtomList(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                 PropertyReply reply)
{
    std::vector<xcb_atom_t> atoms;
    while (reply && reply->format == 32) {
        const auto* list = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        atoms.insert(atoms.end(), list, list + xcb_get_property_value_length(reply.get()) / 4);
        if (reply->bytes_after == 0)
            break;
        const auto offset = static_cast<uint32_t>(atoms.size());
        const uint32_t rest = (reply->bytes_after + 3) / 4;
        reply = PropertyReply(
            xcb_get_property_reply(c, xcb_get_property(c, false, window, property, XCB_ATOM_ATOM, offset, rest),
                                   nullptr),
            &std::free);
    }
    return atoms;
}

// The window a property names, or none.
xcb_window_t WindowIn(const PropertyReply& reply)
{
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

}  // namespace

std::optional<X11WindowManager> X11WindowManager::Ask()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

    // All requests first, then the replies: one round trip each way.
    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
    for (int i = 0; i < AtomCount; ++i)
        cookies[i] = xcb_intern_atom(c, false, static_cast<uint16_t>(std::strlen(kAtomNames[i])), kAtomNames[i]);
    std::array<xcb_atom_t, AtomCount> atoms{};
    for (int i = 0; i < AtomCount; ++i) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, cookies[i], nullptr), &std::free);
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    X11WindowManager wm;
    const auto checkCookie = xcb_get_property(c, false, root, atoms[SupportingWmCheck], XCB_ATOM_WINDOW, 0, 1);
    const auto supportedCookie = xcb_get_property(c, false, root, atoms[Supported], XCB_ATOM_ATOM, 0, 1024);
    const PropertyReply check(xcb_get_property_reply(c, checkCookie, nullptr), &std::free);
    PropertyReply supportedFirst(xcb_get_property_reply(c, supportedCookie, nullptr), &std::free);
    const xcb_window_t wmWindow = WindowIn(check);
    // A manager that has gone leaves its property behind, naming a window that is gone too.
    wm.running = wmWindow != XCB_WINDOW_NONE
        && WindowIn(GetProperty(c, wmWindow, atoms[SupportingWmCheck], XCB_ATOM_WINDOW, 1)) == wmWindow;
    if (!wm.running)
        return wm;
    const std::vector<xcb_atom_t> supported = AtomList(c, root, atoms[Supported], std::move(supportedFirst));
    // A manager that has named its check window but not yet what it supports
    // (it is starting) says nothing yet: it may well maximise.
    const auto listed = [&supported](xcb_atom_t atom) {
        return std::find(supported.begin(), supported.end(), atom) != supported.end();
    };
    wm.maximises = supported.empty() || (listed(atoms[MaximizedVert]) && listed(atoms[MaximizedHorz]));
    return wm;
}
