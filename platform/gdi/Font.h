#pragma once

#include <string>

namespace platform {

// What a font was asked for. height > 0 is the cell height (ascent plus
// descent) in the logical units of the surface the font is selected into.
struct LogFont {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 0;
    int outPrecision = 0;
    int clipPrecision = 0;
    int quality = 0;
    int pitchAndFamily = 0;
    std::string faceName;
    friend bool operator==(const LogFont&, const LogFont&) = default;
};

// A font description; each surface turns it into a real font at its own scale.
class Font {
public:
    bool CreateFontA(int height, int width, int escapement, int orientation, int weight, bool italic,
                     bool underline, bool strikeOut, int charSet, int outPrecision, int clipPrecision,
                     int quality, int pitchAndFamily, const char* faceName);
    bool CreateFontIndirect(const LogFont& logFont);
    bool DeleteObject();
    bool IsCreated() const { return m_created; }

    const LogFont& Attributes() const { return m_logFont; }

private:
    bool m_created = false;
    LogFont m_logFont;
};

}  // namespace platform
