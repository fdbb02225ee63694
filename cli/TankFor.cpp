#include "cli/TankFor.h"

TankChoice TankFor(const Requirements&, const TankInputs& inputs)
{
    if (const std::optional<TankComponents> tank = TankOf(inputs))
        return {tank, {}};
    return {std::nullopt, "give the tank: --lr --cr --lm --n"};
}
