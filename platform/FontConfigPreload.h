#pragma once

#include "platform/ThreadBeside.h"

namespace platform {

// fontconfig reads its whole configuration, some fifty files, before it finds
// the first font: milliseconds at every start, spent before the first text can
// be drawn. Read on a thread of its own while Qt starts (loads its platform
// plugin) and the chart is worked out, it is ready when the first text asks.
// The chart exporter uses it; the program does not, since there the display
// server wants the second core. Qt's own first call then finds it done; one
// made before Wait() would read it a second time, harmlessly.
class FontConfigPreload {
public:
    // Starts reading; until it is done, WaitForFonts() waits for this one.
    FontConfigPreload();
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

    // Returns once the configuration is read.
    void Wait();
    // Called on the main thread before a font is looked up: returns at once
    // unless a preload is running, then once it is done.
    static void WaitForFonts();

private:
    ThreadBeside m_thread;
    static FontConfigPreload* s_running;
};

}  // namespace platform
