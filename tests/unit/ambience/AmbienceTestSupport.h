// Frame checks for effects too large to build on the stack: their instances live on
// the heap, started from known seeds at a known rate.
#pragma once

#include "unit/EffectTestSupport.h"

#include <memory>
#include <vector>

namespace taviromnivar::testing
{
template <class Effect> std::unique_ptr<Probe<Effect>> seededOnHeap(float rate = 44100.0f)
{
    return probeAt<Effect>(rate, kSeedL, kSeedR);
}

// The float result is the double result plus the dither of the advanced seed, both
// sides, for inputs that float holds exactly.
template <class Effect>
void expectFloatIsTheDoubleDitheredOnHeap(const std::vector<double>& signal, float rate = 44100.0f)
{
    std::vector<float> signalF;
    std::vector<double> signalD;
    for (double v : signal)
    {
        signalF.push_back(static_cast<float>(v));
        signalD.push_back(static_cast<double>(static_cast<float>(v)));
    }
    auto fx64 = seededOnHeap<Effect>(rate);
    const Stereo<double> d = runDouble(*fx64, signalD, signalD);
    auto fx32 = seededOnHeap<Effect>(rate);
    const Stereo<float> f = runFloat(*fx32, signalF, signalF);
    for (std::size_t i = 0; i < signalD.size(); ++i)
    {
        ASSERT_EQ(f.left[i], static_cast<float>(ditheredByHand(d.left[i], advancedBy(kSeedL, i + 1)))) << i;
        ASSERT_EQ(f.right[i], static_cast<float>(ditheredByHand(d.right[i], advancedBy(kSeedR, i + 1)))) << i;
    }
}

// Both seeds step once per frame in either operation.
template <class Effect> void expectSeedsStepOncePerFrameOnHeap(std::size_t frames, float rate = 44100.0f)
{
    auto fx64 = seededOnHeap<Effect>(rate);
    runDouble(*fx64, testSignal(static_cast<int>(frames)));
    EXPECT_EQ(fx64->seedL(), advancedBy(kSeedL, frames));
    EXPECT_EQ(fx64->seedR(), advancedBy(kSeedR, frames));
    auto fx32 = seededOnHeap<Effect>(rate);
    const std::vector<float> block(frames, 0.25f);
    runFloat(*fx32, block, block);
    EXPECT_EQ(fx32->seedL(), advancedBy(kSeedL, frames));
    EXPECT_EQ(fx32->seedR(), advancedBy(kSeedR, frames));
}
} // namespace taviromnivar::testing
