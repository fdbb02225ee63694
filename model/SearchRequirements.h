#pragma once

#include "model/Tank.h"

// The designer's requirements as the tank search reads them (the operating range's own, in SI units).
struct SearchRequirements {
    double vinMin = 0, vinNom = 0, vinMax = 0;  // V
    double vout = 0;                            // V
    double pout = 0;                            // W at full load
    double light = 0.1;                         // the light load's share of pout
    double frHz = 0;
    double fminHz = 0;  // 0: no lower limit
    double fmaxHz = 0;  // 0: 3·fr
    Bridge bridge = Bridge::Half;
    double vf = 0;       // V, the rectifier's drop in each conduction path
    double margin = 0.1;
    double deadTime = 0;  // s; with coss, the charge criterion of ZVS
    double coss = 0;      // F, each switch's
};
