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
        inputGain.startBlock(param[kGriasox5Input]);
        const Griasox5Rates rates = griasox5Rates(sampleRate);
        runFrames(inputs, outputs, sampleFrames,
                  [&](double& left, double& right, int32)
                  {
                      inputGain.apply(param[kGriasox5Input], left, right);
                      left = channel(left, integratorL, rates);
                      right = channel(right, integratorR, rates);
                  });
    }

    Griasox5Integrator integratorL; // lastAsinL, carryL, driftL
    Griasox5Integrator integratorR;
    InertiaGain inputGain;

private:
    static double channel(double x, Griasox5Integrator& n, const Griasox5Rates& rates)
    {
        const double a = std::asin(clampSample(x, -1.0, 1.0));
        const double d = n.last - a;
        n.last = a;
        const double s = std::sin(clampSample(d, -kGriasox5SineLimit, kGriasox5SineLimit)) + n.carry;
        n.settle(s, a, rates);
        return s;
    }
};
} // namespace taviromnivar::Griasox5Krizz
