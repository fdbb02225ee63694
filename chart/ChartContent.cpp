#include "chart/ChartContent.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/ExactGain.h"
#include "model/ResponseModel.h"
#include "model/Tank.h"
#include "params/ParameterToNumber.h"
#include "platform/gdi/VectorState.h"

ChartContent ChartContentOf(double k, double Q, const ChartOverlays& overlays)
{
    const bool byRatio = overlays.family == ChartFamily::Ratio;
    std::vector<std::pair<double, double>> members{{k, Q}};
    for (const std::string& text : overlays.moreTexts) {
        const double value = ParameterTextNumber(text);
        members.push_back(byRatio ? std::pair{value, Q} : std::pair{k, value});
    }
    ChartContent content{{}, overlays.gains, overlays.zvs, overlays.frHz, overlays.exact, {}};
    // A chart drawn just before leaves the AVX registers' upper halves in use, and then each SSE
    // division of the sweeps waits on the one before it: the 8 sweeps of a family took 3 times as long.
    platform::ClearUpperVectorState();
    for (const auto& [ki, typedQ] : members) {
        const double Qi = TankQuality(typedQ);
        content.curves.push_back({ki, Qi, CurveName(overlays.family, ki, Qi), SweepResponse(ki, Qi),
                                  overlays.exact ? std::optional(SweepExact(ki, Qi)) : std::nullopt});
    }
    content.exactZvs = ExactZvsBoundariesOf(content);
    return content;
}
