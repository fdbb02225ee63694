#pragma once

#include "model/Requirements.h"

// A tank designed by the first harmonic for 337–400–410 V in, 12 V / 300 W out at 85 kHz on a half
// bridge: n = 16.5 puts M at 0.99 at 400 V (Vin/2 = 200 V); k = 5 and Q = 0.4 at full load
// (R' = 12 V / 25 A, Rac = 8n²R'/π² = 106 Ω, Z0 = Q·Rac = 42.4 Ω) leave FHA's peak, 1.39, above
// 1.1 × M at 337 V (1.29). Lr = Z0/(2π·85 kHz), Cr = 1/(2π·85 kHz·Z0) and Lm = 5·Lr, rounded.
namespace range_fixture {

inline Requirements Requirements337To410()
{
    Requirements r;
    r.vinMin = 337;
    r.vinNom = 400;
    r.vinMax = 410;
    r.vout = 12;
    r.pout = 300;
    return r;
}

inline constexpr TankComponents kTank = {16.5, 80e-6, 44e-9, 400e-6};

}  // namespace range_fixture
