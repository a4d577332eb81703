#include "Rudwoal2.h"

#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace taviromnivar::Rudwoal2
{
TAVIR_REGISTER_EFFECT(Rudwoal2, creative::kEffectsCategory, 221, true,
                      "Rudwoal2 is a wavefolder that allows more extreme disruption.", "2023-06-25",
                      {"Latest"})

namespace
{
// The fold of both channels side by side, one in each lane, each lane with the
// operations of its channel; the sines lane by lane.
StereoPair fold(StereoPair x, double gain, int32 passes, double t, double level, double wet)
{
    const StereoPair dry = x;
    StereoPair v = x * gain;
    // Past about 1e154 the next pass would overflow, and the sine of an infinite value is
    // undefined: a lane's expansion stops at its last finite value, and stays stopped.
    using Mask = long long __attribute__((vector_size(16)));
    Mask expanding = {-1, -1};
    for (int32 p = 0; p < passes; ++p)
    {
        const StereoPair next = v * (pairMagnitude(v) + 1.0);
        expanding &= pairMagnitude(next) <= splat<StereoPair>(std::numeric_limits<double>::max());
        if (!anyLane(expanding)) break;
        v = expanding ? next : v;
    }
    StereoPair s = pairOf(std::sin(v[0]), std::sin(v[1]));
    const StereoPair top = splat<StereoPair>(1.5707963267948966);
    const StereoPair bottom = splat<StereoPair>(-1.5707963267948966);
    s = v > top ? s * t + (1.0 - t) : v < bottom ? s * t - (1.0 - t) : s;
    s = s * level;
    if (wet != 1.0) s = (1.0 - wet) * dry + wet * s;
    return s;
}
} // namespace

template <typename T> void Rudwoal2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    drive.shift(static_cast<double>(param[kDrive]) * 10.0);
    thresh.shift(static_cast<double>(param[kThresh]));
    output.shift(static_cast<double>(param[kOutput]));
    dryWet.shift(static_cast<double>(param[kDryWet]));
    // A value typed past the range would otherwise ask for any number of passes.
    const int32 passes = std::clamp(truncateToInt(static_cast<double>(param[kRudwol]) * 8.0), 0, kMostPasses);

    // Both channels read, guarded, folded and dithered as a pair (in the AVX build where the
    // processor has it).
    int32 framesLeft = sampleFrames;
    processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                    [&](StereoPair& frame)
                                    {
                                        --framesLeft;
                                        const double gain = drive.at(framesLeft, sampleFrames);
                                        const double t = thresh.at(framesLeft, sampleFrames);
                                        const double level = output.at(framesLeft, sampleFrames);
                                        const double wet = dryWet.at(framesLeft, sampleFrames);
                                        frame = fold(frame, gain, passes, t, level, wet);
                                    });
}

template void Rudwoal2::processSamples<float>(float**, float**, int32);
template void Rudwoal2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Rudwoal2
