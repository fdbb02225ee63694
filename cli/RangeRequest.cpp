/*
 * Maps parsed plot options onto the model's requirements and tank inputs, with defaults for light,
 * vf and margin.
 */
#include "cli/RangeRequest.h"

Requirements RequirementsOf(const PlotOptions& o)
{
    Requirements r;
    r.vinMin = (*o.vinRange)[0];
    r.vinNom = (*o.vinRange)[1];
    r.vinMax = (*o.vinRange)[2];
    r.vout = *o.vout;
    r.pout = *o.pout;
    r.light = o.light.value_or(kDefaultLightShare);
    r.frHz = o.components.fr;
    r.fminHz = o.fminHz;
    r.fmaxHz = o.fmaxHz;
    r.bridge = o.bridge;
    r.vf = o.vf.value_or(0);
    r.margin = o.margin.value_or(kDefaultMargin);
    r.deadTime = o.deadTime;
    r.coss = o.coss;
    return r;
}

TankInputs TankInputsOf(const PlotOptions& o)
{
    const ComponentValues& c = o.components;
    // Filled by position, so the order must follow that of TankInputs.
    return {c.n, c.lr, c.cr, c.lm};
}
