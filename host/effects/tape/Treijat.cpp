#include "Treijat.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace taviromnivar::Treijat
{
TAVIR_REGISTER_EFFECT(Treijat, kLoFiCategory, 312, true,
                      "Treijat lets you vibrato, chorus, flange, and make odd FM noises.", "2022-11-21",
                      {"Basic", "Recommended", "Latest"})

namespace
{
// The deepest setting in the control's range; deeper (typed) values would read past
// the ring, so the depth is held there.
constexpr double kMaxVibDepth = 4000.0;
} // namespace

// The whole block in the AVX forms where the processor has them (the same operations in
// the three-operand forms), so that its settings and state are the compiled loop's own
// locals.
template <typename T> void Treijat::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    inWideLanesWherePresent([&] { runBlock(inputs, outputs, sampleFrames); });
}

template <typename T> void Treijat::runBlock(T** inputs, T** outputs, int32 sampleFrames)
{
    const double vibSpeed = std::pow(static_cast<double>(param[kSpeed]) + 0.1, 6.0);
    const double depth = static_cast<double>(param[kDepth]);
    const double vibDepth = std::min(4.0 * depth * depth * depth / std::sqrt(vibSpeed), kMaxVibDepth);
    const double fmRate = std::pow(static_cast<double>(param[kFMSpeed]) + 0.1, 6.0);
    const double fmDepth = static_cast<double>(param[kFMDepth]);
    const double fmAmount = fmDepth * fmDepth * fmDepth / std::sqrt(fmRate);
    const double wet = 2.0 * static_cast<double>(param[kInvWet]) - 1.0;
    // With no depth (+0) the vibrato's offset is +0 for any finite sine: sin x +0 is a
    // zero of either sign, and either plus +0 is +0. With no FM amount the FM term is a
    // zero (for a finite rate and phase), which leaves a speed other than zero as it is.
    // The sines are left out then.
    const bool noVibrato = std::bit_cast<std::uint64_t>(vibDepth) == 0;
    const bool noFM = fmAmount == 0.0 && vibSpeed != 0.0 && std::isfinite(fmRate);

    // Both channels' taps at one position, side by side.
    auto read = [&](int32 i, double f)
    {
        const StereoPair p0 = pairOf(delayBufL[i], delayBufR[i]);
        const StereoPair p1 = pairOf(delayBufL[i + 1], delayBufR[i + 1]);
        const StereoPair p2 = pairOf(delayBufL[i + 2], delayBufR[i + 2]);
        return 0.5 * ((1.0 - f) * p0 + p1 + f * p2 - (p0 - 2.0 * p1 + p2) / 50.0);
    };

    // The pre-emphasis settles towards zero by a share of each sample. Below 44.1 kHz it
    // settles in the time it takes at 44.1 kHz instead: what it holds when the input
    // stops is the only sound left after it, and at 22.05 kHz it took twice as long to
    // fade (some 19 dB a second).
    const double settle = alternatingPairLeakAt(sampleRate);

    // The accumulators, the phases and the ring position held in registers for the block.
    AlternatingPairFilter<StereoPair> emphasis = treble;
    double phase = sweep;
    double fmPhase = fmSweep;
    int32 index = delayIndex;
    bool turn = flip;

    // The frame read, silenced where not finite, guarded and dithered as a pair too.
    processFramePairs(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& frame)
        {
            const StereoPair dry = frame;
            StereoPair x = dry + emphasis.step(dry, turn, settle);
            turn = !turn;

            if (index < 1 || index > kSpan) index = kSpan;
            delayBufL[index] = delayBufL[index + kSpan] = x[0];
            delayBufR[index] = delayBufR[index + kSpan] = x[1];

            const double offset =
                noVibrato && std::isfinite(phase) ? 0.0 : std::sin(phase) * vibDepth + vibDepth;
            const double whole = std::floor(offset);
            const int32 i = index + std::clamp(truncateToInt(whole), 0, 2 * static_cast<int32>(kMaxVibDepth));
            const double f = offset - whole;
            x = read(i, f);

            if (noFM && std::isfinite(fmPhase))
                phase += vibSpeed;
            else
                phase += vibSpeed + std::sin(fmPhase) * fmRate * fmAmount;
            fmPhase += fmRate;
            if (phase > kTwoPi) phase -= kTwoPi;
            if (phase < 0.0) phase += kTwoPi;
            if (fmPhase > kTwoPi) fmPhase -= kTwoPi;
            --index;

            if (wet != 1.0) x = dry * (1.0 - std::fabs(wet)) + x * wet;
            frame = x;
        },
        kSilencingFrame);

    treble = emphasis;
    sweep = phase;
    fmSweep = fmPhase;
    delayIndex = index;
    flip = turn;
}

template void Treijat::processSamples<float>(float**, float**, int32);
template void Treijat::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Treijat
