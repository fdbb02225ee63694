/*
 * Turns the component values given into a resonant frequency, a ratio and a quality factor, or
 * into one error line. The combination checks all run before any arithmetic, so the calculations
 * after them can dereference optionals already proved present. Each answer stays empty unless the
 * values determine it.
 */
#include "cli/ComponentInputs.h"

#include <cmath>
#include <numbers>

#include "model/Tank.h"

ComponentAnswers ResolveComponents(const ComponentValues& v, bool ratioGiven, bool qualityGiven)
{
    ComponentAnswers answers;
    const bool load = v.rac || v.n || v.rload;
    // Clears the answers as well as setting the message, so a failure after some results are
    // stored does not return a partial set.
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

    // In a wider type: a product or quotient of two doubles can leave a
    // double's range while the answer it leads to does not.
    using Wide = long double;
    const Wide pi = std::numbers::pi_v<Wide>;
    if (v.fr)
        answers.frHz = *v.fr;
    if (v.lr && v.cr) {
        // With --lr 1e-4 and --cr 1e-8 the root is 1e-6, giving about 159155 Hz.
        answers.frHz = static_cast<double>(1 / (2 * pi * std::sqrt(static_cast<Wide>(*v.lr) * *v.cr)));
        // isnormal refuses zero, infinity, NaN and subnormals, so a zero product under the root
        // ends here too.
        if (!std::isnormal(*answers.frHz))
            return fail("--lr and --cr give a resonant frequency beyond the range of a double");
    }
    if (v.lm) {
        answers.ratio = static_cast<double>(static_cast<Wide>(*v.lm) / *v.lr);
        if (!std::isnormal(*answers.ratio))
            return fail("--lm and --lr give a ratio Lm/Lr beyond the range of a double");
    }
    if (load) {
        const double rac = v.rac ? *v.rac : AcResistance(*v.n, *v.rload);
        if (!std::isnormal(rac))
            return fail("--n and --rload give a load Rac beyond the range of a double");
        // --lr and --cr are present here, since both ways of giving the load demand them.
        // sqrt(1e-4 / 1e-8) is 100 ohm, so a load of 250 ohm gives 0.4.
        answers.quality = static_cast<double>(std::sqrt(static_cast<Wide>(*v.lr) / *v.cr) / rac);
        if (!std::isnormal(*answers.quality))
            return fail("the components give a quality factor beyond the range of a double");
    }
    return answers;
}
