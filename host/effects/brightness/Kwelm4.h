// Brightness compression by acceleration: the smoothed size of the input's second
// difference sets how many stages of a cascade of growing box averages the input,
// two samples late, passes through, interpolating between one depth and the next.
#pragma once

#include "BrightnessFrame.h"

namespace taviromnivar::Kwelm4
{
inline constexpr EffectParam kParams[] = {numberParam("Compres", "", 0.5f)};

class Kwelm4 : public EffectFrame<Kwelm4, kParams>
{
public:
    static constexpr const char* effectName = "Kwelm4";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kCompres
    };
    static constexpr int kRingRows = 24;
    static constexpr int kRingColumns = 12;
    // One channel: the rings of its cascade ([ring position][stage]), its smoothed
    // acceleration and its inputs one and two samples back.
    struct Channel
    {
        double avgRing[kRingRows][kRingColumns] = {};
        double accel = 0.0;
        double prevIn = 0.0;
        double prevIn2 = 0.0;
    };
    Channel left;
    Channel right;
    int32 ringCounter = 0;

    double step(Channel& c, double x, double depthScale) const;
};
} // namespace taviromnivar::Kwelm4
