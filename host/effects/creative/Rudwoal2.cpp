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
// The scaled input expanded by the passes of self-multiplication.
double expand(double x, double gain, int32 passes)
{
    double v = x * gain;
    for (int32 p = 0; p < passes; ++p)
    {
        // Past about 1e154 the next pass would overflow, and the sine of an infinite
        // value is undefined: the expansion stops at the last finite value.
        const double next = v * (std::fabs(v) + 1.0);
        if (!std::isfinite(next)) break;
        v = next;
    }
    return v;
}

// Both channels' folds from their expanded values v and the sines of them: the part
// folded past a quarter turn swings back as far as the threshold t lets it.
StereoPair fold(StereoPair dry, StereoPair v, StereoPair sine, double t, double level, double wet)
{
    const StereoPair up = sine * t + (1.0 - t);
    const StereoPair down = sine * t - (1.0 - t);
    const StereoPair belowTop = v < -1.5707963267948966 ? down : sine;
    StereoPair s = v > 1.5707963267948966 ? up : belowTop;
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
    // A fresh instance starts at its settings: glided from the values it was built with, a
    // project reopened at a low Output or Dry/Wet gave its first block at full level, some
    // 13 dB above where it goes on.
    if (!started)
    {
        for (SmoothingPair* pair : {&drive, &thresh, &output, &dryWet}) pair->paramFrom = pair->paramTo;
        started = true;
    }
    // A value typed past the range would otherwise ask for any number of passes.
    const int32 passes = std::clamp(truncateToInt(static_cast<double>(param[kRudwol]) * 8.0), 0, kMostPasses);

    // Both channels read, guarded and dithered as a pair (in the AVX build where the processor
    // has it); each channel's expansion and sine on its own, then both folds side by side.
    int32 framesLeft = sampleFrames;
    processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                    [&](StereoPair& frame)
                                    {
                                        --framesLeft;
                                        const double gain = drive.at(framesLeft, sampleFrames);
                                        const double vL = expand(frame[0], gain, passes);
                                        const double vR = expand(frame[1], gain, passes);
                                        const double sineL = std::sin(vL);
                                        const double sineR = std::sin(vR);
                                        // The other controls' glides after the sines, so that
                                        // they need not be kept across the calls.
                                        const double t = thresh.at(framesLeft, sampleFrames);
                                        const double level = output.at(framesLeft, sampleFrames);
                                        const double wet = dryWet.at(framesLeft, sampleFrames);
                                        frame =
                                            fold(frame, pairOf(vL, vR), pairOf(sineL, sineR), t, level, wet);
                                    });
}

template void Rudwoal2::processSamples<float>(float**, float**, int32);
template void Rudwoal2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Rudwoal2
