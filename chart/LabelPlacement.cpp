#include "chart/LabelPlacement.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

using namespace platform;

namespace {

// How far a label may leave its mark, in half text heights, for a place that crosses no line.
constexpr int kNearRings = 4;

Rect At(int left, int bottom, Size text)
{
    return {left, bottom + text.cy, left + text.cx, bottom};
}

bool Within(const Rect& inner, const Rect& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom
        && inner.top <= outer.top;
}

int Crossings(const Rect& rect, const std::vector<PlotStroke>& lines)
{
    int count = 0;
    for (const PlotStroke& line : lines)
        count += SegmentMeetsRect(line.from, line.to, rect) ? 1 : 0;
    return count;
}

}  // namespace

bool Overlap(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

std::optional<PlacedLabel> PlaceLabel(Point mark, Size text, int clearance, const Rect& frame,
                                      const std::vector<Rect>& taken, const std::vector<PlotStroke>& lines)
{
    const int x = mark.x;
    const int y = mark.y;
    const int d = clearance;
    const int w = text.cx;
    const int h = text.cy;
    const auto free = [&](const Rect& rect) {
        if (!Within(rect, frame))
            return false;
        for (const Rect& other : taken) {
            if (Overlap(rect, other))
                return false;
        }
        return true;
    };

    const Rect around[] = {
        At(x + d, y + d / 2, text),         At(x + d, y - d / 2 - h, text),
        At(x - d - w, y + d / 2, text),     At(x - d - w, y - d / 2 - h, text),
        At(x + d, y - h / 2, text),         At(x - d - w, y - h / 2, text),
        At(x - w / 2, y + d, text),         At(x - w / 2, y - d - h, text),
    };
    // Round the mark, then further off in half text heights, the places
    // above moving up and those below down. Near the mark a place that
    // crosses no line is worth a leader to it; further off any free place is.
    const int shift = std::max(h / 2, 1);
    std::optional<PlacedLabel> best;
    int fewest = 0;
    for (int ring = 0; ring * shift <= frame.top - frame.bottom; ++ring) {
        const int off = ring * shift;
        const std::size_t places = ring == 0 ? std::size(around) : 4;
        for (std::size_t i = 0; i < places; ++i) {
            const bool above = i % 2 == 0;
            Rect rect = around[i];
            rect.top += above ? off : -off;
            rect.bottom += above ? off : -off;
            if (!free(rect))
                continue;
            const int crossings = Crossings(rect, lines);
            if (crossings == 0 || ring > kNearRings)
                return PlacedLabel{rect, ring > 0};
            if (!best || crossings < fewest) {
                best = PlacedLabel{rect, ring > 0};
                fewest = crossings;
            }
        }
        if (ring == kNearRings && best)
            return best;
    }
    return best;
}
