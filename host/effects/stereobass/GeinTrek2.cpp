/*
 * Builds a low resonance by summing the driven input into a state per channel, bending that state
 * with a cubic term and passing it through two band-passes in series. Coefficients are worked out
 * once per block, then the states are loaded into paired lanes, run for all frames and stored
 * back, so the next block carries on from them.
 */
#include "GeinTrek2.h"

#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::GeinTrek2
{
TAVIR_REGISTER_EFFECT(GeinTrek2, stereobass::kBassCategory, 42, false,
                      "GeinTrek2 is the essence of the Tavirro head bump.", "2024-08-04",
                      {"Recommended", "Latest"})

namespace
{
constexpr double kBumpQ = 0.6180339887498949;
}

template <typename T> void GeinTrek2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    // Squared in float as headFrqDisplay does, so the frequency used matches the one shown: 0.5
    // gives 0.25 * 175 + 25 = 68.75 Hz, and the second band-pass sits at about 64.45 Hz.
    const float headFrq = param[kHeadFrq];
    const double freqA =
        (static_cast<double>(headFrq * headFrq) * 175.0 + 25.0) / static_cast<double>(sampleRate);
    bandPassA.a1 = 0.0;
    bandPassB.a1 = 0.0;
    bandPassA.setBandPass(freqA, kBumpQ);
    bandPassB.setBandPass(freqA * 0.9375, kBumpQ);
    const double drive = static_cast<double>(param[kHeadBmp]) * 0.1 / scale;
    const double limit = 0.0618 / std::sqrt(scale);
    const double wet = static_cast<double>(param[kDryWet]);

    // Both channels side by side, one in each lane of a register pair, the states held
    // there for the block.
    StereoPair bump = pairOf(bumpL, bumpR);
    PairedBiquadStage passA(bandPassA);
    PairedBiquadStage passB(bandPassB);

    stereobass::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& left, double& right)
                                 {
                                     const StereoPair x = pairOf(left, right);
                                     // The cubic loss grows until it balances the input. With a
                                     // scale of 1, HeadBmp at 0.5 and a steady input of 1, s
                                     // settles where s cubed * 0.0618 = 0.05, near 0.93.
                                     const StereoPair s = x * drive + bump;
                                     bump = s - s * s * s * limit;
                                     const StereoPair y = passB.pass(passA.pass(bump));
                                     // An undefined sample would stay in the states for ever.
                                     bump = pairFiniteOrZero(bump);
                                     passA.clearIfNonFinite();
                                     passB.clearIfNonFinite();
                                     // Uses the untouched input, so a wet of 0 returns x and a wet
                                     // of 1 only the filtered bump.
                                     const StereoPair out = (1.0 - wet) * x + y * wet;
                                     left = out[0];
                                     right = out[1];
                                 });

    // Lane 0 is left and lane 1 right, as pairOf loaded them; without this write-back each block
    // would restart from old states.
    bumpL = bump[0];
    bumpR = bump[1];
    passA.storeTo(bandPassA);
    passB.storeTo(bandPassB);
}

template void GeinTrek2::processSamples<float>(float**, float**, int32);
template void GeinTrek2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GeinTrek2
