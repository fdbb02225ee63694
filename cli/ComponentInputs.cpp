#include "cli/ComponentInputs.h"

#include <cmath>
#include <numbers>

ComponentAnswers ResolveComponents(const ComponentValues& v, bool ratioGiven, bool qualityGiven)
{
    ComponentAnswers answers;
    const bool load = v.rac || v.n || v.rload;
    const auto fail = [&](const char* message) {
        answers = {};
        answers.error = message;
        return answers;
    };
    // A part of a set first, then a set given twice, then a set against a text.
    if (v.cr && !v.lr)
        return fail("--cr needs --lr");
    if (v.lm && !v.lr)
        return fail("--lm needs --lr");
    if (v.n && !v.rload)
        return fail("--n needs --rload");
    if (v.rload && !v.n)
        return fail("--rload needs --n");
    if (v.rac && v.n)
        return fail("--rac and --n --rload both give the load; use one");
    if (v.rac && !(v.lr && v.cr))
        return fail("--rac needs --lr and --cr");
    if (v.n && !(v.lr && v.cr))
        return fail("--n --rload need --lr and --cr");
    if (v.lr && !v.cr && !v.lm)
        return fail("--lr needs --cr (for the resonant frequency) or --lm (for the ratio)");
    if (v.fr && v.cr)
        return fail("--fr and --lr --cr both give the resonant frequency; use one");
    if (v.lm && ratioGiven)
        return fail("--lm gives the ratio Lm/Lr; leave out --ratio and --params");
    if (load && qualityGiven)
        return fail("the load gives the quality factor; leave out --quality and --params");

    if (v.fr)
        answers.frHz = *v.fr;
    if (v.lr && v.cr)
        answers.frHz = 1 / (2 * std::numbers::pi * std::sqrt(*v.lr * *v.cr));
    if (v.lm)
        answers.ratio = *v.lm / *v.lr;
    if (load) {
        // The first harmonic of a rectified square wave sees 8/π² of the load, times N².
        const double rac = v.rac ? *v.rac : 8 * *v.n * *v.n * *v.rload / (std::numbers::pi * std::numbers::pi);
        answers.quality = std::sqrt(*v.lr / *v.cr) / rac;
    }
    return answers;
}
