#include "chart/MapSpans.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Data beyond the limits shows for half the limits' span, no further: the
// limits and the corners near them stay readable.
constexpr double kOvershoot = 0.5;
constexpr double kLeastFrequencySpan = 0.1;  // of the highest frequency shown
constexpr double kFrequencyPad = 0.02;       // of the span, beyond the frequencies at either end
constexpr double kLeastVinSpan = 0.1;        // of the highest Vin, for a single one
constexpr double kNoFrequencyHz = 100e3;     // a scale for a map with no frequency at all
// A given limit further from the data than this many times the data's span is named, not drawn:
// drawn, it would squeeze the data into a strip.
constexpr double kFarLimit = 2;

}  // namespace

std::optional<double> FiniteValue(const std::optional<double>& value)
{
    return value && std::isfinite(*value) ? value : std::nullopt;
}

MapSpan MapVinSpan(const OperatingMap& map)
{
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    const auto take = [&](double v) {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    take(map.vinMin);
    take(map.vinNom);
    take(map.vinMax);
    for (const MapLine& line : map.lines) {
        for (const MapPoint& point : line.points)
            take(point.vin);
    }
    for (const MapCorner& corner : map.corners)
        take(corner.vin);
    if (!(lo <= hi))
        return {0, 1};
    const double least = std::max(std::fabs(hi) * kLeastVinSpan, 1.0);
    if (!(hi - lo >= least)) {
        const double mid = lo / 2 + hi / 2;
        return {mid - least / 2, mid + least / 2};
    }
    return {lo, hi};
}

namespace {

// The data's own frequencies, lines and corners; lo > hi without any.
MapSpan DataFrequencySpan(const OperatingMap& map)
{
    MapSpan span{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    const auto take = [&](const std::optional<double>& f) {
        if (FiniteValue(f)) {
            span.lo = std::min(span.lo, *f);
            span.hi = std::max(span.hi, *f);
        }
    };
    for (const MapLine& line : map.lines) {
        for (const MapPoint& point : line.points) {
            take(point.fsHz);
            take(point.fhaFsHz);
        }
    }
    for (const MapCorner& corner : map.corners)
        take(corner.fsHz);
    return span;
}

}  // namespace

MapLimitLines LimitLinesOf(const OperatingMap& map)
{
    MapLimitLines lines{FiniteValue(map.fminHz), FiniteValue(map.fmaxHz)};
    const MapSpan data = DataFrequencySpan(map);
    if (!(data.lo <= data.hi))
        return lines;
    const double width = std::max(data.hi - data.lo, data.hi * kLeastFrequencySpan);
    const auto near = [&](const std::optional<double>& f, double reach) {
        return f && *f >= data.lo - reach * width && *f <= data.hi + reach * width;
    };
    if (!near(lines.fminHz, kFarLimit))
        lines.fminHz.reset();
    if (!near(lines.fmaxHz, map.fmaxGiven ? kFarLimit : kFrequencyPad))
        lines.fmaxHz.reset();
    return lines;
}

MapSpan MapFrequencySpan(const OperatingMap& map)
{
    const MapSpan data = DataFrequencySpan(map);
    double lo = data.lo;
    double hi = data.hi;
    const auto take = [&](const std::optional<double>& f) {
        if (f) {
            lo = std::min(lo, *f);
            hi = std::max(hi, *f);
        }
    };
    const MapLimitLines limits = LimitLinesOf(map);
    const std::optional<double> fmin = limits.fminHz;
    const std::optional<double> fmax = limits.fmaxHz;
    take(fmin);
    take(fmax);
    if (!(lo <= hi))
        lo = hi = std::isfinite(map.frHz) && map.frHz > 0 ? map.frHz : kNoFrequencyHz;
    const bool positive = lo >= 0;
    double bandLo = fmin ? *fmin : (fmax ? std::min(lo, *fmax) : lo);
    double bandHi = fmax ? *fmax : std::max(hi, bandLo);
    if (bandLo > bandHi)
        std::swap(bandLo, bandHi);
    double least = std::max(std::fabs(bandLo), std::fabs(bandHi)) * kLeastFrequencySpan;
    if (!(least > 0))
        least = 1;
    const double width = std::max(bandHi - bandLo, least);
    lo = std::max(lo, bandLo - kOvershoot * width);
    hi = std::min(hi, bandHi + kOvershoot * width);
    if (!(hi - lo >= least)) {
        const double mid = lo / 2 + hi / 2;
        lo = mid - least / 2;
        hi = mid + least / 2;
    }
    // A limit or a line at the very end of the scale would lie on the frame.
    const double pad = kFrequencyPad * (hi - lo);
    lo -= pad;
    hi += pad;
    // Frequencies are positive: the scale never shows below 0 for them.
    if (positive && lo < 0) {
        hi -= lo;
        lo = 0;
    }
    return {lo, hi};
}

