#include "platform/FontConfigPreload.h"

#include <fontconfig/fontconfig.h>

namespace platform {

FontConfigPreload::FontConfigPreload() : m_thread([] { FcInit(); }) {}

FontConfigPreload::~FontConfigPreload()
{
    Wait();
}

void FontConfigPreload::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

}  // namespace platform
