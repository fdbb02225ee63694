#include "platform/FontConfigPreload.h"

#include <fontconfig/fontconfig.h>

#include "platform/OtherCpus.h"

namespace platform {

FontConfigPreload* FontConfigPreload::s_running = nullptr;

FontConfigPreload::FontConfigPreload() : m_thread([] { FcInit(); })
{
    MoveToOtherCpus(m_thread);
    s_running = this;
}

FontConfigPreload::~FontConfigPreload()
{
    Wait();
}

void FontConfigPreload::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
    if (s_running == this)
        s_running = nullptr;
}

void FontConfigPreload::WaitForFonts()
{
    if (s_running)
        s_running->Wait();
}

}  // namespace platform
