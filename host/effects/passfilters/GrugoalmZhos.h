// A one-knob high-pass: the input less a one-pole low-pass of itself, where the rest is
// first passed through a soft bend scaled by that low-pass and lifted by how fast its
// residual changes.
#pragma once

#include "PassFilterFrame.h"

namespace taviromnivar::GrugoalmZhos
{
using namespace passfilters;

enum
{
    kFreq,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Freq", "", 0.5f),
};

// One channel's low-pass state and residual chain (the last residual and its last three
// differences).
struct Channel
{
    double iirSample = 0.0;
    double residualChain[4] = {};
};

class GrugoalmZhos : public EffectFrame<GrugoalmZhos, kParams>
{
public:
    static constexpr const char* effectName = "GrugoalmZhos";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    static double highpass(Channel& c, double x, double a, double b);

    Channel left;
    Channel right;
};

inline double GrugoalmZhos::highpass(Channel& c, double x, double a, double b)
{
    c.iirSample = c.iirSample * b + x * a;
    const double iir = c.iirSample;
    double y = x;
    if (std::fabs(iir) > 1.18e-37)
    {
        const double g = iir * 0.96;
        const double p = g * x;
        const double s = std::fma(p * p * -0.166666666666666, p * p, p);
        const double q = s / g;
        const double r = x - q;
        double* chain = c.residualChain;
        const double d1 = chain[0] - r;
        const double d2 = chain[1] - d1;
        const double d3 = chain[2] - d2;
        const double d4 = chain[3] - d3;
        chain[0] = r;
        chain[1] = d1;
        chain[2] = d2;
        chain[3] = d3;
        y = q * (((std::fabs(d2) * 0.0618 + 1.0) - std::fabs(d3) * 0.05982) + std::fabs(d4) * 0.0206);
    }
    return y - iir * 0.92;
}

template <typename T> void GrugoalmZhos::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double half = static_cast<double>(param[kFreq]) * 0.5;
    const double a = half * half / overallScale(sampleRate);
    const double b = 1.0 - a;

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = highpass(left, sampleL, a, b);
            sampleR = highpass(right, sampleR, a, b);
        },
        kSpreadFineSilencingFrame);
}
} // namespace taviromnivar::GrugoalmZhos
