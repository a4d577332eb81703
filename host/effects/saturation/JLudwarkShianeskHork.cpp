#include "JLudwarkShianeskHork.h"

#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>
#include <utility>

namespace taviromnivar::JLudwarkShianeskHork
{
TAVIR_REGISTER_EFFECT(
    JLudwarkShianeskHork, saturation::kClippingCategory, 94, true,
    "JLudwarkShianeskHork softens headset mic recordings that have been super hard clipped on "
    "capture.",
    "2022-11-21", {"Latest"})

namespace
{
constexpr double kThreshold = 0.5;
constexpr double kSlope = 0.484416;
constexpr double kOffset = 0.257792;
constexpr double kClipStep = 0.1;
constexpr double kClipFade = 0.0009;
constexpr double kOffsetKeep = 0.9317724000000001;
constexpr double kOffsetTake = 0.0682276;
constexpr double kOutputLimit = 0.98;

// Two consecutive samples against ±0.5, for both channels side by side: each one over
// the threshold leans on its partner, and every test that fires adds to the clip
// activity. Each test picks lane by lane what the branch of its channel gives; a test
// that fires in neither lane changes nothing, and is passed by, as the channels' own
// branches pass it, so that nothing waits for its choice.
[[gnu::always_inline]] inline void clipPair(StereoPair& prev, StereoPair& cur, StereoPair& amount)
{
    const StereoPair threshold = splat<StereoPair>(kThreshold);
    const StereoPair low = splat<StereoPair>(-kThreshold);
    // A test that does not fire changes nothing, so where none fires on the pair as it
    // comes in, none fires after it either: one look at all four then passes them by.
    if (!anyLane((prev >= threshold) | (prev <= low) | (cur > threshold) | (cur < low))) return;
    if (const auto fired = prev >= threshold; anyLane(fired))
    {
        amount = fired ? amount + kClipStep : amount;
        prev = fired ? (cur < threshold ? cur * kSlope + kOffset : threshold) : prev;
    }
    if (const auto fired = prev <= low; anyLane(fired))
    {
        amount = fired ? amount + kClipStep : amount;
        prev = fired ? (cur > low ? cur * kSlope - kOffset : low) : prev;
    }
    if (const auto fired = cur > threshold; anyLane(fired))
    {
        amount = fired ? amount + kClipStep : amount;
        cur = fired ? (prev < threshold ? prev * kSlope + kOffset : threshold) : cur;
    }
    if (const auto fired = cur < low; anyLane(fired))
    {
        amount = fired ? amount + kClipStep : amount;
        cur = fired ? (prev > low ? prev * kSlope - kOffset : low) : cur;
    }
}

// The noise the float dither would add to y, without rounding y itself: its scale from
// the bits of y rounded to float where that is a normal number, as the dither takes it.
double ditherNoise(double y, uint32 seed)
{
    const float rounded = static_cast<float>(y);
    const int field = static_cast<int>((std::bit_cast<uint32>(rounded) >> 23) & 0xffu);
    double scale = 0.0;
    if (field != 0 && field != 0xff)
        scale = ditherScaleFromField(field, 127);
    else
    {
        int exponent = 0;
        std::frexp(static_cast<double>(rounded), &exponent);
        scale = std::ldexp(1.0, exponent + kExponentOffset);
    }
    return scale * ((static_cast<double>(seed) - kSeedCentre) * kStandardDither);
}

// The same for both channels at once, each lane's seed given: where either lane's float
// is zero, subnormal, infinite or not a number, both take the single-channel path.
StereoPair ditherNoisePair(StereoPair y, uint32 seedL, uint32 seedR)
{
    const __m128i bits = _mm_castps_si128(_mm_cvtpd_ps(y));
    const __m128i field = _mm_and_si128(_mm_srli_epi32(bits, 23), _mm_set1_epi32(0xff));
    const __m128i special = _mm_or_si128(_mm_cmpeq_epi32(field, _mm_setzero_si128()),
                                         _mm_cmpeq_epi32(field, _mm_set1_epi32(0xff)));
    if ((_mm_movemask_ps(_mm_castsi128_ps(special)) & 3) != 0) [[unlikely]]
        return pairOf(ditherNoise(y[0], seedL), ditherNoise(y[1], seedR));
    // ditherScaleFromField(field, 127) in both lanes.
    const __m128i wideField = _mm_unpacklo_epi32(field, _mm_setzero_si128());
    const __m128i scaleBits =
        _mm_slli_epi64(_mm_add_epi64(wideField, _mm_set1_epi64x(1 - 127 + kExponentOffset + 1023)), 52);
    const StereoPair seed = pairOf(static_cast<double>(seedL), static_cast<double>(seedR));
    return _mm_castsi128_pd(scaleBits) * ((seed - kSeedCentre) * kStandardDither);
}
} // namespace

template <typename T>
[[gnu::flatten]] void JLudwarkShianeskHork::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    const double corner = std::pow(static_cast<double>(param[kHighpass]), 3) * 2070.0 + 30.0;
    const double iir = corner / 8000.0 / overallscale;
    const double keep = 1.0 - iir;

    const auto block = [&]
    {
        // Both channels side by side, one in each lane, the states held in locals for the
        // block (in the AVX forms where the processor has them, the same operations). The two pairs of
        // low-passes take turns frame by frame: `wet` and `dry` are the ones this frame uses, and trade
        // places with the others after it.
        const auto both = [&](auto member) { return pairOf(stateL.*member, stateR.*member); };
        // The past inputs, oldest first, each in a local of its own.
        StereoPair p0 = pairOf(stateL.pastInput[0], stateR.pastInput[0]);
        StereoPair p1 = pairOf(stateL.pastInput[1], stateR.pastInput[1]);
        StereoPair p2 = pairOf(stateL.pastInput[2], stateR.pastInput[2]);
        StereoPair p3 = pairOf(stateL.pastInput[3], stateR.pastInput[3]);
        StereoPair p4 = pairOf(stateL.pastInput[4], stateR.pastInput[4]);
        StereoPair p5 = pairOf(stateL.pastInput[5], stateR.pastInput[5]);
        StereoPair residue = both(&Channel::residue);
        StereoPair lastClip = both(&Channel::lastClip);
        StereoPair smooth0 = pairOf(stateL.smoothHistory[0], stateR.smoothHistory[0]);
        StereoPair smooth1 = pairOf(stateL.smoothHistory[1], stateR.smoothHistory[1]);
        StereoPair clipAmount = both(&Channel::clipAmount);
        StereoPair dcOffset = both(&Channel::dcOffset);
        StereoPair wet = flip ? both(&Channel::lowpassWetA) : both(&Channel::lowpassWetB);
        StereoPair otherWet = flip ? both(&Channel::lowpassWetB) : both(&Channel::lowpassWetA);
        StereoPair dry = flip ? both(&Channel::lowpassDryA) : both(&Channel::lowpassDryB);
        StereoPair otherDry = flip ? both(&Channel::lowpassDryB) : both(&Channel::lowpassDryA);
        const StereoPair one = splat<StereoPair>(1.0);
        const StereoPair zero = splat<StereoPair>(0.0);
        const StereoPair limit = splat<StereoPair>(kOutputLimit);
        const StereoPair lowLimit = splat<StereoPair>(-kOutputLimit);
        // A chunk's frames in three passes: the first filters the inputs and finds their
        // recent peaks, the second runs the states from frame to frame and keeps what each
        // frame's output is made of, and the third, where no frame waits on another, adds
        // the float operation's dither and blends and limits each output. The passes that
        // do not carry the states keep them out of the one that does.
        bool flipNow = flip;
        processFrameChunks<T>(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](double* left, double* right, int32 count, const uint32* frameSeedL, const uint32* frameSeedR)
            {
                StereoPair wetOut[kFrameChunk];
                StereoPair dryOutOf[kFrameChunk];
                StereoPair blendOf[kFrameChunk];
                StereoPair filtered[kFrameChunk];
                // The short filter and the recent peak, of the inputs alone.
                for (int32 n = 0; n < count; ++n)
                {
                    const StereoPair x = pairOf(left[n], right[n]);
                    filtered[n] =
                        (x + p5 - 0.646 * p4 + 0.311 * p3 - 0.093 * p2 + 0.057 * p1 - 0.023 * p0) * 0.5;
                    StereoPair peak = pairMagnitude(x);
                    for (const StereoPair p : {p1, p2, p3, p4, p5})
                    {
                        const StereoPair m = pairMagnitude(p);
                        peak = peak < m ? m : peak; // std::max(peak, m)
                    }
                    const StereoPair peak2 = 2.0 * peak;
                    blendOf[n] = peak2 < one ? peak2 : one; // std::min(1.0, peak2)
                    p0 = p1;
                    p1 = p2;
                    p2 = p3;
                    p3 = p4;
                    p4 = p5;
                    p5 = x;
                }
                for (int32 n = 0; n < count; ++n)
                {
                    const StereoPair x = pairOf(left[n], right[n]);
                    const StereoPair f = filtered[n];

                    // The two soft clips.
                    StereoPair prevA = lastClip;
                    StereoPair curA = f - dcOffset;
                    clipPair(prevA, curA, clipAmount);
                    StereoPair prevB = curA;
                    StereoPair curB = x - dcOffset;
                    clipPair(prevB, curB, clipAmount);
                    lastClip = curB;

                    // The correction, the highpasses and the smoothing of recent clipping.
                    const StereoPair g = 0.886 * f + 0.114 * x;
                    residue = (prevB - x) * 0.5 + (prevA - g) * 0.5 - 0.431 * residue;
                    dcOffset = dcOffset * kOffsetKeep + residue * kOffsetTake;
                    StereoPair y = residue + x;
                    wet = wet * keep + y * iir;
                    y = y - wet;
                    dry = dry * keep + x * iir;
                    const StereoPair dryOut = x - dry;
                    std::swap(wet, otherWet);
                    std::swap(dry, otherDry);

                    clipAmount = clipAmount - kClipFade;
                    const StereoPair old1 = smooth0;
                    const StereoPair old2 = smooth1;
                    smooth1 = old1;
                    smooth0 = y;
                    const auto clipping = clipAmount > zero;
                    if (anyLane(clipping))
                    {
                        const StereoPair held =
                            one < clipAmount ? one : clipAmount; // std::min(clipAmount, 1.0)
                        clipAmount = clipping ? held : clipAmount;
                        const StereoPair smoothed =
                            (old1 + y + old2) / 3.6 * clipAmount + (1.0 - clipAmount) * y;
                        y = clipping ? smoothed : y;
                    }
                    clipAmount = clipAmount < zero ? zero : clipAmount;

                    wetOut[n] = y;
                    dryOutOf[n] = dryOut;
                    flipNow = !flipNow;
                }
                for (int32 n = 0; n < count; ++n)
                {
                    StereoPair y = wetOut[n];
                    // The float operation's dither goes in before the blend, so the blend scales
                    // it: its seeds are the ones after the frame's step.
                    if constexpr (std::is_same_v<T, float>)
                        y = y + ditherNoisePair(y, xorshift32(frameSeedL[n]), xorshift32(frameSeedR[n]));
                    const StereoPair out = (1.0 - blendOf[n]) * y + blendOf[n] * dryOutOf[n];
                    const StereoPair below = out < limit ? out : limit; // std::min(kOutputLimit, out)
                    const StereoPair held =
                        lowLimit < below ? below : lowLimit; // std::max(-kOutputLimit, ...)
                    left[n] = held[0];
                    right[n] = held[1];
                }
            },
            kUnditheredFrame);
        flip = flipNow;

        // After the block the pair in use is the one the next frame takes.
        const StereoPair wetA = flip ? wet : otherWet;
        const StereoPair wetB = flip ? otherWet : wet;
        const StereoPair dryA = flip ? dry : otherDry;
        const StereoPair dryB = flip ? otherDry : dry;
        const auto store = [&](auto member, StereoPair v)
        {
            stateL.*member = v[0];
            stateR.*member = v[1];
        };
        const StereoPair past[6] = {p0, p1, p2, p3, p4, p5};
        for (int i = 0; i < 6; ++i)
        {
            stateL.pastInput[i] = past[i][0];
            stateR.pastInput[i] = past[i][1];
        }
        store(&Channel::residue, residue);
        store(&Channel::lastClip, lastClip);
        stateL.smoothHistory[0] = smooth0[0];
        stateR.smoothHistory[0] = smooth0[1];
        stateL.smoothHistory[1] = smooth1[0];
        stateR.smoothHistory[1] = smooth1[1];
        store(&Channel::clipAmount, clipAmount);
        store(&Channel::dcOffset, dcOffset);
        store(&Channel::lowpassWetA, wetA);
        store(&Channel::lowpassWetB, wetB);
        store(&Channel::lowpassDryA, dryA);
        store(&Channel::lowpassDryB, dryB);
    };
    inWideLanesWherePresent(block);
}

template void JLudwarkShianeskHork::processSamples<float>(float**, float**, int32);
template void JLudwarkShianeskHork::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::JLudwarkShianeskHork
