/*
 * Stores a font request as plain attributes plus a created flag; no real font is made here. Both
 * creating calls end in CreateFontIndirect, which fills only an empty object, and DeleteObject
 * empties it for reuse.
 */
#include "platform/gdi/Font.h"

namespace platform {

bool Font::CreateFontA(int height, int width, int escapement, int orientation, int weight, bool italic,
                       bool underline, bool strikeOut, int charSet, int outPrecision, int clipPrecision,
                       int quality, int pitchAndFamily, const char* faceName)
{
    LogFont logFont;
    logFont.height = height;
    logFont.width = width;
    logFont.escapement = escapement;
    logFont.orientation = orientation;
    logFont.weight = weight;
    logFont.italic = italic;
    logFont.underline = underline;
    logFont.strikeOut = strikeOut;
    logFont.charSet = charSet;
    logFont.outPrecision = outPrecision;
    logFont.clipPrecision = clipPrecision;
    logFont.quality = quality;
    logFont.pitchAndFamily = pitchAndFamily;
    // A std::string must not be built from a null pointer, so a null name becomes an empty one.
    logFont.faceName = faceName ? faceName : "";
    return CreateFontIndirect(logFont);
}

bool Font::CreateFontIndirect(const LogFont& logFont)
{
    if (m_created)
        return false;
    m_logFont = logFont;
    m_created = true;
    return true;
}

bool Font::DeleteObject()
{
    if (!m_created)
        return false;
    m_created = false;
    // Attributes() stays callable after deletion and then returns the defaults.
    m_logFont = LogFont{};
    return true;
}

}  // namespace platform
