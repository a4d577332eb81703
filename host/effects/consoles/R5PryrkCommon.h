// The R5Pryrk console: the difference-and-integrate scheme of the Griasox5 halves in
// its bare form, with no input gain, no error correction and no rate scaling. The
// integrator is held within +-1 and leaks by the "Center" setting, which turns each
// half into a gentle high-pass that removes a constant offset.
#pragma once

#include "ConsoleCurves.h"

#include <cmath>

namespace taviromnivar
{
enum
{
    kR5PryrkCenter,
    kR5PryrkParamCount
};

inline constexpr EffectParam kR5PryrkParams[] = {numberParam("Center", "", 0.0f)};

inline constexpr double kR5PryrkSineLimit = 1.57079633;

// 1 at "Center" 0, 0.9990234375 at 0.5, 0.96875 at 1.
inline double centerLeak(float center)
{
    return 1.0 - std::pow(static_cast<double>(center) * 0.5, 5.0);
}

struct R5PryrkIntegrator
{
    double integrator = 0.0; // after leak and clamp
    double last = 0.0;       // the previous input (channel) or its arcsine (buss)

    // Stores the leaked, clamped sum and returns the sum itself.
    double accumulate(double step, double leak)
    {
        const double sum = step + integrator;
        integrator = sum;
        if (leak < 1.0) integrator = sum * leak;
        if (integrator > 1.0)
            integrator = 1.0;
        else if (integrator < -1.0)
            integrator = -1.0;
        // A non-finite sample would leave the integrator NaN for good.
        if (!std::isfinite(integrator)) integrator = 0.0;
        if (!std::isfinite(last)) last = 0.0;
        return sum;
    }
};

template <class Derived, bool Buss> class R5PryrkConsole : public ConsoleEffect<Derived, kR5PryrkParams>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double leak = centerLeak(this->param[kR5PryrkCenter]);
        this->runFrames(inputs, outputs, sampleFrames,
                        [&](double& left, double& right, int32)
                        {
                            left = channel(left, halfL, leak);
                            right = channel(right, halfR, leak);
                        });
    }

    R5PryrkIntegrator halfL; // integratorL with lastAsinL or lastSampleL
    R5PryrkIntegrator halfR;

private:
    static double channel(double x, R5PryrkIntegrator& n, double leak)
    {
        if constexpr (Buss)
        {
            const double a = std::asin(clampSample(x, -1.0, 1.0));
            const double d = clampSample(n.last - a, -kR5PryrkSineLimit, kR5PryrkSineLimit);
            n.last = a;
            // The output is the sum before leak and clamp: within +-2.
            return n.accumulate(std::sin(d), leak);
        }
        else
        {
            const double d = clampSample(n.last - x, -1.0, 1.0);
            n.last = x;
            const double sum = n.accumulate(std::asin(d), leak);
            return std::sin(clampSample(sum, -kR5PryrkSineLimit, kR5PryrkSineLimit));
        }
    }
};
} // namespace taviromnivar
