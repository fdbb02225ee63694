#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/DesignAnswers.h"
#include "model/ResponseModel.h"

// The gain of the switched tank itself, without the first-harmonic approximation.
//
// The circuit: a half bridge gives vAB = +Vin/2 for the first half of the switching period and −Vin/2
// for the second (ideal switches, 50 % duty, no dead time). Lr and Cr in series, then Lm across the
// primary of an ideal n:1 transformer; an ideal full-wave rectifier into a constant output voltage Vo
// (an infinite output capacitor) with load R. k = Lm/Lr, Q = sqrt(Lr/Cr)/Rac with Rac = 8n²R/π², and
// g = fs/fr with fr = 1/(2π sqrt(LrCr)), as on the chart.
//
// Normalised to the base voltage Vin/2, the base impedance Z0 = sqrt(Lr/Cr) and the time
// τ = t/sqrt(LrCr): I = iLr·Z0, V = vCr, Im = iLm·Z0, s = ±1 the bridge, vp the primary voltage and
// M = n·Vo, the exact gain to read beside the first-harmonic h(g), all over Vin/2. Then
//     dI/dτ = s − V − vp,   dV/dτ = I,   dIm/dτ = vp/k
// with the rectifier in one of three states:
//     P   vp = +M                            while I − Im > 0
//     N   vp = −M                            while I − Im < 0
//     O   off: Im = I, Lr + Lm in series,    while |vp| < M
//         vp = k(s − V)/(1 + k)
// Inside a state the equations are linear with constant coefficients: every interval is a sinusoid
// (angular frequency 1 in P and N, 1/sqrt(1 + k) in O), plus a ramp of Im in P and N, and every state
// change is a root of such a closed form. The half period is τh = π/g. Only half-wave-symmetric steady
// states are sought: x(τh) = −x(0) for x = (I, V, Im), with the output's charge balance
//     (1/τh) ∫₀^τh |I − Im| dτ = 8QM/π².
// Every answer needs k, Q and g positive and finite. Where no such orbit is found the answer is none,
// never an estimate.

// The range of g the exact answers cover: from the chart's lowest frequency, below which one half
// period holds ever more intervals, to ten times its highest.
inline constexpr double kExactLowestG = kSweepStart;
inline constexpr double kExactHighestG = 10 * kSweepEnd;

// Whether the bridge switches softly: the current at the − to + instant lags (Yes), leads (No), or
// lies inside the solver's own tolerance of zero, so that neither can be said (Undecided).
enum class Zvs { Yes, No, Undecided };

// x at the instant vAB switches from − to +: a simulation started here stays on the orbit.
struct ExactState {
    double I;
    double V;
    double Im;
};

struct ExactPoint {
    double g;
    double gain;         // M
    std::string states;  // over the positive half period from its start: "PO", "NP", "OPO", ...;
                         // intervals under 1e-9 of the half period left out, repeats merged
    double iSwitch;      // I at the − to + switching instant; below 0 it lags the bridge (ZVS)
    double iRms;         // over the period
    double iPeak;        // largest |I|
    double vPeak;        // largest |V|: the resonant capacitor's voltage stress
    ExactState start;
};

std::optional<ExactPoint> ExactGainAt(double g, double k, double Q);

struct ExactSample {
    double g;
    std::optional<ExactPoint> point;  // none: no orbit found here
};

struct ExactCurve {
    std::vector<ExactSample> samples;  // on the chart's grid, the same g values as SweepResponse's
    std::optional<GainPoint> peak;     // the highest gain on the grid, polished between its neighbours
};

ExactCurve SweepExact(double k, double Q);

// Where the exact curve meets the gain G nearest its peak on either side, each polished between two
// samples. Reachable when the peak is at least G; a side stays empty where the curve does not come
// back to G on the grid, or a sample without an orbit lies on the way.
GainCrossings ExactCrossingsOf(const ExactCurve& curve, double k, double Q, double G);

// The orbit at g from one already found near it on the same curve (the last point of a scan): Newton's
// method from that orbit, then continuation from it. The cheap way along a curve; ExactGainAt starts
// from nothing.
std::optional<ExactPoint> ExactGainNear(double g, double k, double Q, const ExactPoint& known);

// One stretch of a point's positive half period in one state of the rectifier ('P', 'N' or 'O'),
// from the state it starts in. For the figures of the waveform that ExactPoint does not carry.
struct ExactInterval {
    char state;
    double length;  // in τ
    ExactState start;
};

std::vector<ExactInterval> ExactIntervalsOf(const ExactPoint& point, double k);
