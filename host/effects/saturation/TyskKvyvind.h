// Tube-style saturation from a variable number of sine stages: whole stages at full
// strength and a last partial one, made asymmetric and softened by Warmth and skewed
// by the input's sample-to-sample velocity through Aura.
#pragma once

#include "SaturationCurves.h"

namespace taviromnivar::TyskKvyvind
{
inline constexpr EffectParam kParams[] = {
    numberParam(
        "Drive", "", 0.0f, [](double v) { return v * 2.0; }, [](double x) { return x * 0.5; }),
    numberParam("Warmth", "", 0.0f),
    numberParam("Aura", "", 0.0f),
    numberParam("Output", "", 1.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

class TyskKvyvind : public EffectFrame<TyskKvyvind, kParams>
{
public:
    static constexpr const char* effectName = "TyskKvyvind";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDrive,
        kWarmth,
        kAura,
        kOutput,
        kDryWet,
        kParamCount
    };

    // Each channel's previous input, kept between blocks so that the velocity carries on across a
    // block's edge.
    double lastInputL = 0.0;
    double lastInputR = 0.0;
};

template <typename T> void TyskKvyvind::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace saturation;
    const double drive = static_cast<double>(param[kDrive]);
    // The number of stages to run, fraction included: Drive 0.5 gives 1, 0.75 gives 1.5 squared =
    // 2.25 (two whole stages and a quarter), and 1 gives 4.
    double s = drive + drive;
    if (s > 1.0) s = s * s;
    const double warmth = static_cast<double>(param[kWarmth]);
    const double o = warmth / 1.57079633;
    const double coolness = 1.0 - warmth;
    const double a = static_cast<double>(param[kAura]) * 3.1415926;
    const double output = static_cast<double>(param[kOutput]);
    const double dryWet = static_cast<double>(param[kDryWet]);

    const auto channel = [&](double x, double& lastInput)
    {
        const double d = x;
        const double v = x - lastInput;
        lastInput = x;
        double c = s;
        // The velocity term only feeds the stages: with none to run it is left out.
        double k = 0.0;
        if (c > 0.0)
        {
            const double r = signedUnless(std::sin(std::min(3.1415926, std::fabs(v))), v);
            // Taken once from the incoming sample, so every stage of this sample gets the same
            // skew; Aura 0 makes it 0.
            k = a * r * x * 1.557079633;
        }
        for (int n = 0; c > 0.0 && n < kMostStages; ++n)
        {
            // A remainder of exactly 1 takes the second form, which at Warmth 0 gives the same
            // 1.557079633 as a whole stage; Warmth 1 lowers it to c itself.
            const double q = c > 1.0 ? 1.557079633 : (coolness * 0.557079633 + 1.0) * c;
            // Warmth pulls the two polarities apart: positive samples get the smaller amount p,
            // the others the larger nn.
            const double p = q - o;
            const double nn = q + o;
            // The cap at a quarter turn keeps the sine from folding back down on loud input.
            double b = std::sin(std::min(1.57079633, std::fabs(x) + k));
            b = std::sin(std::min(1.57079633, b * q + k));
            // b is built from the magnitude, so it is added for positive samples and subtracted
            // for the rest. With k at 0 this is a blend of x and the bent value.
            if (x > 0.0)
                x = x * ((1.0 - p) + k) + (p + k) * b;
            else
                x = x * ((1.0 - nn) + k) - (nn + k) * b;
            c -= 1.0;
        }
        if (output != 1.0) x *= output;
        if (dryWet != 1.0) x = (1.0 - dryWet) * d + x * dryWet;
        return x;
    };

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& sampleL, double& sampleR)
                     {
                         sampleL = channel(sampleL, lastInputL);
                         sampleR = channel(sampleR, lastInputR);
                     });
}
} // namespace taviromnivar::TyskKvyvind
