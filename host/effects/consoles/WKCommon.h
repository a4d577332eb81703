// The WK console: a console curve and a saturation stage in one effect. A gain with
// inertia feeds the curve (a sine on the channel, an arcsine on the buss); the drive
// then blends the curved sample toward its sine by how strongly the current and the
// previous sample agree in sign and size.
#pragma once

#include "ConsoleCurves.h"
#include "InertiaGain.h"

#include <cmath>

namespace taviromnivar
{
enum
{
    kWKGain,
    kWKDrive,
    kWKParamCount
};

inline constexpr EffectParam kWKParams[] = {numberParam("Gain", "", 1.0f), numberParam("Drive", "", 1.0f)};

template <class Derived, double (*Curve)(double)> class WKConsole : public ConsoleEffect<Derived, kWKParams>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        inputGain.startBlock(this->param[kWKGain]);
        const double drive = static_cast<double>(this->param[kWKDrive]);
        this->runFrames(inputs, outputs, sampleFrames,
                        [&](double& left, double& right, int32)
                        {
                            inputGain.apply(this->param[kWKGain], left, right);
                            left = blend(Curve(left), lastSinL, drive);
                            right = blend(Curve(right), lastSinR, drive);
                        });
    }

    InertiaGain inputGain;
    double lastSinL = 0.0;
    double lastSinR = 0.0;

private:
    static double blend(double a, double& lastSin, double drive)
    {
        const double s = std::sin(a);
        const double k = (std::fabs(s + lastSin) * 0.5) * drive;
        lastSin = s;
        return ((1.0 - k) * a) + (k * s);
    }
};
} // namespace taviromnivar
