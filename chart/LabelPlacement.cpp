#include "chart/LabelPlacement.h"

#include <algorithm>
#include <cstddef>

using namespace platform;

namespace {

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
    std::optional<Rect> best;
    int fewest = 0;
    for (const Rect& rect : around) {
        if (!free(rect))
            continue;
        const int crossings = Crossings(rect, lines);
        if (!best || crossings < fewest) {
            best = rect;
            fewest = crossings;
        }
    }
    if (best)
        return PlacedLabel{*best, false};

    // Further off in half text heights, up and down in turn, until the frame ends.
    const int shift = std::max(h / 2, 1);
    for (int off = shift; off <= frame.top - frame.bottom; off += shift) {
        for (std::size_t i = 0; i < 4; ++i) {
            const bool above = i % 2 == 0;
            Rect rect = around[i];
            rect.top += above ? off : -off;
            rect.bottom += above ? off : -off;
            if (free(rect))
                return PlacedLabel{rect, true};
        }
    }
    return std::nullopt;
}
