// The Griasox5 console: each half accumulates the previous-minus-current difference of
// its input, shaped by a sine or an arcsine, in a leaky integrator that carries a slow
// error correction. The channel sends out the sine of the integrator; the buss works in
// the arcsine domain of its input and sends out the integrator itself. Each half on its
// own inverts the polarity of the changes in its input; both in a row give it back.
#pragma once

#include "ConsoleCurves.h"
#include "InertiaGain.h"

namespace taviromnivar
{
enum
{
    kGriasox5Input,
    kGriasox5ParamCount
};

inline constexpr EffectParam kGriasox5Params[] = {numberParam("Input", "", 1.0f)};

// Its own constant, slightly above pi/2.
inline constexpr double kGriasox5SineLimit = 1.57079633;

struct Griasox5Rates
{
    double carryLeak = 0.005;
    double driftBleed = 1e-7;
};

inline Griasox5Rates griasox5Rates(float sampleRate)
{
    const double scale = overallScale(sampleRate);
    return {0.005 / scale, 1e-7 / scale};
}

// One channel's integrator.
struct Griasox5Integrator
{
    double last = 0.0;  // the previous input (channel) or its arcsine (buss)
    double carry = 0.0; // carried into the next sample
    double drift = 0.0; // accumulated error between the input and the integrator

    // s: this sample's shaped difference plus the carry; reference: what s tracks.
    void settle(double s, double reference, const Griasox5Rates& rates)
    {
        drift = reference - s + drift;
        const double c = clampSample(s, -1.0, 1.0);
        const double k = (1.0 - std::fabs(c)) * (1.0 - std::fabs(c));
        // Two tests in this order: a drift smaller than the bleed is not driven to zero.
        if (drift > 0.0) drift -= rates.driftBleed;
        if (drift < 0.0) drift += rates.driftBleed;
        carry = (1.0 - k * rates.carryLeak) * (drift * 5e-7 + c);
        // A non-finite sample would leave the integrator NaN for good.
        if (!std::isfinite(carry) || !std::isfinite(drift) || !std::isfinite(last))
            last = carry = drift = 0.0;
    }
};

// The channel halves: Shape turns the clamped difference into the integrator's step.
template <class Derived, double (*Shape)(double)>
class Griasox5Channel : public ConsoleEffect<Derived, kGriasox5Params>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        inputGain.startBlock(this->param[kGriasox5Input]);
        const Griasox5Rates rates = griasox5Rates(this->sampleRate);
        this->runFrames(inputs, outputs, sampleFrames,
                        [&](double& left, double& right, int32)
                        {
                            inputGain.apply(this->param[kGriasox5Input], left, right);
                            left = channel(left, integratorL, rates);
                            right = channel(right, integratorR, rates);
                        });
    }

    Griasox5Integrator integratorL; // lastSampleL, carryL, driftL
    Griasox5Integrator integratorR;
    InertiaGain inputGain;

private:
    static double channel(double x, Griasox5Integrator& n, const Griasox5Rates& rates)
    {
        const double d = n.last - x;
        n.last = x;
        const double s = Shape(clampSample(d, -1.0, 1.0)) + n.carry;
        n.settle(s, x, rates);
        return std::sin(clampSample(s, -kGriasox5SineLimit, kGriasox5SineLimit));
    }
};
} // namespace taviromnivar
