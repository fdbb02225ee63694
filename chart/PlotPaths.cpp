/*
 * Clips polylines to a box, turns them into whole-unit points and draws them plain, dashed or with
 * strokes across. ClipToBox does the geometry in doubles, and the polyline, stroke and hit-test
 * functions are built on it. Rounding comes after clipping, so an end cut at a box edge, itself a
 * whole number, stays on that edge. The drawing functions clip nothing themselves, so their points
 * must already lie where they may show.
 */
#include "chart/PlotPaths.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

using namespace platform;

namespace {

Point Rounded(PlotPoint p)
{
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
}

PlotPoint Along(Point a, Point b, double t)
{
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

double Length(Point a, Point b)
{
    return std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
}

bool Inside(PlotPoint p, const Rect& box)
{
    return p.x >= box.left && p.x <= box.right && p.y >= box.bottom && p.y <= box.top;
}

void AppendPoint(std::vector<Point>& points, Point point)
{
    // Only a repeat of the last point is dropped, so a path may still return to an earlier one.
    if (points.empty() || points.back() != point)
        points.push_back(point);
}

}  // namespace

bool ClipToBox(PlotPoint& a, PlotPoint& b, const Rect& box)
{
    // Liang and Barsky: the part of a + t(b - a), 0 <= t <= 1, on the inner side of all four edges.
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - box.left, box.right - a.x, a.y - box.bottom, box.top - a.y};
    double t0 = 0;
    double t1 = 1;
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so it is wholly inside or outside of it, and
        // dividing by p would fail. A single point takes this branch for all four edges.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        // Where the line crosses this edge: from x = 0 to 10 with left = 4, r is -4 / -10 = 0.4.
        // Negative p means entering, which raises t0; positive means leaving, which lowers t1.
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    // Both ends are measured from the old a, so it is kept before a is overwritten. A miss returns
    // earlier and leaves a and b unchanged.
    const PlotPoint start = a;
    a = {start.x + t0 * dx, start.y + t0 * dy};
    b = {start.x + t1 * dx, start.y + t1 * dy};
    return true;
}

std::vector<std::vector<Point>> ClipPolyline(const std::vector<PlotPoint>& points, const Rect& box)
{
    std::vector<std::vector<Point>> pieces;
    if (points.size() == 1) {
        PlotPoint a = points.front();
        PlotPoint b = a;
        if (ClipToBox(a, b, box))
            pieces.push_back({Rounded(a), Rounded(a)});
        return pieces;
    }
    std::vector<Point> piece;
    bool open = false;  // whether the last segment ended inside the box
    for (std::size_t i = 1; i < points.size(); ++i) {
        PlotPoint a = points[i - 1];
        PlotPoint b = points[i];
        if (!ClipToBox(a, b, box)) {
            open = false;
            continue;
        }
        // A segment that starts where the last one ended inside the box goes on from it.
        if (!open && !piece.empty()) {
            pieces.push_back(piece);
            piece.clear();
        }
        AppendPoint(piece, Rounded(a));
        AppendPoint(piece, Rounded(b));
        // Tests the unclipped end: if the clip cut it off, the line left the box, and a later
        // segment must begin a new piece.
        open = Inside(points[i], box);
    }
    if (!piece.empty())
        pieces.push_back(piece);
    for (std::vector<Point>& p : pieces) {
        if (p.size() == 1)
            p.push_back(p.front());
    }
    return pieces;
}

void DrawPolyline(Surface& dc, const std::vector<Point>& points)
{
    dc.Polyline(points.data(), static_cast<int>(points.size()));
}

void DrawDashed(Surface& dc, const std::vector<Point>& points, int dash, int gap)
{
    const double period = dash + gap;
    double phase = 0;  // how far into the pattern the next piece starts
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point a = points[i - 1];
        const Point b = points[i];
        const double length = Length(a, b);
        double done = 0;
        // The phase carries over corners: with dash 6 and gap 4, a segment of 8 draws 6 and skips
        // 2, and the next one first skips the remaining 2. dash + gap must be positive for the
        // loop to advance.
        while (done < length) {
            const bool inDash = phase < dash;
            const double step = std::min((inDash ? dash : period) - phase, length - done);
            if (inDash) {
                const Point from = Rounded(Along(a, b, done / length));
                const Point to = Rounded(Along(a, b, (done + step) / length));
                dc.MoveTo(from);
                dc.LineTo(to);
            }
            done += step;
            phase += step;
            if (phase >= period)
                phase -= period;
        }
    }
}

namespace {

// Strokes spaced evenly along a polyline, centred on its length, each from `near` to `far` along
// the normal to the polyline's left.
std::vector<PlotStroke> Strokes(const std::vector<Point>& points, int spacing, int near, int far, const Rect& box)
{
    double total = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += Length(points[i - 1], points[i]);
    std::vector<PlotStroke> strokes;
    const auto add = [&](PlotPoint centre, double nx, double ny) {
        PlotPoint from{centre.x + near * nx, centre.y + near * ny};
        PlotPoint to{centre.x + far * nx, centre.y + far * ny};
        if (ClipToBox(from, to, box))
            strokes.push_back({Rounded(from), Rounded(to)});
    };
    if (points.empty())
        return strokes;
    // One point, or several that coincide, has no direction, so the normal is taken as straight
    // up.
    if (total == 0) {
        add({static_cast<double>(points.front().x), static_cast<double>(points.front().y)}, 0, 1);
        return strokes;
    }
    // A total of 100 with spacing 30 gives 3 strokes, the first at (100 - 60) / 2 = 20, then 50
    // and 80. A total of 20 gives one, at 10.
    const int count = std::max(1, static_cast<int>(total / spacing));
    const double first = (total - (count - 1) * static_cast<double>(spacing)) / 2;
    double start = 0;  // of segment i along the polyline
    std::size_t i = 1;
    for (int k = 0; k < count; ++k) {
        const double at = first + k * static_cast<double>(spacing);
        // Positions only grow, so i and start carry on from the previous stroke. Stopping at the
        // last segment keeps i valid when rounding puts a position just past the end.
        while (i + 1 < points.size() && start + Length(points[i - 1], points[i]) < at) {
            start += Length(points[i - 1], points[i]);
            ++i;
        }
        const double length = Length(points[i - 1], points[i]);
        // Without a length there is no normal, and the divisions below would be by 0.
        if (length == 0)
            continue;
        const Point a = points[i - 1];
        const Point b = points[i];
        // The normal is the direction turned a quarter left, with y up: a segment to the right
        // gives (0, 1).
        add(Along(a, b, std::clamp((at - start) / length, 0.0, 1.0)), -(b.y - a.y) / length, (b.x - a.x) / length);
    }
    return strokes;
}

}  // namespace

std::vector<PlotStroke> StrokesAcross(const std::vector<Point>& points, int spacing, int half, const Rect& box)
{
    return Strokes(points, spacing, -half, half, box);
}

std::vector<PlotStroke> StrokesRightOf(const std::vector<Point>& points, int spacing, int length, const Rect& box)
{
    // The negative far end flips the left normal to the right side.
    return Strokes(points, spacing, 0, -length, box);
}

void DrawDot(Surface& dc, Point at, const Rect& box)
{
    // At least 1, as a device pixel can round to 0 logical units, which would leave a line of no
    // length.
    const int pixel = std::max(1, dc.DPtoLP(Size{1, 1}).cx);
    const int x = at.x + pixel <= box.right ? at.x + pixel : at.x - pixel;
    dc.MoveTo(at);
    dc.LineTo(x, at.y);
}

bool SegmentMeetsRect(Point a, Point b, const Rect& rect)
{
    // Copies, since ClipToBox moves its arguments. Merely touching the edge counts as meeting.
    PlotPoint from{static_cast<double>(a.x), static_cast<double>(a.y)};
    PlotPoint to{static_cast<double>(b.x), static_cast<double>(b.y)};
    return ClipToBox(from, to, rect);
}
