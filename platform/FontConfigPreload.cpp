/*
 * Runs FcInit on a second thread; s_running points at the latest preload so that the static
 * WaitForFonts can reach it.
 */
#include "platform/FontConfigPreload.h"

#include <fontconfig/fontconfig.h>

namespace platform {

FontConfigPreload* FontConfigPreload::s_running = nullptr;

FontConfigPreload::FontConfigPreload() : m_thread([] { FcInit(); })
{
    s_running = this;
}

FontConfigPreload::~FontConfigPreload()
{
    Wait();
}

void FontConfigPreload::Wait()
{
    m_thread.Join();
    // Only its own pointer is cleared: a later preload may have replaced it.
    if (s_running == this)
        s_running = nullptr;
}

void FontConfigPreload::WaitForFonts()
{
    if (s_running)
        s_running->Wait();
}

}  // namespace platform
