#pragma once

// A device's nominal resolution: its size in pixels and in millimetres, as the
// device reports it. The surface's scale is taken from these four numbers only.
namespace platform {

enum DeviceCapIndex : int {
    HORZSIZE = 4,
    VERTSIZE = 6,
    HORZRES = 8,
    VERTRES = 10,
};

struct DeviceCaps {
    int horzRes = 0;   // pixels
    int vertRes = 0;
    int horzSize = 0;  // millimetres
    int vertSize = 0;
    friend bool operator==(const DeviceCaps&, const DeviceCaps&) = default;
};

}  // namespace platform
