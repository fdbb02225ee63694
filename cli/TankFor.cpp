/*
 * Answers with the given tank, or else runs both searches over one space and takes the exact
 * design's.
 */
#include "cli/TankFor.h"

#include <utility>

TankChoice TankFor(const Requirements& requirements, const TankInputs& inputs)
{
    if (const std::optional<TankComponents> tank = TankOf(inputs))
        return {tank, std::nullopt};
    const SearchSpace space = SpaceFor(inputs.n);
    SearchedDesigns search{space, ExactTankDesign(requirements, space), FhaTankDesign(requirements, space)};
    // Copied before search is moved from.
    const std::optional<TankComponents> found = search.exact.tank;
    return {found, std::move(search)};
}
