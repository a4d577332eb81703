#include "Kreng.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar::Kreng
{
TAVIR_REGISTER_EFFECT(Kreng, saturation::kSaturationCategory, 372, true,
                      "Kreng is a dirty, dirty loudenator.", "2023-03-31", {"Latest"})

namespace
{
// The six weighted harmonics of x, orders 3 to 13, for a pair (both channels of a frame)
// or a wide value (two frames), each lane with the operations of its sample.
template <class V> [[gnu::always_inline]] inline void harmonicsOf(const V& x, V* h)
{
    const V x2 = x * x;
    const V x3 = x2 * x;
    const V x5 = x3 * x2;
    const V x7 = x5 * x2;
    const V x9 = x7 * x2;
    const V x11 = x9 * x2;
    const V x13 = x11 * x2;
    h[0] = (4.0 * x3 - 3.0 * x) * -0.36;
    h[1] = (16.0 * x5 - 20.0 * x3 + 5.0 * x) * 0.2025;
    h[2] = (64.0 * x7 - 112.0 * x5 + 56.0 * x3 - 7.0 * x) * -0.1444;
    h[3] = (256.0 * x9 - 576.0 * x7 + 432.0 * x5 - 120.0 * x3 + 9.0 * x) * 0.1225;
    h[4] = (1024.0 * x11 - 2816.0 * x9 + 2816.0 * x7 - 1232.0 * x5 + 220.0 * x3 - 11.0 * x) * -0.1024;
    h[5] = (4096.0 * x13 - 13312.0 * x11 + 16640.0 * x9 - 9984.0 * x7 + 2912.0 * x5 - 364.0 * x3 + 13.0 * x) *
           0.09;
}

// The drive and the harmonics of a chunk's whole pairs of frames, two frames in each wide
// value: h holds six harmonics per frame, each a pair. Returns how many frames it took.
[[gnu::target("avx")]] int32 harmonicsWide(StereoPair* frames, int32 count, double drive, StereoPair* h)
{
    int32 f = 0;
    for (; f + 2 <= count; f += 2)
    {
        const WidePair x = loadWide(frames + f) * drive;
        storeWide(frames + f, x);
        WidePair wide[kHarmonics];
        harmonicsOf(x, wide);
        for (int i = 0; i < kHarmonics; ++i)
        {
            h[f * kHarmonics + i] = lowHalf(wide[i]);
            h[(f + 1) * kHarmonics + i] = highHalf(wide[i]);
        }
    }
    return f;
}

// The orders' amplitudes and the previous sum of both channels side by side, one in each
// lane, and the rule's threshold and step.
struct Amplitudes
{
    StereoPair last[kHarmonics];
    StereoPair amplitude[kHarmonics];
    StereoPair lastSum;
    StereoPair threshold;
    StereoPair step;
};

// A chunk's amplitudes frame by frame, the state in locals for the chunk, on its driven
// frames and their harmonics; each frame's output in its place. The amplitude rules need
// no branches: a rise above 1 sets 1 from that order down, so an order ends at 1 when any
// order from it up rose above 1 (taking the orders from the top); a fall below 0 sets 0
// from that order up, so an order ends at 0 when any order from it down, as the first
// rule left it, fell below 0.
[[gnu::always_inline]] inline void amplitudePass(Amplitudes& state, StereoPair* frames,
                                                 const StereoPair* harmonics, int32 count)
{
    using Mask = long long __attribute__((vector_size(16)));
    const StereoPair one = splat<StereoPair>(1.0);
    const StereoPair zero = splat<StereoPair>(0.0);
    StereoPair amplitude[kHarmonics];
    for (int i = 0; i < kHarmonics; ++i) amplitude[i] = state.amplitude[i];
    StereoPair lastSum = state.lastSum;
    // Each frame's last harmonics are the frame before's, read where they lie.
    const StereoPair* previous = state.last;
    for (int32 f = 0; f < count; ++f)
    {
        const StereoPair x = frames[f];
        const StereoPair* h = harmonics + f * kHarmonics;
        // Taking the step away is adding its negation, to the bit (the step is finite), so
        // each lane adds the step or its negation as its test picks.
        const StereoPair down = -state.step;
        for (int i = 0; i < kHarmonics; ++i)
        {
            const StereoPair distance = pairMagnitude(h[i] - previous[i]);
            amplitude[i] += state.threshold > distance ? state.step : down;
        }
        previous = h;
        // An amplitude is never a NaN (it starts within 0 and 1, each frame adds a step that
        // is no NaN and sets it back within 0 and 1), so "not above 1" is "at most 1": the
        // orders kept as they are, from the top, need no inverted test; clearing the
        // dropped ones keeps only the bits outside the mask (0 has none set).
        Mask kept = {-1, -1};
        for (int i = kHarmonics - 1; i >= 0; --i)
        {
            kept &= amplitude[i] <= one;
            amplitude[i] = kept ? amplitude[i] : one;
        }
        Mask dropped = {0, 0};
        for (int i = 0; i < kHarmonics; ++i)
        {
            dropped |= amplitude[i] < zero;
            amplitude[i] = reinterpret_cast<StereoPair>(
                _mm_andnot_pd(reinterpret_cast<__m128d>(dropped), reinterpret_cast<__m128d>(amplitude[i])));
        }
        StereoPair sum = zero;
        for (int i = 0; i < kHarmonics; ++i) sum += amplitude[i] * h[i];
        frames[f] = (sum + lastSum) * 0.5 + x;
        lastSum = sum;
    }
    for (int i = 0; i < kHarmonics; ++i)
    {
        state.last[i] = previous[i];
        state.amplitude[i] = amplitude[i];
    }
    state.lastSum = lastSum;
}

// The same pass compiled for AVX where the processor has it: the same operations on the
// same pairs, in the three-operand forms that need no copies between them.
[[gnu::target("avx")]] void amplitudePassThreeOperand(Amplitudes& state, StereoPair* frames,
                                                      const StereoPair* harmonics, int32 count)
{
    amplitudePass(state, frames, harmonics, count);
}
} // namespace

// The whole block in the AVX forms where the processor has them (the same operations in
// the three-operand forms), so that its states are the compiled loop's own locals.
template <typename T> void Kreng::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    inWideLanesWherePresent([&] { runBlock(inputs, outputs, sampleFrames); });
}

template <typename T> void Kreng::runBlock(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    const double threshold = static_cast<double>(param[kNasty]) * 0.05 + 0.05;
    const double step = threshold * 8.0 / overallscale;
    const double drive = static_cast<double>(param[kKreng]);

    // Both channels take the same steps side by side, one in each lane, their states held
    // for the block.
    Amplitudes state;
    for (int i = 0; i < kHarmonics; ++i)
    {
        state.last[i] = pairOf(stateL.lastHarmonic[i], stateR.lastHarmonic[i]);
        state.amplitude[i] = pairOf(stateL.amplitude[i], stateR.amplitude[i]);
    }
    state.lastSum = pairOf(stateL.lastSum, stateR.lastSum);
    state.threshold = splat<StereoPair>(threshold);
    state.step = splat<StereoPair>(step);

    // Over chunks of frames: first the drive and the harmonics, which no frame waits for
    // from another (two frames at once in the wide lanes where the processor has them),
    // then the amplitudes frame by frame.
    processFramePairChunks<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                              [&](StereoPair* frames, int32 count)
                              {
                                  StereoPair harmonics[kFrameChunk * kHarmonics];
                                  int32 f = wideLanes() ? harmonicsWide(frames, count, drive, harmonics) : 0;
                                  for (; f < count; ++f)
                                  {
                                      frames[f] = frames[f] * drive;
                                      harmonicsOf(frames[f], harmonics + f * kHarmonics);
                                  }
                                  if (wideLanes())
                                      amplitudePassThreeOperand(state, frames, harmonics, count);
                                  else
                                      amplitudePass(state, frames, harmonics, count);
                              });

    for (int i = 0; i < kHarmonics; ++i)
    {
        stateL.lastHarmonic[i] = state.last[i][0];
        stateR.lastHarmonic[i] = state.last[i][1];
        stateL.amplitude[i] = state.amplitude[i][0];
        stateR.amplitude[i] = state.amplitude[i][1];
    }
    stateL.lastSum = state.lastSum[0];
    stateR.lastSum = state.lastSum[1];
}

template void Kreng::processSamples<float>(float**, float**, int32);
template void Kreng::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Kreng
