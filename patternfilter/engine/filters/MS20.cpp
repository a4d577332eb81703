#include "engine/filters/MS20.h"

#include "engine/LookupTables.h"

#include <algorithm>
#include <cmath>

namespace vorla
{

void MS20::setDrive(double x)
{
    driveGain = std::pow(10.0, x * 36.0 / 20.0);
    outputGain = 1.0 / std::pow(driveGain, 0.75);
}

void MS20::updateCoefficients(double fs, double fc, double res)
{
    g.setTarget(prewarp(fc, fs));
    k.setTarget(mode == 3 ? res : 1.96 * res);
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
} // namespace

double MS20::processSample(double x)
{
    if (!std::isfinite(x)) x = 0.0;
    // 1. Driven input.
    const double u = x * driveGain;
    // 2. Circuit by mode.
    const Circuit circuit =
        mode == 0 ? Circuit::lowPass
                  : (mode == 1 || mode == 3 || mode == 4 ? Circuit::bandPass : Circuit::highPass);
    const double gv = g.value;
    const double K = circuit == Circuit::highPass ? 0.9 * k.value : k.value;

    const LookupTable& th = tanhTable();

    // Previous-sample terms of the trapezoidal rule.
    const Branches prev = branches(th, circuit, K, p1, p2, u);
    for (int pass = 0; pass < kMaxPasses; ++pass)
    {
        const Branches b = branches(th, circuit, K, z1, z2, u);
        const double R1 = z1 - p1 - gv * (b.f1 + prev.f1);
        const double R2 = z2 - p2 - gv * (b.f2 + prev.f2);
        const double P = gv * (b.f1 * b.f1 - 1.0);
        const double N = gv * (b.f2 * b.f2 - 1.0);
        const double J11 = 1.0 - P;
        const double J12 = -K * b.o * P;
        const double J21 = N;
        const double J22 = 1.0 + (K * b.o - 1.0) * N;
        const double det = J11 * J22 - J12 * J21;
        // The Jacobian becomes singular only for coefficients far above a quarter of
        // the rate; keep the last iterate rather than divide by (almost) zero.
        if (!(std::abs(det) > 1e-12)) break;
        z1 -= (J22 * R1 - J12 * R2) / det;
        z2 -= (J11 * R2 - J21 * R1) / det;
        if (std::abs(R1) + std::abs(R2) <= kTolerance) break;
    }
    if (!std::isfinite(z1) || !std::isfinite(z2))
    {
        z1 = p1;
        z2 = p2;
    }
    p1 = z1;
    p2 = z2;

    // 3. Output.
    const double out = circuit == Circuit::highPass ? z2 + u : z2;
    const double y = out * outputGain;
    if (mode == 3) return u - y;
    if (mode == 4) return u + y;
    return y;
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

} // namespace vorla
