#pragma once

#include <optional>
#include <string>

// Real components in place of the two ratios, each in SI units, all optional.
struct ComponentValues {
    std::optional<double> fr;     // resonant frequency, Hz
    std::optional<double> lr;     // resonant inductance, H
    std::optional<double> cr;     // resonant capacitance, F
    std::optional<double> lm;     // magnetising inductance, H
    std::optional<double> rac;    // the load as the tank sees it, ohm
    std::optional<double> n;      // transformer turns ratio
    std::optional<double> rload;  // the load on the output, ohm
};

// What the components determine: the resonant frequency, the ratio Lm/Lr and
// the quality factor, each where they determine it.
struct ComponentAnswers {
    std::optional<double> frHz;
    std::optional<double> ratio;
    std::optional<double> quality;
    std::string error;  // a one-line usage error naming what is missing or given twice
};

// ratioGiven and qualityGiven say whether the texts were set otherwise
// (--ratio, --quality, --params): a component may not set them again.
ComponentAnswers ResolveComponents(const ComponentValues& values, bool ratioGiven, bool qualityGiven);
