#pragma once

#include <string>

#include "model/ExactGain.h"
#include "model/Tank.h"

// The tank at one exact operating point as a netlist for ngspice, started on the exact orbit, so that
// a circuit simulator can confirm the answer: it stays on the orbit, and its output averages M.

struct NetlistCircuit {
    double vin;       // V, the bridge's supply
    Bridge bridge;    // a full bridge: the tank sees ±vin instead of a half bridge's ±vin/2
    double lr;        // H
    double cr;        // F
    double lm;        // H
    double n;         // turns ratio, primary to secondary
    double rload;     // Ω
};

// A tank whose volts and amperes are the normalised V, I, Im and M themselves: a base voltage of 1 V,
// sqrt(Lr/Cr) = 1 Ω, and sqrt(LrCr) = 1 µs so that the times are a circuit's.
NetlistCircuit NormalisedTank(double k, double Q);

// The netlist for ngspice -b: the bridge as an ideal square wave, Lr, Cr and Lm with the orbit's
// currents and voltage at the − to + edge as initial conditions, an ideal transformer of controlled
// sources into a centre-tapped rectifier, a large output capacitor charged to the exact output, the
// load, a transient of `periods` switching periods, and measurements of the last one beside the
// answers they should give. point must be the exact answer for this tank's k = lm/lr and Q.
//
// The rectifier and its load run at a scale of their own (10 kV out, through a further ratio of the
// ideal transformer): ngspice's default diode then drops a negligible share, where a near-ideal one
// would stop it on "timestep too small". Node vo gives the output in the circuit's own volts.
std::string ExactNetlist(const NetlistCircuit& tank, const ExactPoint& point, int periods = 5);
