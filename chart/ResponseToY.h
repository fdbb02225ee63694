#pragma once

#include <algorithm>
#include <cmath>

// Height of response r on the chart: one amplitude unit is two steps. Responses
// near a pole can be infinite or far beyond int, so y is held inside a band far
// outside the picture first; the curve then leaves the picture and comes back
// as a line to a very distant point would. NaN counts as 0.
class ResponseToY {
public:
    ResponseToY(int step, int cy)
        : m_step(step)
        , m_limit(std::min(kFarOutside * std::abs(static_cast<double>(cy)), kIntSafeLimit))
    {
    }

    int operator()(double r) const
    {
        double y = r * m_step * 2;
        if (std::isnan(y))
            y = 0;
        y = std::clamp(y, -m_limit, m_limit);
        return static_cast<int>(y);
    }

private:
    static constexpr double kFarOutside = 8;        // picture heights
    static constexpr double kIntSafeLimit = 1e9;    // leaves room for label offsets
    double m_step;
    double m_limit;
};
