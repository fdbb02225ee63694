/*
 * Builds requirements from a shared fixture, runs them through OperatingRangeOf, and recomputes
 * the resulting corners, stresses, ZVS verdicts, headroom and misses from definitions written out
 * here. The exact model works in normalised units: voltages in the bridge's swing, currents in
 * that swing over Z0, frequencies in g = fs/fr. Definitions, FrHz and K therefore convert between
 * those units and volts, amperes and hertz. OperatingMapOf takes a finished range and is checked
 * against the same definitions. The waveform and downward-scan tests skip the requirements and
 * start from k and Q directly, and the last test covers the error text for contradictory inputs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/DesignAnswers.h"
#include "model/ExactGain.h"
#include "model/OperatingMap.h"
#include "model/OperatingPoints.h"
#include "model/OperatingRange.h"
#include "model/OrbitWaveform.h"
#include "model/Requirements.h"
#include "model/ResponseModel.h"
#include "support/RangeFixture.h"
#include "support/TankIntegrator.h"

// The operating range against the definitions it answers, each number checked through the tank's own
// equations: the exact gain by ExactGainAt and the waveform by the independent integrator
// (support/TankIntegrator.h).

namespace {

using namespace tank_integrator;

using range_fixture::kTank;

// Returned by value, so a test can change its own copy without touching the next one's starting
// point.
Requirements Fixture()
{
    return range_fixture::Requirements337To410();
}

// Takes r by value and sets both fields together, because either one without the other is a
// contradiction that RequirementsError names.
Requirements WithDeadTime(Requirements r, double deadTime, double coss)
{
    r.deadTime = deadTime;
    r.coss = coss;
    return r;
}

// The same tank seeing the same gains from a full bridge at half the input, with a rectifier's drop.
Requirements FullBridge()
{
    // A full bridge swings the tank by the whole input and a half bridge by half of it, so halving
    // all three inputs leaves the base voltage unchanged: 400 V on a half bridge and 200 V on a
    // full one both give 200 V.
    Requirements r = Fixture();
    r.bridge = Bridge::Full;
    r.vinMin /= 2;
    r.vinNom /= 2;
    r.vinMax /= 2;
    // The drop adds to Vout in both the required gain and the reflected load resistance, so code
    // that forgets it in either place misses M or Q.
    r.vf = 0.4;
    return r;
}

// The definitions of the required gain and the loads' Q, written out here on their own.
struct Expected {
    double base;  // the voltage the tank swings to either side
    // Characteristic impedance of Lr and Cr in ohms; base / z0 is the ampere value of a normalised
    // current of 1.
    double z0;
    // Gain the tank must deliver for the output voltage plus the rectifier's drop, reflected by n,
    // in units of base.
    double M;
    double Q;
};

// Gives what the model should derive for input vin in volts and load p in watts. Both must be
// above zero, since each ends up in a denominator.
Expected Definitions(const Requirements& r, double vin, double p)
{
    const double base = r.bridge == Bridge::Full ? vin : vin / 2;
    const double z0 = std::sqrt(kTank.lr / kTank.cr);
    // The rectifier's drop is in series with the load, so the resistance the tank sees is (Vout +
    // Vf)/Io with Io = p/Vout, a little more than Vout/Io.
    const double rPrime = (r.vout + r.vf) / (p / r.vout);
    // First-harmonic equivalent of that resistance on the primary side. Q = z0 / rac grows in
    // proportion to p, so a light load has the small Q, and vin does not enter it.
    const double rac = 8 * kTank.n * kTank.n * rPrime / (kPi * kPi);
    return {base, z0, kTank.n * (r.vout + r.vf) / base, z0 / rac};
}

// Series resonance of Lr and Cr alone, the frequency at which g is 1.
double FrHz()
{
    return 1 / (2 * kPi * std::sqrt(kTank.lr * kTank.cr));
}

double K()
{
    return kTank.lm / kTank.lr;
}

// Checks each corner in four steps: its inputs, its M and Q against Definitions, its orbit by
// integration, and finally that no higher frequency on a scan down from kSweepEnd gives the gain.
TEST(OperatingRange, EachCornerIsWhereTheControllerComingDownFirstMeetsItsGain)
{
    for (const Requirements& r : {Fixture(), FullBridge()}) {
        const OperatingRange range = OperatingRangeOf(r, kTank);
        ASSERT_EQ(range.corners.size(), 6u);
        // Inputs go up in pairs and full load comes before light, so i / 2 picks the input and an
        // even i means full load. Other tests index corners by this order, such as 0 for minimum
        // input at full load and 5 for maximum input at light load.
        const char* names[] = {"vin_min_full", "vin_min_light", "vin_nom_full", "vin_nom_light", "vin_max_full", "vin_max_light"};
        for (std::size_t i = 0; i < 6; ++i) {
            const RangeCorner& c = range.corners[i];
            EXPECT_EQ(c.name, names[i]);
            EXPECT_EQ(c.vin, i < 2 ? r.vinMin : i < 4 ? r.vinNom : r.vinMax);
            EXPECT_EQ(c.pout, i % 2 == 0 ? r.pout : r.light * r.pout);
            const Expected e = Definitions(r, c.vin, c.pout);
            // A tolerance of a few units in the last place: M is plain arithmetic on the inputs,
            // with no solver in between.
            EXPECT_NEAR(c.mRequired, e.M, 1e-15 * e.M);
            EXPECT_NEAR(c.q, e.Q, 1e-14 * e.Q);
            ASSERT_TRUE(c.operating.point) << c.name;
            const ExactPoint& p = *c.operating.point;
            EXPECT_NEAR(*c.fsHz, p.g * FrHz(), 1e-12 * *c.fsHz);
            EXPECT_NEAR(ExactGainAt(p.g, K(), e.Q)->gain, e.M, 1e-9 * e.M) << c.name;
            // The orbit with the required gain closes on itself under the integration.
            const double tauH = kPi / p.g;
            // Half a period lasts pi / g in units of 1/(2·pi·fr). The half waves are mirror
            // images, so integrating over one half from the start state must end on that state
            // negated.
            const HalfPeriod run = Integrate({p.start.I, p.start.V, p.start.Im, 0}, tauH, {K(), e.M});
            // Tolerances scale with the largest state but never with less than 1, so a component
            // near zero is not held to an impossible relative error.
            const double size = std::max({1.0, std::fabs(p.start.I), std::fabs(p.start.V), std::fabs(p.start.Im)});
            EXPECT_NEAR(run.end[I], -p.start.I, 1e-9 * size) << c.name;
            EXPECT_NEAR(run.end[V], -p.start.V, 1e-9 * size) << c.name;
            EXPECT_NEAR(run.end[Im], -p.start.Im, 1e-9 * size) << c.name;
            // The average rectified current is the load's in normalised form: Io/n over base/z0
            // equals M·z0/(n²·R'), and Q = pi²·z0/(8·n²·R') turns that into 8·Q·M/pi².
            EXPECT_NEAR(run.end[Charge] / tauH, 8 * e.Q * e.M / (kPi * kPi), 1e-9 * e.M) << c.name;
            // Nothing above it meets the gain: a dense scan down from the top.
            for (double g = kSweepEnd; g > p.g * (1 + 1e-9); g -= 2e-4)
                ASSERT_LT(ExactGainAt(g, K(), e.Q)->gain, e.M) << c.name << " g=" << g;
        }
    }
}

// The integration runs in normalised units, so currents are multiplied by base/z0 and the
// capacitor's voltage by base before they are compared with the corner's amperes and volts.
TEST(OperatingRange, StressesAreThoseOfTheIntegratedWaveform)
{
    for (const Requirements& r : {Fixture(), FullBridge()}) {
        const OperatingRange range = OperatingRangeOf(r, kTank);
        for (const RangeCorner& c : range.corners) {
            ASSERT_TRUE(c.operating.point && c.stresses) << c.name;
            const ExactPoint& p = *c.operating.point;
            const Expected e = Definitions(r, c.vin, c.pout);
            const double amperes = e.base / e.z0;
            const double tauH = kPi / p.g;
            const HalfPeriod run = Integrate({p.start.I, p.start.V, p.start.Im, 0}, tauH, {K(), e.M});
            const CornerStresses& s = *c.stresses;
            constexpr double kAccuracy = 1e-6;
            EXPECT_NEAR(s.iRmsA, run.iRms * amperes, kAccuracy * s.iRmsA) << c.name;
            // The switch turns off at the end of the half period, so the current it breaks is the
            // integrated end value; its sign is dropped here because the ZVS verdict, not this
            // stress, depends on it.
            EXPECT_NEAR(s.iOffA, std::fabs(run.end[I]) * amperes, kAccuracy * s.iOffA) << c.name;
            // Secondary current is n times the rectified primary current, which is the resonant
            // current less the magnetising one.
            EXPECT_NEAR(s.iSecRmsA, kTank.n * run.rectifiedRms * amperes, kAccuracy * s.iSecRmsA) << c.name;
            // Sampled, the peaks can only fall short, and by little.
            EXPECT_LE(run.imPeak * amperes, s.imPeakA * (1 + 1e-9)) << c.name;
            // The lower bound keeps the one-sided check above from passing on a peak that is
            // merely too large.
            EXPECT_GE(run.imPeak * amperes, s.imPeakA * (1 - kAccuracy)) << c.name;
            EXPECT_LE(run.vPeak * e.base, s.vCrPeakV * (1 + 1e-9)) << c.name;
            EXPECT_GE(run.vPeak * e.base, s.vCrPeakV * (1 - kAccuracy)) << c.name;
            // The rectified current the waveform delivers is the load's, Io = P/Vout.
            EXPECT_NEAR(kTank.n * run.end[Charge] / tauH * amperes, c.pout / r.vout, 1e-9 * c.pout / r.vout) << c.name;
        }
    }
}

// The waveform's own figures over the plane, where every sequence of states has its turn: Im peaks
// inside a stretch with the rectifier off as well as at a stretch's end.
TEST(OrbitWaveform, FiguresAreThoseOfTheIntegratedWaveform)
{
    for (double k : {1.5, 5.0, 30.0})
        for (double Q : {0.05, 0.5, 3.0})
            for (double g : {0.12, 0.3, 0.7, 1.0, 1.3, 3.0}) {
                // Works on k, Q and g alone, without a tank or requirements, so the figures are
                // compared in normalised units with no scaling.
                const std::optional<ExactPoint> p = ExactGainAt(g, k, Q);
                ASSERT_TRUE(p);
                const WaveformFigures figures = WaveformFiguresOf(*p, k);
                // The integration needs the output voltage as an input, and the gain the exact
                // model found for this point supplies it.
                const HalfPeriod run = Integrate({p->start.I, p->start.V, p->start.Im, 0}, kPi / g, {k, p->gain});
                EXPECT_NEAR(figures.rectifiedRms, run.rectifiedRms, 1e-6 * figures.rectifiedRms)
                    << "k=" << k << " Q=" << Q << " g=" << g;
                EXPECT_LE(run.imPeak, figures.imPeak * (1 + 1e-9)) << "k=" << k << " Q=" << Q << " g=" << g;
                EXPECT_GE(run.imPeak, figures.imPeak * (1 - 1e-6)) << "k=" << k << " Q=" << Q << " g=" << g;
            }
}

TEST(OperatingRange, ZvsNeedsTheSwitchingCurrentsChargeToCoverTheSwing)
{
    // From no dead time to a Coss whose charge some corners' currents cover and others' do not.
    for (const std::optional<double> coss : {std::optional<double>(), {100e-12}, {450e-12}, {600e-12}, {2e-9}}) {
        // Without a Coss the dead time stays unset too, and ZVS then asks only that the current
        // lags.
        const Requirements r = coss ? WithDeadTime(Fixture(), 200e-9, *coss) : Fixture();
        const OperatingRange range = OperatingRangeOf(r, kTank);
        for (std::size_t i = 0; i < range.corners.size(); ++i) {
            const RangeCorner& c = range.corners[i];
            const ExactPoint& p = *c.operating.point;
            const Expected e = Definitions(r, c.vin, c.pout);
            // iSwitch is the current at the switching instant; negative means it lags the bridge's
            // voltage, which is the direction that can swing the switch node.
            const bool lags = p.iSwitch < 0;
            // |i_sw|·(Vb/Z0)·t_dead against 2·Coss·Vin.
            const double charge = coss ? std::fabs(p.iSwitch) * e.base / e.z0 * *r.deadTime : 0;
            // On a half bridge Vb is Vin/2, so the input cancels and the condition becomes |i_sw|
            // >= 4·Coss·Z0/t_dead: with 450 pF and 200 ns that is 0.009 for each ohm of Z0.
            const double needed = coss ? 2 * *coss * c.vin : 0;
            EXPECT_EQ(c.zvs, lags && charge >= needed ? Zvs::Yes : Zvs::No) << c.name << " Coss " << coss.value_or(0);
            if (coss) {
                ASSERT_TRUE(c.zvsMargin);
                // The margin is charge over need, signed by direction. A lagging current with half
                // the charge gives 0.5 and no ZVS, 1 is just enough, and a leading current gives a
                // negative margin however large it is.
                EXPECT_NEAR(*c.zvsMargin, (lags ? 1 : -1) * charge / needed, 1e-12 * charge / needed);
            } else {
                EXPECT_FALSE(c.zvsMargin);
            }
            // A corner without ZVS must appear in the misses under its own index, and a corner
            // with ZVS must not.
            const bool named = std::any_of(range.misses.begin(), range.misses.end(), [&](const RangeMiss& m) {
                return m.kind == MissKind::NoZvs && m.corner == i;
            });
            EXPECT_EQ(named, c.zvs == Zvs::No) << c.name;
        }
    }
}

// The highest gain with ZVS at full load, against a dense scan of the whole range.
TEST(OperatingRange, HeadroomIsTheHighestGainWithZvsAtFullLoad)
{
    for (const Requirements& r : {Fixture(), WithDeadTime(Fixture(), 200e-9, 300e-12)}) {
        const OperatingRange range = OperatingRangeOf(r, kTank);
        const Expected e = Definitions(r, r.vinMin, r.pout);
        // The charge condition solved for the normalised switching current, so it compares
        // directly with -iSwitch. Without a dead time it is 0 and any current that does not lead
        // passes.
        const double needed = r.deadTime ? 2 * *r.coss * r.vinMin / (*r.deadTime * e.base / e.z0) : 0;
        double best = 0;
        for (double g = kSweepStart; g <= kSweepEnd; g += 2e-4)
            if (const std::optional<ExactPoint> p = ExactGainAt(g, K(), e.Q); p && -p->iSwitch >= needed)
                best = std::max(best, p->gain);
        // Headroom is judged at minimum input and full load, the corner that needs the highest
        // gain.
        const Headroom& h = range.headroom;
        ASSERT_TRUE(h.point);
        // At least the scan's best, and itself a point of the range with ZVS.
        EXPECT_GE(h.point->gain, best * (1 - 1e-12));
        EXPECT_GE(h.point->g, kSweepStart);
        EXPECT_LE(h.point->g, kSweepEnd);
        EXPECT_NEAR(ExactGainAt(h.point->g, K(), e.Q)->gain, h.point->gain, 1e-12 * h.point->gain);
        // The best point can sit exactly where the current just suffices, so rounding in the
        // solver needs a little slack.
        EXPECT_GE(-h.point->iSwitch, needed - 1e-9);
        EXPECT_DOUBLE_EQ(h.required, (1 + r.margin) * e.M);
        EXPECT_TRUE(h.met);
    }
    // No margin is met when it asks for more than the peak; no ZVS anywhere meets none.
    Requirements greedy = Fixture();
    // A margin of 1 doubles the gain required at minimum input.
    greedy.margin = 1;
    const OperatingRange missed = OperatingRangeOf(greedy, kTank);
    EXPECT_FALSE(missed.headroom.met);
    ASSERT_FALSE(missed.misses.empty());
    // The headroom miss comes after all the corners' misses and names no corner, since it belongs
    // to the range as a whole.
    EXPECT_EQ(missed.misses.back().kind, MissKind::Headroom);
    EXPECT_FALSE(missed.misses.back().corner);
    // 2 nF needs 0.04 of normalised current for each ohm of Z0 on a half bridge, against 0.006 at
    // 300 pF. No point of the full-load curve reaches that, so there is no headroom point and the
    // margin cannot be met.
    const OperatingRange hard = OperatingRangeOf(WithDeadTime(Fixture(), 200e-9, 2e-9), kTank);
    EXPECT_FALSE(hard.headroom.point);
    EXPECT_FALSE(hard.headroom.met);
}

TEST(OperatingRange, LimitsAndCornersWithoutAnOperatingPointAreMisses)
{
    // Both gains come from one product: 2.64 at a base of 75 V makes n·(Vout + Vf) 198 V, and 198
    // over a base of 250 V is 0.79.
    Requirements r = Fixture();
    r.vinMin = 150;  // M 2.64: above the full-load curve's peak
    r.vinMax = 500;  // M 0.79: below the light-load curve at g = 3
    r.light = 0.01;
    r.fminHz = 70e3;
    r.fmaxHz = 88e3;
    const OperatingRange range = OperatingRangeOf(r, kTank);
    const RangeCorner& unreachable = range.corners[0];
    EXPECT_EQ(unreachable.operating.reach, Reach::NeverReached);
    EXPECT_FALSE(unreachable.fsHz);
    const ExactCurve full = SweepExact(K(), range.qFull);
    // A corner that is never reached still reports the best gain its load's curve offers, which is
    // the curve's peak.
    EXPECT_NEAR(*unreachable.operating.highestGain, full.peak->gain, 1e-9 * full.peak->gain);
    const RangeCorner& above = range.corners[5];
    EXPECT_EQ(above.operating.reach, Reach::AboveAtTop);
    EXPECT_FALSE(above.fsHz);
    // A corner whose gain lies below the curve even at kSweepEnd reports the gain there instead,
    // which shows how far the controller falls short of going low enough.
    EXPECT_EQ(*above.operating.topGain, ExactGainAt(kSweepEnd, K(), range.qLight)->gain);
    EXPECT_GT(*above.operating.topGain, above.mRequired);
    // Each corner's misses in the corners' order, then the headroom's (2.9 against a peak of 1.86).
    std::vector<std::pair<MissKind, std::optional<std::size_t>>> expected;
    // Rebuilds the list of misses from the corners' frequencies alone. It has no entry for lost
    // ZVS, so the comparison also demands that every corner with a frequency keeps ZVS.
    for (std::size_t i = 0; i < range.corners.size(); ++i) {
        const RangeCorner& c = range.corners[i];
        if (!c.fsHz) {
            expected.push_back({MissKind::NoOperatingPoint, i});
            // Without a frequency there is nothing to hold against the limits, so such a corner
            // has this one miss only.
            continue;
        }
        if (*c.fsHz < 70e3)
            expected.push_back({MissKind::BelowFmin, i});
        if (*c.fsHz > 88e3)
            expected.push_back({MissKind::AboveFmax, i});
    }
    expected.push_back({MissKind::Headroom, std::nullopt});
    std::vector<std::pair<MissKind, std::optional<std::size_t>>> got;
    for (const RangeMiss& m : range.misses)
        got.push_back({m.kind, m.corner});
    // Compares kinds, corners and order at once, so an extra, absent or misplaced miss fails.
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(range.Meets());
    // The limits do bite here.
    EXPECT_LT(*range.corners[1].fsHz, 70e3);
    // With the corner below fmin checked just before, this makes sure the expected list holds both
    // kinds of limit miss; otherwise the comparison could match without testing them.
    EXPECT_GT(*range.corners[4].fsHz, 88e3);
}

// FHA's answer for the same M by the same definition: the highest g up to the top where h(g) = M.
TEST(OperatingRange, FhaFrequencyMeetsTheSameGainOnTheFirstHarmonic)
{
    const OperatingRange range = OperatingRangeOf(Fixture(), kTank);
    for (const RangeCorner& c : range.corners) {
        ASSERT_TRUE(c.fhaFsHz);
        // Back to normalised frequency, since CalcResponse takes g, k and Q.
        const double g = *c.fhaFsHz / FrHz();
        EXPECT_LE(g, kSweepEnd);
        EXPECT_NEAR(CalcResponse(g, K(), c.q), c.mRequired, 1e-9 * c.mRequired) << c.name;
        // Starts 0.1 % above the answer, because at the answer itself the gain equals the required
        // one and the strict comparison would fail on rounding.
        for (double above = g * 1.001; above <= kSweepEnd; above += 1e-3)
            ASSERT_LT(CalcResponse(above, K(), c.q), c.mRequired) << c.name;
        // The error is signed and relative to the exact frequency: positive when the first
        // harmonic puts the operating point too high.
        EXPECT_NEAR(*c.fhaErrorPercent, 100 * (*c.fhaFsHz - *c.fsHz) / *c.fsHz, 1e-9);
    }
}

// A sharp light-load peak lies between two samples of the scan: the gain just under it is still
// met, on its upper flank.
TEST(OperatingPoints, APeakBetweenTwoSamplesIsNotPassedOver)
{
    // The first two loads are light, with narrow peaks; the third is an ordinary load for
    // comparison.
    for (const auto& [k, Q] : {std::pair{5.0, 0.02}, {12.0, 0.01}, {5.0, 0.4}}) {
        const ExactCurve curve = SweepExact(k, Q);
        const GainPoint peak = *curve.peak;
        for (double below : {1e-4, 1e-7}) {
            // The closer G is to the peak, the narrower the stretch of g whose gain exceeds it, so
            // 1e-7 is the harder case for a scan that moves in steps.
            const double G = peak.gain * (1 - below);
            const DownwardScan scan = ScanDown(k, Q, {G}, false);
            // One target gain gives one operating point.
            ASSERT_EQ(scan.points.size(), 1u);
            const OperatingPoint& at = scan.points[0];
            ASSERT_EQ(at.reach, Reach::Found) << k << " " << Q << " " << below;
            EXPECT_NEAR(at.point->gain, G, 1e-12 * G);
            EXPECT_NEAR(ExactGainAt(at.point->g, k, Q)->gain, G, 1e-9 * G);
            // Coming down in frequency, the first crossing lies at or above the peak's g. A
            // smaller g would mean the scan stepped over the peak and answered from its lower
            // flank.
            EXPECT_GE(at.point->g, peak.g * (1 - 1e-6));
            for (double g = kSweepEnd; g > at.point->g * (1 + 1e-9); g -= 1e-3)
                ASSERT_LT(ExactGainAt(g, k, Q)->gain, G) << k << " " << Q << " g=" << g;
        }
        // Just above the peak there is no crossing at all, so a search that refines around the
        // peak must not report one.
        EXPECT_EQ(ScanDown(k, Q, {peak.gain * 1.001}, false).points[0].reach, Reach::NeverReached);
    }
}

TEST(OperatingMap, EachLineIsTheOperatingPointOfItsLoadOverTheInputRange)
{
    Requirements r = WithDeadTime(Fixture(), 200e-9, 450e-12);
    r.fminHz = 50e3;
    const OperatingRange range = OperatingRangeOf(r, kTank);
    // The map takes nothing but the range, which therefore has to carry the requirements and the
    // tank along with its results.
    const OperatingMap map = OperatingMapOf(range);
    ASSERT_EQ(map.lines.size(), 5u);
    // The lines' order from full load down to the light one; the corner checks below rely on index
    // 0 being full and 4 light.
    const double shares[] = {1, 0.75, 0.5, 0.25, r.light};
    for (std::size_t l = 0; l < 5; ++l) {
        const MapLine& line = map.lines[l];
        EXPECT_EQ(line.loadShare, shares[l]);
        ASSERT_EQ(line.points.size(), static_cast<std::size_t>(kMapVinPoints));
        EXPECT_EQ(line.points.front().vin, r.vinMin);
        EXPECT_EQ(line.points.back().vin, r.vinMax);
        for (std::size_t i = 0; i < line.points.size(); i += 8) {
            const MapPoint& p = line.points[i];
            // Along a line only M changes with the input; Q is fixed by the line's load.
            const Expected e = Definitions(r, p.vin, shares[l] * r.pout);
            ASSERT_TRUE(p.fsHz && p.fhaFsHz);
            const std::optional<ExactPoint> exact = ExactGainAt(*p.fsHz / FrHz(), K(), e.Q);
            EXPECT_NEAR(exact->gain, e.M, 1e-9 * e.M);
            EXPECT_NEAR(CalcResponse(*p.fhaFsHz / FrHz(), K(), e.Q), e.M, 1e-9 * e.M);
            // ZvsAt takes its threshold as a normalised current, the same expression as in the
            // headroom test but at this point's own input.
            EXPECT_EQ(p.zvs, ZvsAt(*exact, 2 * *r.coss * p.vin / (*r.deadTime * e.base / e.z0)));
        }
    }
    // The corners lie on the full and light lines' ends.
    ASSERT_EQ(map.corners.size(), 6u);
    EXPECT_EQ(map.corners[0].name, "vin_min_full");
    EXPECT_NEAR(*map.corners[0].fsHz, *map.lines[0].points.front().fsHz, 1e-12 * *map.corners[0].fsHz);
    // Corner 5 is maximum input at light load, so it must coincide with the last point of the last
    // line.
    EXPECT_NEAR(*map.corners[5].fsHz, *map.lines[4].points.back().fsHz, 1e-12 * *map.corners[5].fsHz);
    EXPECT_EQ(map.fminHz, r.fminHz);
    // The requirements here set fmin but no fmax, so the map falls back on 3 times fr.
    EXPECT_EQ(map.fmaxHz, 3 * FrHz());
    EXPECT_EQ(map.vinNom, r.vinNom);
}

TEST(Requirements, OneThatContradictsItselfIsNamed)
{
    // Positional order is n, Lr, Cr, Lm. The cases below that replace the whole tank depend on it.
    const TankInputs tank = {kTank.n, kTank.lr, kTank.cr, kTank.lm};
    struct Case {
        // Edits the requirements and the tank in place, so one case can combine changes to both.
        std::function<void(Requirements&, TankInputs&)> change;
        const char* error;
    };
    const Case cases[] = {
        {[](Requirements&, TankInputs&) {}, ""},
        {[](Requirements& r, TankInputs&) { r.vinMin = 401; }, "--vin MIN:NOM:MAX: MIN is above NOM"},
        {[](Requirements& r, TankInputs&) { r.vinMax = 399; }, "--vin MIN:NOM:MAX: NOM is above MAX"},
        {[](Requirements& r, TankInputs&) { r.vinMin = 0; }, "--vin MIN:NOM:MAX: each must be a positive voltage"},
        {[](Requirements& r, TankInputs&) { r.vinMax = std::numeric_limits<double>::infinity(); }, "--vin MIN:NOM:MAX: each must be a positive voltage"},
        {[](Requirements& r, TankInputs&) { r.vout = -12; }, "--vout must be a positive voltage"},
        {[](Requirements& r, TankInputs&) { r.pout = 0; }, "--pout must be a positive power"},
        {[](Requirements& r, TankInputs&) { r.light = 0; }, "--light must lie in (0, 1]: the light load's share of --pout"},
        {[](Requirements& r, TankInputs&) { r.light = 1.01; }, "--light must lie in (0, 1]: the light load's share of --pout"},
        {[](Requirements& r, TankInputs&) { r.light = 1; }, ""},
        {[](Requirements& r, TankInputs&) { r.vf = -0.1; }, "--vf must be a voltage of 0 or more"},
        {[](Requirements& r, TankInputs&) { r.margin = -0.1; }, "--margin must be 0 or more"},
        {[](Requirements& r, TankInputs&) { r.deadTime = 200e-9; }, "--dead-time needs --coss"},
        {[](Requirements& r, TankInputs&) { r.coss = 200e-12; }, "--coss needs --dead-time"},
        {[](Requirements& r, TankInputs&) { r = WithDeadTime(r, 0, 200e-12); }, "--dead-time must be a positive time"},
        {[](Requirements&, TankInputs& t) { t.lm.reset(); }, "the tank needs all four of --lr --cr --lm --n: --lm missing"},
        // n alone is no tank in part: the search keeps it, at the fr it needs.
        {[](Requirements&, TankInputs& t) { t = {kTank.n, std::nullopt, std::nullopt, std::nullopt}; },
         "the requirements need --fr, or the tank (--lr --cr --lm --n)"},
        {[](Requirements& r, TankInputs& t) {
             // Clears the three resonant parts and keeps the turns ratio, which may accompany a
             // target fr.
             t = {kTank.n, std::nullopt, std::nullopt, std::nullopt};
             r.frHz = 85e3;
         },
         ""},
        {[](Requirements& r, TankInputs& t) {
             // Only Lr is left. The error lists the absent parts in the order of the options, not
             // of the struct's fields.
             t = {std::nullopt, kTank.lr, std::nullopt, std::nullopt};
             // A given fr does not excuse an incomplete tank: the missing parts are what gets
             // named.
             r.frHz = 85e3;
         },
         "the tank needs all four of --lr --cr --lm --n: --cr --lm --n missing"},
        {[](Requirements&, TankInputs& t) { t.n = -1; }, "--n must be a positive turns ratio"},
        {[](Requirements& r, TankInputs&) { r.frHz = 85e3; }, "--fr and --lr --cr both give the resonant frequency; use one"},
        {[](Requirements&, TankInputs& t) { t = {}; }, "the requirements need --fr, or the tank (--lr --cr --lm --n)"},
        {[](Requirements& r, TankInputs& t) {
             t = {};
             r.frHz = 85e3;
         },
         ""},
        {[](Requirements& r, TankInputs&) {
             r.fminHz = 100e3;
             // Equal limits leave no band to work in, so the comparison is strict.
             r.fmaxHz = 100e3;
         },
         "--fmin must be below --fmax"},
        {[](Requirements& r, TankInputs&) { r.fminHz = 260e3; }, "--fmin must be below --fmax (by default 3 times fr)"},
        {[](Requirements& r, TankInputs&) { r.fminHz = 250e3; }, ""},
        {[](Requirements& r, TankInputs&) { r.fmaxHz = 0; }, "--fmax must be a positive frequency"},
        // Numbers each a double whose answers are not.
        {[](Requirements&, TankInputs& t) { t = {kTank.n, 1e308, 1e308, 1e308}; },
         "--lr and --cr give a resonant frequency beyond the range of a double"},
        {[](Requirements&, TankInputs& t) { t = {kTank.n, 1e-308, 1e308, 1e-308}; },
         "--lr and --cr give an impedance sqrt(Lr/Cr) beyond the range of a double"},
        {[](Requirements&, TankInputs& t) { t.lm = 1e-320; }, "--lm and --lr give a ratio Lm/Lr beyond the range of a double"},
        {[](Requirements& r, TankInputs&) { r.vinMin = 1e-310; }, "--vin, --vout, --vf and --n give a gain M beyond the range of a double"},
        {[](Requirements& r, TankInputs&) {
             r.pout = 1e300;
             // Pout/Vout is 1e310, past the largest double of about 1.8e308, so the load current
             // overflows and takes Q with it, although each input is an ordinary double.
             r.vout = 1e-10;
         },
         "--pout, --light, --vout, --vf and the tank give a quality factor Q beyond the range of a double"},
        {[](Requirements& r, TankInputs&) { r = WithDeadTime(r, 1e-300, 1e10); },
         "--dead-time, --coss and the tank give a switching current beyond the range of a double"},
    };
    for (const Case& c : cases) {
        // Fresh copies for each case, so one case's change cannot leak into the next.
        Requirements r = Fixture();
        TankInputs t = tank;
        c.change(r, t);
        // Compares the whole message, so a change to its wording or to which contradiction is
        // reported first has to be made here as well.
        EXPECT_EQ(RequirementsError(r, t), c.error);
    }
}

}  // namespace
