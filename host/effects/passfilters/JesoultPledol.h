// One band of a parametric equaliser from three bandpass sections in series, their Q
// values in the ratios of a sixth-order Butterworth set times a common resonance figure.
// The band, scaled by a signed level, is added to the untouched input; each section's
// direct gain follows its input as the level sets. Level and coefficients glide across
// each block.
#pragma once

#include "PassFilterFrame.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/effects/shared/TransposedStateCarry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::JesoultPledol
{
using namespace passfilters;

enum
{
    kFreq,
    kLevel,
    kReso,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Freq", "", 0.5f),
    numberParam("Level", "", 0.5f),
    numberParam("Reso", "", 0.5f),
};

inline constexpr double kBandQ[3] = {1.93185165, 0.70710678, 0.51763809};
// The band's centre stays below half the sample rate, whatever the rate.
inline constexpr double kHighestFrequency = 0.499;

// Where each quantity of the band lives; a gliding one holds working, start, end.
enum BandElement
{
    kBandFreq = 0,
    kBandReso = 1,
    kBandLevel = 2,
    kBandDepth = 5,
    kBandLatestRight = 6,
    kBandLatestGainRight = 7,
    kBandSections = 8, // per section: a0, b1, b2, each working, start, end
    kBandStates = 35,  // per section: left s1, s2, right s1, s2
    kBandOutput = 47,  // the band's contribution to the left and right output
};
inline constexpr int kWorking = 0;
inline constexpr int kStart = 1;
inline constexpr int kEnd = 2;

// The element of a gliding quantity: base, and which of working, start, end.
constexpr std::size_t at(int base, int which)
{
    return static_cast<std::size_t>(base + which);
}
// The first element (the a0 triple) of one section's coefficients.
constexpr int sectionBase(int section)
{
    return kBandSections + section * 9;
}

// Every gliding quantity's base element: the level, then each section's a0, b1, b2.
inline constexpr int kGlidingCount = 10;
// The glide works on the values two at a time.
static_assert(kGlidingCount % 2 == 0);
inline constexpr int kGliding[kGlidingCount] = {
    kBandLevel,         sectionBase(0),     sectionBase(0) + 3, sectionBase(0) + 6, sectionBase(1),
    sectionBase(1) + 3, sectionBase(1) + 6, sectionBase(2),     sectionBase(2) + 3, sectionBase(2) + 6};

// The first state element (s1, then s2) of one section for one channel.
constexpr std::size_t stateElement(int section, int channel)
{
    return static_cast<std::size_t>(kBandStates + section * 4 + channel * 2);
}

// One frame through one section, both channels side by side: its output, and its direct
// gain, which follows the section's input as the level sets and is held at 1.
struct SectionStep
{
    StereoPair y;
    StereoPair gain;
};
[[gnu::always_inline]] inline SectionStep bandSection(StereoPair u, StereoPair depth, StereoPair one,
                                                      double a0, double b1, double b2, StereoPair& s1,
                                                      StereoPair& s2)
{
    // The packed smaller of 1 and the gain is 1 where the gain is above 1 and the gain
    // otherwise (a non-number included).
    const StereoPair gain = reinterpret_cast<StereoPair>(_mm_min_pd(
        reinterpret_cast<__m128d>(one), reinterpret_cast<__m128d>(pairMagnitude((depth * u + one) * a0))));
    const StereoPair y = u * gain + s1;
    s1 = s2 - y * b1;
    s2 = (-gain) * u - y * b2;
    return {y, gain};
}

// The band's share of one frame's output: the last section's output scaled by the level,
// and once more by it where the level is above 1.
[[gnu::always_inline]] inline StereoPair bandContribution(StereoPair y, double level)
{
    StereoPair contribution = y * level;
    if (level > 1.0) contribution *= level;
    return contribution;
}

class JesoultPledol : public EffectFrame<JesoultPledol, kParams>
{
public:
    static constexpr const char* effectName = "JesoultPledol";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // The block start: every end value moves to the start, the new ends are computed.
    void startBlock();
    // The working values of one frame, t = frames still to come after it / frames.
    void glide(double t);
    // The sections of one frame of a designed glide, t = frames still to come / frames: the
    // centre glides from the last block's end to this block's in equal ratios, the resonance
    // figure in equal steps; at t = 0 they are the end's, to the bit.
    void designedSectionsAt(double t, BiquadCoefficients (&sections)[3]) const;
    // A block whose coefficients glide runs frame by frame through the designed sections,
    // each section's states carried to each frame's section.
    template <typename T> void processGlidingBlock(T** inputs, T** outputs, int32 sampleFrames);
    // The sections' states, both channels side by side, taken from the band and given back.
    void loadStates(StereoPair (&s1)[3], StereoPair (&s2)[3]) const;
    // The states given back, and after a block of frames its last frame's working values,
    // latest section output and gain, and band.
    void keepBlockEnd(const StereoPair (&s1)[3], const StereoPair (&s2)[3], int32 sampleFrames,
                      StereoPair latest, StereoPair latestGain, StereoPair contribution);

    std::array<double, 49> bandStack{};
    // The centre and resonance figure the block's glide starts from (the last block's end).
    double fromFrequency = 0.0;
    double fromReso = 0.0;
};

template <typename T> void JesoultPledol::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    startBlock();
    // A straight glide of the coefficients from the top of Freq to the bottom passes through
    // sections of neither setting, and their states, read by the next frame's weights, rang
    // up to +91.5 dBFS where either end held gives +30: such a block takes the designed
    // glide. Held, the sections run as before, to the bit.
    bool coefficientsGlide = false;
    for (int i = 1; i < kGlidingCount; ++i)
        if (bandStack[at(kGliding[i], kStart)] != bandStack[at(kGliding[i], kEnd)]) coefficientsGlide = true;
    if (coefficientsGlide && fromFrequency > 0.0 && fromReso > 0.0)
    {
        processGlidingBlock(inputs, outputs, sampleFrames);
        return;
    }
    const double frames = sampleFrames;

    // Both channels run through the three sections side by side, one in each lane, the
    // sections' states held in pairs and the gliding values' ends in locals for the block.
    const double depth = bandStack[kBandDepth];
    // The glide takes four values at a time: the two slots past the last value stay unused.
    constexpr int kGlideSlots = 12;
    static_assert(kGlideSlots >= kGlidingCount && kGlideSlots % 4 == 0);
    alignas(32) double start[kGlideSlots] = {};
    alignas(32) double end[kGlideSlots] = {};
    for (int i = 0; i < kGlidingCount; ++i)
    {
        start[i] = bandStack[at(kGliding[i], kStart)];
        end[i] = bandStack[at(kGliding[i], kEnd)];
    }
    StereoPair state1[3];
    StereoPair state2[3];
    loadStates(state1, state2);
    const StereoPair one = splat<StereoPair>(1.0);
    StereoPair latest = {};
    StereoPair latestGain = {};
    StereoPair contribution = {};

    // A chunk of frames goes through the sections staggered: each section takes the
    // chunk's frames in order and each frame the sections in order, as frame by frame,
    // but a section need not wait for the later sections of the frame before. The frames
    // are read, guarded and dithered as pairs, and the whole block takes the AVX forms
    // where the processor has them.
    int32 done = 0;
    inWideLanesWherePresent(
        [&]
        {
            processFramePairChunks<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair* pairs, int32 count)
                {
                    // The working values of each frame, four at a time (two pairs in one wide
                    // value): each between its start and its end. The band starts as the input
                    // scaled by the level.
                    alignas(32) double working[kFrameChunk][kGlideSlots];
                    StereoPair y[kFrameChunk];
                    for (int32 n = 0; n < count; ++n)
                    {
                        const int32 framesLeft = sampleFrames - 1 - (done + n);
                        const double t = static_cast<double>(framesLeft) / frames;
                        const double rest = 1.0 - t;
                        for (int i = 0; i < kGlideSlots; i += 4)
                        {
                            WidePair from, to;
                            __builtin_memcpy(&from, start + i, sizeof from);
                            __builtin_memcpy(&to, end + i, sizeof to);
                            const WidePair now = from * t + to * rest;
                            __builtin_memcpy(&working[n][i], &now, sizeof now);
                        }
                        y[n] = pairs[n] * std::fabs(working[n][0]);
                    }
                    // Each section by its number, so that its states stay in registers for the
                    // chunk; the gain of the last section is kept for the block's last frame. The
                    // states, the gain and the constants are the chunk's own copies: the stores
                    // to the chunk's values cannot reach them, so they need no reloads.
                    StereoPair s1[3] = {state1[0], state1[1], state1[2]};
                    StereoPair s2[3] = {state2[0], state2[1], state2[2]};
                    StereoPair lastGain = latestGain;
                    const StereoPair unit = one;
                    const StereoPair depthBoth = splat<StereoPair>(depth);
                    const auto section = [&]<int S>(std::integral_constant<int, S>, int32 n)
                    {
                        const double a0 = working[n][1 + S * 3];
                        const double b1 = working[n][2 + S * 3];
                        const double b2 = working[n][3 + S * 3];
                        const SectionStep step = bandSection(y[n], depthBoth, unit, a0, b1, b2, s1[S], s2[S]);
                        y[n] = step.y;
                        if constexpr (S == 2) lastGain = step.gain;
                    };
                    const auto sectionNumbered = [&](int32 s, int32 n)
                    {
                        if (s == 0) section(std::integral_constant<int, 0>{}, n);
                        if (s == 1) section(std::integral_constant<int, 1>{}, n);
                        if (s == 2) section(std::integral_constant<int, 2>{}, n);
                    };
                    staggeredTurnsWithFull(
                        3, count,
                        [&](int32 first, int32 last, int32 turn)
                        {
                            for (int32 s = first; s <= last; ++s) sectionNumbered(s, turn - s);
                        },
                        [&](int32 fromTurn, int32 toTurn)
                        {
                            for (int32 turn = fromTurn; turn < toTurn; ++turn)
                            {
                                section(std::integral_constant<int, 0>{}, turn);
                                section(std::integral_constant<int, 1>{}, turn - 1);
                                section(std::integral_constant<int, 2>{}, turn - 2);
                            }
                        });
                    for (int i = 0; i < 3; ++i)
                    {
                        state1[i] = s1[i];
                        state2[i] = s2[i];
                    }
                    latestGain = lastGain;
                    for (int32 n = 0; n < count; ++n)
                    {
                        contribution = bandContribution(y[n], working[n][0]);
                        pairs[n] += contribution;
                    }
                    latest = y[count - 1];
                    done += count;
                },
                kSilencingFrame);
        });

    keepBlockEnd(state1, state2, sampleFrames, latest, latestGain, contribution);
}

template <typename T> void JesoultPledol::processGlidingBlock(T** inputs, T** outputs, int32 sampleFrames)
{
    const double frames = sampleFrames;
    const double depth = bandStack[kBandDepth];
    const double levelStart = bandStack[at(kBandLevel, kStart)];
    const double levelEnd = bandStack[at(kBandLevel, kEnd)];
    StereoPair s1[3];
    StereoPair s2[3];
    GlidingSpread spread[3];
    BiquadCoefficients sections[3];
    designedSectionsAt(1.0, sections);
    loadStates(s1, s2);
    for (int s = 0; s < 3; ++s) spread[s].startAt(sections[s]);
    const StereoPair one = splat<StereoPair>(1.0);
    StereoPair latest = {};
    StereoPair latestGain = {};
    StereoPair contribution = {};
    int32 framesLeft = sampleFrames;
    inWideLanesWherePresent(
        [&]
        {
            processFramePairs<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& x)
                {
                    --framesLeft;
                    const double t = static_cast<double>(framesLeft) / frames;
                    const double level = levelStart * t + levelEnd * (1.0 - t);
                    designedSectionsAt(t, sections);
                    StereoPair y = x * std::fabs(level);
                    for (int s = 0; s < 3; ++s)
                    {
                        const TransposedCarry carry = spread[s].carryTo(sections[s]);
                        if (carry.moves) carry.apply(s1[s], s2[s]);
                        const SectionStep step = bandSection(y, splat<StereoPair>(depth), one, sections[s].a0,
                                                             sections[s].b1, sections[s].b2, s1[s], s2[s]);
                        y = step.y;
                        if (s == 2) latestGain = step.gain;
                    }
                    latest = y;
                    contribution = bandContribution(y, level);
                    x += contribution;
                },
                kSilencingFrame);
        });
    keepBlockEnd(s1, s2, sampleFrames, latest, latestGain, contribution);
}

inline void JesoultPledol::loadStates(StereoPair (&s1)[3], StereoPair (&s2)[3]) const
{
    for (int s = 0; s < 3; ++s)
    {
        s1[s] = pairOf(bandStack[stateElement(s, 0)], bandStack[stateElement(s, 1)]);
        s2[s] = pairOf(bandStack[stateElement(s, 0) + 1], bandStack[stateElement(s, 1) + 1]);
    }
}

inline void JesoultPledol::keepBlockEnd(const StereoPair (&s1)[3], const StereoPair (&s2)[3],
                                        int32 sampleFrames, StereoPair latest, StereoPair latestGain,
                                        StereoPair contribution)
{
    for (int s = 0; s < 3; ++s)
        for (int channel = 0; channel < 2; ++channel)
        {
            bandStack[stateElement(s, channel)] = s1[s][channel];
            bandStack[stateElement(s, channel) + 1] = s2[s][channel];
        }
    if (sampleFrames > 0)
    {
        glide(0.0);
        bandStack[kBandLatestRight] = latest[1];
        bandStack[kBandLatestGainRight] = latestGain[1];
        bandStack[kBandOutput] = contribution[0];
        bandStack[kBandOutput + 1] = contribution[1];
    }
}
} // namespace taviromnivar::JesoultPledol
