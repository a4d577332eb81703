// Buss half of the Griasox5 console: the arcsine of each sample, the differences of
// those arcsines shaped by a sine and accumulated; the accumulated value goes out.
#pragma once

#include "Griasox5Common.h"

namespace taviromnivar::Griasox5Krizz
{
inline constexpr const auto& kParams = kGriasox5Params;

class Griasox5Krizz : public ConsoleEffect<Griasox5Krizz, kGriasox5Params>
{
public:
    static constexpr const char* effectName = "Griasox5Krizz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const float setting = param[kGriasox5Input];
        inputGain.startBlock(setting);
        const Griasox5Rates rates = griasox5Rates(sampleRate);
        runGriasox5Frames<T>(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR, inputGain,
                             setting, integratorL, integratorR,
                             [&rates](StereoPair x, Griasox5IntegratorPair& n)
                             { return channel(x, n, rates); });
    }

    Griasox5Integrator integratorL; // lastAsinL, carryL, driftL
    Griasox5Integrator integratorR;
    InertiaGain inputGain;

private:
    static StereoPair channel(StereoPair x, Griasox5IntegratorPair& n, const Griasox5Rates& rates)
    {
        const StereoPair held = clampSamplePair(x, -1.0, 1.0);
        const StereoPair a = pairOf(std::asin(held[0]), std::asin(held[1]));
        const StereoPair d = n.last - a;
        n.last = a;
        const StereoPair v = clampSamplePair(d, -kGriasox5SineLimit, kGriasox5SineLimit);
        const StereoPair s = pairOf(std::sin(v[0]), std::sin(v[1])) + n.carry;
        n.settle(s, a, rates);
        return s;
    }
};
} // namespace taviromnivar::Griasox5Krizz
