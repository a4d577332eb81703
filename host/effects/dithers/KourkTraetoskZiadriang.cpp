/*
 * Adds one pattern step per frame to both channels, then rounds them down to the 24-bit grid. The
 * counter and the flip persist between calls, so the pattern runs on across block boundaries.
 */
#include "KourkTraetoskZiadriang.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::KourkTraetoskZiadriang
{
TAVIR_REGISTER_EFFECT(
    KourkTraetoskZiadriang, dithers::kDithersCategory, 177, true,
    "KourkTraetoskZiadriang is a hybrid between shiny dither and truncation! Unnatural science "
    "experiment.",
    "2022-11-21", {})

template <typename T> void KourkTraetoskZiadriang::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The seeds only feed the guard and keep their first values for good.
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            // Drawn once per frame, before the flip turns: a call per channel would give left and
            // right different offsets.
            const double step = static_cast<double>(dithers::patternStep(patternCounter, flip));
            flip = !flip;
            // Floor goes toward minus infinity: with a step of 0, 0.3 becomes 0 but -0.3 becomes
            // -1.
            sampleL = std::floor(sampleL * dithers::kSteps24 + step) * dithers::kStep24;
            sampleR = std::floor(sampleR * dithers::kSteps24 + step) * dithers::kStep24;
        },
        kGuardOnlyFrame);
}

template void KourkTraetoskZiadriang::processSamples<float>(float**, float**, int32);
template void KourkTraetoskZiadriang::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::KourkTraetoskZiadriang
