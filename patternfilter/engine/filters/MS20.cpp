#include "engine/filters/MS20.h"

#include "engine/LookupTables.h"
#include "host/StereoPair.h"

#include <algorithm>
#include <cmath>

namespace vorla
{

using taviromnivar::pairMagnitude;
using taviromnivar::pairOf;
using taviromnivar::splat;
using taviromnivar::StereoPair;

void MS20::setDrive(double x)
{
    const double previous = driveGain;
    driveGain = std::pow(10.0, x * 36.0 / 20.0);
    outputGain = 1.0 / std::pow(driveGain, 0.75);
    // The integrator voltages follow the driven input. When the drive falls, the output gain
    // rises and would lift the voltages the higher drive left above anything the new drive
    // gives: they are brought to the new drive. (When it rises, they come out quieter.)
    if (driveGain < previous)
    {
        const double scale = driveGain / previous;
        for (double* voltage : {&z1, &z2, &p1, &p2}) *voltage *= scale;
    }
}

[[gnu::always_inline]] inline double MS20::feedbackTarget(double res) const
{
    return mode == 3 ? res : 1.96 * res;
}

void MS20::updateCoefficients(double fs, double fc, double res)
{
    g.setTarget(prewarp(fc, fs));
    k.setTarget(feedbackTarget(res));
}

void MS20::reset(double v)
{
    g.reset();
    k.reset();
    z1 = z2 = p1 = p2 = v;
}

namespace
{
enum class Circuit
{
    lowPass,
    bandPass,
    highPass
};

struct Branches
{
    double f1, f2, o;
};

[[gnu::always_inline]] inline Branches branches(const LookupTable& th, Circuit c, double K, double z1,
                                                double z2, double u)
{
    const double a = c == Circuit::highPass ? K * (z2 + u) : K * z2;
    const double m = std::clamp(a, -1.0, 1.0);
    const double o = std::abs(a) <= 1.0 ? 1.0 : 0.0;
    switch (c)
    {
    case Circuit::lowPass:
        return {th.lookup(u - z1 - m), th.lookup(z1 - z2 + m), o};
    case Circuit::bandPass:
        return {th.lookup(-u - z1 - m), th.lookup(z1 + u - z2 + m), o};
    case Circuit::highPass:
    default:
        return {th.lookup(-z1 - m), th.lookup(z1 - u - z2 + m), o};
    }
}

Circuit circuitOf(int mode)
{
    return mode == 0 ? Circuit::lowPass
                     : (mode == 1 || mode == 3 || mode == 4 ? Circuit::bandPass : Circuit::highPass);
}
} // namespace

// One channel's sample in steps, so that two channels can take them in turn.
struct MS20::Solve
{
    Circuit circuit;
    double u, gv, K;
    Branches prev;

    // 1.-2. Driven input, circuit by mode and the previous-sample terms of the trapezoidal rule.
    [[gnu::always_inline]] Solve(const MS20& f, const LookupTable& th, double x)
    {
        if (!std::isfinite(x)) x = 0.0;
        u = x * f.driveGain;
        circuit = circuitOf(f.mode);
        gv = f.g.value;
        K = circuit == Circuit::highPass ? 0.9 * f.k.value : f.k.value;
        prev = branches(th, circuit, K, f.p1, f.p2, u);
    }

    // One pass of Newton's method on the model's z1, z2; false where the loop stops. The first
    // pass starts from the previous sample's states (z1, z2 are p1, p2 between samples), whose
    // branches prev already holds.
    [[gnu::always_inline]] bool pass(MS20& f, const LookupTable& th, int passIndex) const
    {
        const Branches b = passIndex == 0 ? prev : branches(th, circuit, K, f.z1, f.z2, u);
        const double R1 = f.z1 - f.p1 - gv * (b.f1 + prev.f1);
        const double R2 = f.z2 - f.p2 - gv * (b.f2 + prev.f2);
        const double P = gv * (b.f1 * b.f1 - 1.0);
        const double N = gv * (b.f2 * b.f2 - 1.0);
        const double J11 = 1.0 - P;
        const double J12 = -K * b.o * P;
        const double J21 = N;
        const double J22 = 1.0 + (K * b.o - 1.0) * N;
        const double det = J11 * J22 - J12 * J21;
        // The Jacobian becomes singular only for coefficients far above a quarter of
        // the rate; keep the last iterate rather than divide by (almost) zero.
        if (!(std::abs(det) > 1e-12)) return false;
        f.z1 -= (J22 * R1 - J12 * R2) / det;
        f.z2 -= (J11 * R2 - J21 * R1) / det;
        return !(std::abs(R1) + std::abs(R2) <= kTolerance);
    }

    // 3. Output, after the states are kept (or restored where they left the finite).
    [[gnu::always_inline]] double finish(MS20& f) const
    {
        if (!std::isfinite(f.z1) || !std::isfinite(f.z2))
        {
            f.z1 = f.p1;
            f.z2 = f.p2;
        }
        f.p1 = f.z1;
        f.p2 = f.z2;
        const double out = circuit == Circuit::highPass ? f.z2 + u : f.z2;
        const double y = out * f.outputGain;
        if (f.mode == 3) return u - y;
        if (f.mode == 4) return u + y;
        return y;
    }
};

double MS20::processSample(double x)
{
    const LookupTable& th = tanhTable();
    const Solve solve(*this, th, x);
    for (int pass = 0; pass < kMaxPasses; ++pass)
        if (!solve.pass(*this, th, pass)) break;
    return solve.finish(*this);
}

namespace
{
// Both channels' z1, z2 and the terms a pass holds fixed, lane by lane.
struct PassLanes
{
    StereoPair z1, z2, p1, p2, u, gv, K, prevF1, prevF2, prevO;
};

// Solve::pass on both lanes at once: the same operations in the same order, so each lane
// gets the bits its channel's pass gives; the tables are read lane by lane. Returns, per
// lane (bit 0 left, bit 1 right), whether that channel's loop goes on. The first pass takes
// the previous sample's branches, as Solve::pass does.
[[gnu::always_inline]] inline int passLanes(PassLanes& s, const LookupTable& th, Circuit c, bool first)
{
    const StereoPair one = splat<StereoPair>(1.0);
    const StereoPair a = c == Circuit::highPass ? s.K * (s.z2 + s.u) : s.K * s.z2;
    // std::clamp's bits in each lane, a non-number let through as there.
    const StereoPair m = taviromnivar::clampSamplePair(a, -1.0, 1.0);
    StereoPair o = pairMagnitude(a) <= one ? one : splat<StereoPair>(0.0);
    StereoPair f1, f2;
    if (first)
    {
        f1 = s.prevF1;
        f2 = s.prevF2;
        o = s.prevO;
    }
    else
        switch (c)
        {
        case Circuit::lowPass:
            f1 = th.lookup(s.u - s.z1 - m);
            f2 = th.lookup(s.z1 - s.z2 + m);
            break;
        case Circuit::bandPass:
            f1 = th.lookup(-s.u - s.z1 - m);
            f2 = th.lookup(s.z1 + s.u - s.z2 + m);
            break;
        case Circuit::highPass:
        default:
            f1 = th.lookup(-s.z1 - m);
            f2 = th.lookup(s.z1 - s.u - s.z2 + m);
            break;
        }
    const StereoPair R1 = s.z1 - s.p1 - s.gv * (f1 + s.prevF1);
    const StereoPair R2 = s.z2 - s.p2 - s.gv * (f2 + s.prevF2);
    const StereoPair P = s.gv * (f1 * f1 - one);
    const StereoPair N = s.gv * (f2 * f2 - one);
    const StereoPair J11 = one - P;
    const StereoPair J12 = -s.K * o * P;
    const StereoPair J21 = N;
    const StereoPair J22 = one + (s.K * o - one) * N;
    const StereoPair det = J11 * J22 - J12 * J21;
    const auto solvable = pairMagnitude(det) > splat<StereoPair>(1e-12);
    // A lane whose Jacobian is (almost) singular keeps its iterate, as the pass alone does.
    s.z1 = solvable ? s.z1 - (J22 * R1 - J12 * R2) / det : s.z1;
    s.z2 = solvable ? s.z2 - (J11 * R2 - J21 * R1) / det : s.z2;
    const auto goesOn =
        solvable & ~(pairMagnitude(R1) + pairMagnitude(R2) <= splat<StereoPair>(MS20::kTolerance));
    return _mm_movemask_pd(reinterpret_cast<__m128d>(goesOn));
}
} // namespace

void MS20::processPair(Filter& right, double& left, double& rightSample)
{
    if (right.getKind() != kind)
    {
        Filter::processPair(right, left, rightSample);
        return;
    }
    MS20& other = static_cast<MS20&>(right);
    // Found once: the call to find the table costs more than the test of a reference made.
    static const LookupTable& th = tanhTable();
    const Solve solveLeft(*this, th, left), solveRight(other, th, rightSample);
    bool leftGoes = true, rightGoes = true;
    int pass = 0;
    // While both loops run, their passes go side by side; each loop stops after the pass
    // processSample's would stop after.
    if (solveLeft.circuit == solveRight.circuit)
    {
        PassLanes s{pairOf(z1, other.z1),
                    pairOf(z2, other.z2),
                    pairOf(p1, other.p1),
                    pairOf(p2, other.p2),
                    pairOf(solveLeft.u, solveRight.u),
                    pairOf(solveLeft.gv, solveRight.gv),
                    pairOf(solveLeft.K, solveRight.K),
                    pairOf(solveLeft.prev.f1, solveRight.prev.f1),
                    pairOf(solveLeft.prev.f2, solveRight.prev.f2),
                    pairOf(solveLeft.prev.o, solveRight.prev.o)};
        int goes = passLanes(s, th, solveLeft.circuit, true);
        ++pass;
        while (goes == 3 && pass < kMaxPasses)
        {
            goes = passLanes(s, th, solveLeft.circuit, false);
            ++pass;
        }
        z1 = s.z1[0];
        z2 = s.z2[0];
        other.z1 = s.z1[1];
        other.z2 = s.z2[1];
        leftGoes = (goes & 1) != 0;
        rightGoes = (goes & 2) != 0;
    }
    // The channel that needs more passes takes the rest alone; a channel whose loop has
    // stopped takes no more.
    for (; pass < kMaxPasses && (leftGoes || rightGoes); ++pass)
    {
        if (leftGoes) leftGoes = solveLeft.pass(*this, th, pass);
        if (rightGoes) rightGoes = solveRight.pass(other, th, pass);
    }
    left = solveLeft.finish(*this);
    rightSample = solveRight.finish(other);
}

void MS20::setRampLength(int n)
{
    g.length = k.length = n;
}

void MS20::tickRamps()
{
    g.tick();
    k.tick();
}

void MS20::stepPair(Filter& right, double fs, double fcL, double resL, double fcR, double resR, double& left,
                    double& rightSample)
{
    if (right.getKind() != kind)
    {
        Filter::stepPair(right, fs, fcL, resL, fcR, resR, left, rightSample);
        return;
    }
    // Filter::stepPair's steps, both channels' glides divided in one.
    MS20& other = static_cast<MS20&>(right);
    setTargets(g, other.g, prewarp(fcL, fs), prewarp(fcR, fs));
    setTargets(k, other.k, feedbackTarget(resL), other.feedbackTarget(resR));
    MS20::processPair(other, left, rightSample);
    g.tick();
    k.tick();
    other.g.tick();
    other.k.tick();
}

} // namespace vorla
