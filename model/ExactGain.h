#pragma once

#include <cstddef>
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
// Every answer needs k, Q and g positive and finite, g in [kExactLowestG, kExactHighestG]. Where no
// such orbit is found the answer is none, never an estimate.
//
// Which orbit: where several half-wave-symmetric orbits exist at one g, ExactGainAt returns the one
// Newton's method reaches from the first-harmonic answer at g, or else the one reached by following
// g from the orbit Newton finds from the first-harmonic answer at g = 1.2; SweepExact returns, at each
// grid point, the orbit continued from its neighbours outwards from the first grid point at or above
// g = 1.2 (the same branch along the curve, so that the curve has no jumps of its own making).
//
// Tolerance: an orbit counts as found when each of its four equations, on its own, holds to 1e-11 of
// the size of the terms it sums (the largest |I|, |V| and |Im| at the ends of the half period's
// intervals, M, and the bridge's 1); a switching current within that of 0 has no ZVS verdict.
//
// Work: every solve has a budget of half-period intervals and of evaluations of the orbit's equations
// (kExactIntervalBudget, kExactEvaluationBudget); one spent ends in none, never in an endless solve.

// The range of g the exact answers cover: from the chart's lowest frequency, below which one half
// period holds ever more intervals, to ten times its highest.
inline constexpr double kExactLowestG = kSweepStart;
inline constexpr double kExactHighestG = 10 * kSweepEnd;

// Whether the bridge switches softly: the current at the − to + instant lags (Yes), leads (No), or
// lies inside the solver's own tolerance of zero, so that neither can be said (Undecided).
enum class Zvs { Yes, No, Undecided };

// The work one answer took: intervals followed through a half period, and evaluations of the
// orbit's equations (each a half period followed with its derivatives).
struct ExactWork {
    long intervals = 0;
    long evaluations = 0;
};

// Each orbit solved (a point, a grid sample, one step of a polish) stops at these.
inline constexpr long kExactIntervalBudget = 400000;
inline constexpr long kExactEvaluationBudget = 4000;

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
    Zvs zvs;             // from iSwitch, Undecided where |iSwitch| is inside the orbit's tolerance on I
    double iRms;         // over the period
    double iPeak;        // largest |I|
    double vPeak;        // largest |V|: the resonant capacitor's voltage stress
    ExactState start;
};

// work, where given, has the work this answer took added to it.
std::optional<ExactPoint> ExactGainAt(double g, double k, double Q, ExactWork* work = nullptr);

struct ExactSample {
    double g;
    std::optional<ExactPoint> point;  // none: no orbit found here
};

enum class PeakOutcome {
    Polished,   // the highest sample's neighbours both have orbits: the maximum between them
    GridEnd,    // the highest sample is the grid's first or last: its own gain
    BesideGap,  // a neighbour of the highest sample has no orbit: the maximum may lie in the gap,
                // so there is no peak
    NoOrbit,    // no sample has an orbit
};

struct ExactCurve {
    std::vector<ExactSample> samples;   // on the chart's grid, SweepGrid()
    std::optional<GainPoint> peak;      // the highest gain, as peakOutcome says
    std::optional<std::size_t> peakIndex;  // the highest sample, whatever peakOutcome
    PeakOutcome peakOutcome = PeakOutcome::NoOrbit;
};

// work, where given, has the whole sweep's work added to it.
ExactCurve SweepExact(double k, double Q, ExactWork* work = nullptr);

enum class CrossingOutcome {
    Found,      // point is where M = G
    Gap,        // a sample without an orbit on the way, or none found while closing in: unknown
    NotOnGrid,  // the curve stays at or above G to the grid's end
};

struct ExactCrossing {
    CrossingOutcome outcome = CrossingOutcome::NotOnGrid;
    std::optional<ExactPoint> point;  // where Found
};

struct ExactCrossings {
    bool reachable = false;  // the peak is at least G
    ExactCrossing below;     // below the peak
    ExactCrossing above;     // above it
};

// Where the exact curve meets the gain G nearest its peak on either side, each polished between two
// samples, walking out from the peak: a sample below G ends the walk, one without an orbit is a gap.
ExactCrossings ExactCrossingsOf(const ExactCurve& curve, double k, double Q, double G);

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
