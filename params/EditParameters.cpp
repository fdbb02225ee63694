/*
 * Lends the dialog both texts for one modal run; what a cancelled run left in dlg is overwritten
 * at the next call.
 */
#include "params/EditParameters.h"

#include "params/CParametrs.h"
#include "res/ResourceIds.h"

bool EditParameters(CParametrs& dlg, std::string& ratio, std::string& quality)
{
    dlg.m_strRatio = ratio;
    dlg.m_strQuality = quality;
    if (dlg.DoModal() != IDOK)
        return false;
    ratio = dlg.m_strRatio;
    quality = dlg.m_strQuality;
    return true;
}
