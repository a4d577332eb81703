/*
 * Runs both channels as the two lanes of a pair through filters, clamps and a three-band split.
 * Coefficients are computed once per block, and the object's memories are loaded into local pairs,
 * advanced chunk by chunk, then stored back for the next block. Within a chunk each loop finishes
 * one stage for its frames before the next stage starts. The lambdas flushedToward and section
 * change the memories they work on, so each must meet the frames in order and once per frame.
 */
#include "DrekBT.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

namespace taviromnivar::DrekBT
{
using ::taviromnivar::bentClamp;

double sectionCorner(double sampleRate)
{
    // At 48000 Hz this is 19160 / 48000, about 0.399.
    return std::min(kCorner / sampleRate, kHighestStageFrequency);
}

template <typename T> void DrekBT::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double trim = static_cast<double>(param[kTrim]) * 10.0;
    // Squared control: 0.1 gives about unity, 0.2 a gain of about 4.
    const double trimGain = trim * trim;
    const double scale = overallScale(sampleRate);
    // The gain drives the band into its clamp and the level scales what comes out. Hi at 0.5 gives
    // gain 1 and level about 0.707; at 0 both are 0 and the band vanishes. Lo works the same way.
    const double hiGain = std::pow(static_cast<double>(param[kHi]), 2) * 4.0;
    const double hiLevel = static_cast<double>(std::sqrt(param[kHi]));
    const double loGain = std::pow(static_cast<double>(param[kLo]), 2) * 4.0;
    const double loLevel = static_cast<double>(std::sqrt(param[kLo]));
    const double outGain = param[kGain];
    const double wet = param[kDryWet];
    const double corner = sectionCorner(sampleRate);
    const double K = bilinearK(corner);
    for (int k = 0; k < 4; ++k) biquad[k].set(corner, kSectionQ[k], bilinearLowpass(K, kSectionQ[k]));
    // Dividing by scale shrinks the one-pole shares as the sample rate rises, which keeps their
    // corners roughly in place.
    const double cInput = 0.001860867 / scale;
    const double cBand = 0.000287496 / scale;
    const double cLow = 0.159 / scale;
    const double cHigh = 0.236 / scale;

    // Both channels side by side, one lane each, every memory held in a pair across the
    // block: lane by lane the same operations in the same order as a channel's own step;
    // the fifth powers stay the library's, one call a lane.
    const StereoPair zero = splat<StereoPair>(0.0);
    // One-pole step on both lanes, updating state through the reference and returning its new
    // value. Subtracting that value from x therefore gives a highpass, while using it directly
    // gives a lowpass.
    auto flushedToward = [&](StereoPair& state, StereoPair x, double share)
    {
        // Clearing the sign bit yields the magnitude, and each lane is flushed on its own, so a
        // quiet channel does not depend on the other. The flush keeps a decaying memory from
        // lingering at tiny values.
        const auto small = _mm_andnot_pd(_mm_set1_pd(-0.0), state) < splat<StereoPair>(kOnePoleFlushFloor);
        state = small ? zero : state;
        state = (1.0 - share) * state + share * x;
        return state;
    };
    auto bent = [](StereoPair y)
    {
        // clampOf: std::min(1.0, y), then std::max(-1.0, that), as their comparisons go.
        const StereoPair one = splat<StereoPair>(1.0);
        const StereoPair minusOne = splat<StereoPair>(-1.0);
        // The operand order matters: a lane that is not a number fails this comparison and becomes
        // 1.
        const StereoPair held = y < one ? y : one;
        const StereoPair c = minusOne < held ? held : minusOne;
        // c already lies within -1 to 1, so its fifth power does too.
        return c - pairOf(std::pow(c[0], 5), std::pow(c[1], 5)) * kBendAmount;
    };
    struct History
    {
        StereoPair x1, x2, y1, y2;
    };
    History h[4];
    // Each stored channel history is ordered x1, x2, y1, y2; the write-back after the chunks
    // relies on the same order.
    for (int k = 0; k < 4; ++k)
    {
        const double* l = biquad[k].history[0];
        const double* r = biquad[k].history[1];
        h[k] = {pairOf(l[0], r[0]), pairOf(l[1], r[1]), pairOf(l[2], r[2]), pairOf(l[3], r[3])};
    }
    auto section = [&](int k, StereoPair x)
    {
        const BiquadCoefficients& c = biquad[k].c;
        const StereoPair y = c.a0 * x + c.a1 * h[k].x1 + c.a2 * h[k].x2 - c.b1 * h[k].y1 - c.b2 * h[k].y2;
        // The older values must move before x1 and y1 are replaced, or both delays would hold the
        // same sample.
        h[k].x2 = h[k].x1;
        h[k].x1 = x;
        h[k].y2 = h[k].y1;
        h[k].y1 = y;
        return y;
    };
    const ToneMemories& l0 = memories[0];
    const ToneMemories& r0 = memories[1];
    // From here until the write-back at the end these pairs are the live memories, and the
    // object's own copies are stale.
    StereoPair mInput = pairOf(l0.input, r0.input);
    StereoPair mBand = pairOf(l0.band, r0.band);
    StereoPair mLow = pairOf(l0.low, r0.low);
    StereoPair mLowSmooth = pairOf(l0.lowSmooth, r0.lowSmooth);
    StereoPair mHigh = pairOf(l0.high, r0.high);
    StereoPair mHigh2 = pairOf(l0.high2, r0.high2);

    // Every stage keeps its memory to itself and takes only what the stage before gave the
    // same frame, so a chunk of frames runs stage after stage: the bends, which keep no
    // memory, then have a chunk's frames (and their library calls) side by side.
    processFrameChunks<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double* left, double* right, int32 count)
        {
            StereoPair dry[kFrameChunk];
            StereoPair x[kFrameChunk];
            StereoPair low[kFrameChunk];
            StereoPair mid[kFrameChunk];
            StereoPair high[kFrameChunk];
            for (int32 n = 0; n < count; ++n)
            {
                // The dry copy is taken ahead of the highpass and trim, so the final mix blends in
                // the untouched input.
                dry[n] = pairOf(left[n], right[n]);
                x[n] = dry[n] - flushedToward(mInput, dry[n], cInput);
                if (trimGain != 1.0) x[n] = x[n] * trimGain;
            }
            for (int32 n = 0; n < count; ++n) x[n] = section(0, x[n]);
            for (int32 n = 0; n < count; ++n) x[n] = bent(x[n]);
            for (int32 n = 0; n < count; ++n) x[n] = section(1, x[n]);
            for (int32 n = 0; n < count; ++n)
            {
                x[n] = x[n] - flushedToward(mBand, x[n], cBand);
                low[n] = flushedToward(mLow, x[n], cLow);
                // The remainder is formed before loGain is applied, so the bass control does not
                // leak into the other bands. With x 1.0 and low 0.3 the rest is 0.7, which mid and
                // high then divide.
                const StereoPair rest = x[n] - low[n];
                if (loGain != 1.0) low[n] = low[n] * loGain;
                mid[n] = flushedToward(mHigh, rest, cHigh);
                high[n] = rest - mid[n];
                // A second highpass at the same share narrows the top band further; what it
                // removes is not returned to mid.
                high[n] = high[n] - flushedToward(mHigh2, high[n], cHigh);
                if (hiGain != 1.0) high[n] = high[n] * hiGain;
            }
            for (int32 n = 0; n < count; ++n)
            {
                low[n] = bent(low[n]);
                high[n] = bent(high[n]);
            }
            for (int32 n = 0; n < count; ++n)
            {
                // Smooths the bent bass. The next line reads the memory itself, which holds only
                // the current frame's value, so both lines must stay in one loop. The middle band
                // joins with neither gain nor clamp of its own.
                flushedToward(mLowSmooth, low[n], cLow);
                x[n] = (high[n] * hiLevel + (mLowSmooth * loLevel + mid[n])) * 4.0;
            }
            for (int32 n = 0; n < count; ++n) x[n] = section(2, x[n]);
            for (int32 n = 0; n < count; ++n) x[n] = bent(x[n]);
            for (int32 n = 0; n < count; ++n)
            {
                x[n] = section(3, x[n]);
                // The output gain comes before the mix and so scales the wet signal alone.
                if (outGain != 1.0) x[n] = x[n] * outGain;
                if (wet != 1.0) x[n] = (1.0 - wet) * dry[n] + x[n] * wet;
                left[n] = x[n][0];
                right[n] = x[n][1];
            }
        },
        kSilencingFrame);

    for (int k = 0; k < 4; ++k)
    {
        double* l = biquad[k].history[0];
        double* r = biquad[k].history[1];
        // Same order as the load above; a mismatch would swap inputs and outputs at each block
        // boundary.
        const StereoPair* v[4] = {&h[k].x1, &h[k].x2, &h[k].y1, &h[k].y2};
        for (int i = 0; i < 4; ++i)
        {
            l[i] = (*v[i])[0];
            r[i] = (*v[i])[1];
        }
    }
    // pairs and fields must list the six memories in the same order, since they are matched by
    // index; lane ch goes to channel ch.
    const StereoPair* pairs[6] = {&mInput, &mBand, &mLow, &mLowSmooth, &mHigh, &mHigh2};
    for (int ch = 0; ch < 2; ++ch)
    {
        ToneMemories& m = memories[ch];
        double* fields[6] = {&m.input, &m.band, &m.low, &m.lowSmooth, &m.high, &m.high2};
        for (int i = 0; i < 6; ++i) *fields[i] = (*pairs[i])[ch];
    }
}

template void DrekBT::processSamples<float>(float**, float**, int32);
template void DrekBT::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(DrekBT, kFilterCategory, 281, true,
                      "DrekBT is the Mackie distortion but with treble and bass controls added.",
                      "2022-11-21", {"Latest"})
} // namespace taviromnivar::DrekBT
