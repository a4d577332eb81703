// The Griasox0 console: gain and pan act only as whole powers of two (or silence), so
// they change a sample's exponent and never its mantissa. Around that gain each half
// averages its input over two samples, bends it with its curve and averages the
// curve's output over two samples again.
#pragma once

#include "ConsoleCurves.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar
{
enum
{
    kGriasox0Vol,
    kGriasox0Pan,
    kGriasox0ParamCount
};

inline constexpr EffectParam kGriasox0Params[] = {numberParam("Vol", "", 0.5f), numberParam("Pan", "", 0.5f)};

// The gain of a shift from -2 to 17: 4, 2, 1, then halving down to 2^-16, then 0.
inline double griasox0ShiftGain(int shift)
{
    if (shift >= 17) return 0.0;
    return std::ldexp(1.0, -std::max(shift, -2));
}

// floor(1 / v) for a positive v, 20 otherwise. The count only feeds a shift that is
// held at 17, so it is limited before it becomes an integer.
inline int griasox0Steps(double v)
{
    if (!(v > 0.0)) return 20;
    return static_cast<int>(std::min(std::floor(1.0 / v), 1000.0));
}

struct Griasox0Gains
{
    double left = 1.0;
    double right = 1.0;
};

inline Griasox0Gains griasox0Gains(float vol, float pan)
{
    const double a = static_cast<double>(vol) * 0.5 + 0.05;
    const int volumeSteps = griasox0Steps(a);
    const double c = static_cast<double>(pan) * 2.0 - 1.0;
    const double d = 1.0 - std::fabs(c);
    const int panSteps = griasox0Steps(d);
    int shiftL = volumeSteps - 3;
    int shiftR = volumeSteps - 3;
    if (c > 0.25) shiftL += panSteps;
    if (c < -0.25) shiftR += panSteps;
    return {griasox0ShiftGain(std::clamp(shiftL, -2, 17)), griasox0ShiftGain(std::clamp(shiftR, -2, 17))};
}

template <class Derived, double (*Curve)(double)>
class Griasox0Console : public ConsoleEffect<Derived, kGriasox0Params>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const Griasox0Gains gain = griasox0Gains(this->param[kGriasox0Vol], this->param[kGriasox0Pan]);
        this->runFrames(inputs, outputs, sampleFrames,
                        [&](double& left, double& right, int32)
                        {
                            left = stage(left, gain.left, lastInL, lastOutL);
                            right = stage(right, gain.right, lastInR, lastOutR);
                        });
    }

    double lastInL = 0.0;
    double lastInR = 0.0;
    double lastOutL = 0.0;
    double lastOutR = 0.0;

private:
    static double stage(double input, double gain, double& lastIn, double& lastOut)
    {
        const double x = (input + lastIn) * 0.5 * gain;
        lastIn = input;
        const double y = Curve(x);
        const double output = (y + lastOut) * 0.5;
        lastOut = y;
        return output;
    }
};
} // namespace taviromnivar
