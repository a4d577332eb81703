#include "GiaskBlorv.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace taviromnivar::GiaskBlorv
{
TAVIR_REGISTER_EFFECT(GiaskBlorv, dithers::kNoiseCategory, 324, true,
                      "GiaskBlorv is just a special treble-erode noise, a \u2018slew noise\u2019 plugin.",
                      "2022-11-21", {"Recommended", "Latest"})

template <typename T> void GiaskBlorv::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double a = std::pow(static_cast<double>(param[kDust]), 2.0) * 5.0;
    const double base = a * 0.4 + 1.0;
    const double c = a * 0.002;
    const double wet = static_cast<double>(param[kDryWet]);

    // Both channels side by side, one lane each: their histories and weights in pairs
    // across the block, lane by lane the same operations in the same order.
    // The history lies in a ring of twice its length, each value stored twice, so that
    // from the newest one on the taps lie side by side without moving them along.
    std::array<StereoPair, 2 * kTaps> ring;
    std::size_t newest = 0;
    std::array<StereoPair, kTaps> weights;
    const auto pairWeights = [&]
    {
        for (std::size_t k = 0; k < kTaps; ++k) weights[k] = pairOf(razodasL[k], razodasR[k]);
    };
    for (std::size_t k = 0; k < kTaps; ++k) ring[k] = ring[k + kTaps] = pairOf(historyL[k], historyR[k]);
    pairWeights();

    // The box filter's weights follow from its length alone, so while a channel's length
    // keeps its bits the weights made for it stand.
    struct MadeFor
    {
        bool made = false;
        std::uint64_t lengthBits = 0;
    };
    MadeFor madeForL, madeForR;
    const auto makeWeights = [&](double* razodas, MadeFor& madeFor, double w, bool& remade)
    {
        const auto lengthBits = std::bit_cast<std::uint64_t>(w);
        if (madeFor.made && madeFor.lengthBits == lengthBits) return;
        dithers::staircase(w, razodas, kTaps);
        for (int k = 0; k < kTaps; ++k) razodas[k] /= w;
        madeFor = {true, lengthBits};
        remade = true;
    };

    // With no dust every length is r × 0 + 1, exactly 1, so the weights are made once
    // for the block.
    const bool lengthsHold = a == 0.0;
    if (lengthsHold)
    {
        bool remade = false;
        makeWeights(razodasL, madeForL, 1.0, remade);
        makeWeights(razodasR, madeForR, 1.0, remade);
        pairWeights();
    }

    // Both channels read, guarded and dithered as a pair, the whole loop in the AVX forms
    // where the processor has them.
    inWideLanesWherePresent(
        [&]
        {
            processFramePairs<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& frame)
                {
                    const StereoPair dry = frame;
                    newest = newest == 0 ? kTaps - 1 : newest - 1;
                    ring[newest] = ring[newest + kTaps] = dry;
                    const StereoPair* history = &ring[newest];
                    // The random length of this sample's box filter, from the module's small
                    // generator, the left channel's first.
                    const int drawnL = legacyRand();
                    const int drawnR = legacyRand();
                    const StereoPair r = pairOf(drawnL, drawnR) / 32767.0;
                    if (!lengthsHold)
                    {
                        const StereoPair w = r * a + base;
                        bool remade = false;
                        makeWeights(razodasL, madeForL, w[0], remade);
                        makeWeights(razodasR, madeForR, w[1], remade);
                        if (remade) pairWeights();
                    }
                    // The erosion: a slew noise of alternating sign, then the box filter.
                    const StereoPair n = (1.0 - pairMagnitude(history[0] - history[1])) * c * r;
                    StereoPair out = flip ? -n : n;
                    for (std::size_t k = 0; k < kTaps; ++k) out += weights[k] * history[k];
                    if (wet < 1.0) out = out * wet + (1.0 - wet) * dry;
                    frame = out;
                    flip = !flip;
                },
                kSilencingFrame);
        });
    for (std::size_t k = 0; k < kTaps; ++k)
    {
        historyL[k] = ring[newest + k][0];
        historyR[k] = ring[newest + k][1];
    }
}

template void GiaskBlorv::processSamples<float>(float**, float**, int32);
template void GiaskBlorv::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GiaskBlorv
