/*
 * Guards a pen's attributes with a created flag: creating again fails until a delete, which clears
 * only that flag.
 */
#include "platform/gdi/Pen.h"

namespace platform {

bool Pen::CreatePen(int style, int width, COLORREF color)
{
    if (m_created)
        return false;
    m_created = true;
    m_style = style;
    m_width = width;
    m_color = color;
    return true;
}

bool Pen::DeleteObject()
{
    if (!m_created)
        return false;
    m_created = false;
    return true;
}

}  // namespace platform
