#include "Rudwoal2.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Rudwoal2
{
TAVIR_REGISTER_EFFECT(Rudwoal2, creative::kEffectsCategory, 221, true,
                      "Rudwoal2 is a wavefolder that allows more extreme disruption.", "2023-06-25",
                      {"Latest"})

namespace
{
double fold(double x, double gain, int32 passes, double t, double level, double wet)
{
    const double dry = x;
    double v = x * gain;
    for (int32 p = 0; p < passes; ++p)
    {
        // Past about 1e154 the next pass would overflow, and the sine of an infinite
        // value is undefined: the expansion stops at the last finite value.
        const double next = v * (std::fabs(v) + 1.0);
        if (!std::isfinite(next)) break;
        v = next;
    }
    double s = std::sin(v);
    if (v > 1.5707963267948966)
        s = s * t + (1.0 - t);
    else if (v < -1.5707963267948966)
        s = s * t - (1.0 - t);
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

    // Both channels read, guarded and dithered as a pair (in the AVX build where the processor
    // has it); each channel's fold on its own.
    int32 framesLeft = sampleFrames;
    processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                    [&](StereoPair& frame)
                                    {
                                        --framesLeft;
                                        const double gain = drive.at(framesLeft, sampleFrames);
                                        const double t = thresh.at(framesLeft, sampleFrames);
                                        const double level = output.at(framesLeft, sampleFrames);
                                        const double wet = dryWet.at(framesLeft, sampleFrames);
                                        const double left = fold(frame[0], gain, passes, t, level, wet);
                                        const double right = fold(frame[1], gain, passes, t, level, wet);
                                        frame = pairOf(left, right);
                                    });
}

template void Rudwoal2::processSamples<float>(float**, float**, int32);
template void Rudwoal2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Rudwoal2
