// The WK console: a console curve and a saturation stage in one effect. A gain with
// inertia feeds the curve (a sine on the channel, an arcsine on the buss); the drive
// then blends the curved sample toward its sine by how strongly the current and the
// previous sample agree in sign and size.
#pragma once

#include "ConsoleCurves.h"
#include "InertiaGain.h"
#include "host/StereoPair.h"
#include "host/effects/shared/WideLanes.h"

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
        const float setting = this->param[kWKGain];
        inputGain.startBlock(setting);
        const double drive = static_cast<double>(this->param[kWKDrive]);
        // Both channels side by side from the guard to the dither, each lane with the
        // operations of one channel, the library calls one after the other. A settled gain
        // gives every frame of the block the same gain, without its steps.
        StereoPair lastSin = pairOf(lastSinL, lastSinR);
        const bool settled = inputGain.settled(setting);
        const double heldGain = inputGain.gainSmoothed;
        inWideLanesWherePresent(
            [&]
            {
                // A settled gain of exactly 1 leaves the samples as they are.
                if (settled && heldGain == 1.0)
                    processFramePairs<T>(
                        inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                        [&](StereoPair& frame)
                        { frame = blend(pairOf(Curve(frame[0]), Curve(frame[1])), lastSin, drive); });
                else if (settled)
                    processFramePairs<T>(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                                         [&](StereoPair& frame)
                                         {
                                             frame *= heldGain;
                                             frame = blend(pairOf(Curve(frame[0]), Curve(frame[1])), lastSin,
                                                           drive);
                                         });
                else
                    processFramePairs<T>(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                                         [&](StereoPair& frame)
                                         {
                                             inputGain.apply(setting, frame);
                                             frame = blend(pairOf(Curve(frame[0]), Curve(frame[1])), lastSin,
                                                           drive);
                                         });
            });
        lastSinL = lastSin[0];
        lastSinR = lastSin[1];
    }

    InertiaGain inputGain;
    double lastSinL = 0.0;
    double lastSinR = 0.0;

private:
    static StereoPair blend(StereoPair a, StereoPair& lastSin, double drive)
    {
        const StereoPair s = pairOf(std::sin(a[0]), std::sin(a[1]));
        const StereoPair k = (pairMagnitude(s + lastSin) * 0.5) * drive;
        lastSin = s;
        return ((1.0 - k) * a) + (k * s);
    }
};
} // namespace taviromnivar
