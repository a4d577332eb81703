// A gliding lowpass or bandpass section whose direct input gain follows the signal: a0
// (and with it a2) is scaled by (1 + input x depth) each sample and held to a magnitude
// of 1, so large positive half-waves pass with more gain than negative ones. The mix can
// add the filtered signal to the dry one or subtract it.
#pragma once

#include "PassFilterFrame.h"
#include "host/effects/shared/TransposedStateCarry.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::JesoultGynGreik
{
using namespace passfilters;

enum
{
    kType,
    kFreq,
    kQ,
    kNonLin,
    kInvWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Type", "", 0.0f),
    numberParam("Freq", "", 0.5f, freqDisplay, freqFromText),
    numberParam("Q", "", 0.7071f, qDisplay, qFromText),
    numberParam("NonLin", "", 0.0f),
    numberParam("Inv/Wet", "", 1.0f, invWetDisplay, invWetFromText),
};

class JesoultGynGreik : public EffectFrame<JesoultGynGreik, kParams>
{
public:
    static constexpr const char* effectName = "JesoultGynGreik";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    BiquadRampStage biquad{};
    // The filter type of the glide's end, once there is one (kLowpass or kBandpass).
    int glideType = 0;
};

template <typename T> void JesoultGynGreik::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const bool bandpass = param[kType] > 0.5f;
    double frequency = (floatCube(param[kFreq]) * 0.9999 + 0.0001) * 0.499;
    if (frequency < 0.0001) frequency = 0.0001;
    double q = floatCube(param[kQ]) * 29.99 + 0.01;
    if (q < 0.0001) q = 0.0001;
    const double depth = std::pow(static_cast<double>(param[kNonLin]), 2.0);
    const double wet = static_cast<double>(param[kInvWet]) * 2.0 - 1.0;
    // The setting the glide starts from: the end of the last one.
    const double fromFrequency = biquad[kSectionFreq];
    const double fromQ = biquad[kSectionQ];
    const int type = bandpass ? kBandpass : kLowpass;
    startRamp(biquad, type, frequency, q);
    // A new type comes at once. A straight glide of the coefficients from one type to the
    // other, run in the new type's form, passed through sections of neither type: from the
    // bandpass to the lowpass at the top of Freq and Q it rang up to +77 dBFS, where either
    // type held peaks at +3. Both types share their feedback at one frequency and Q, and what
    // the states hold rings out through the feedback alone: the states are carried to the old
    // type at the new frequency and Q (where either moves), and then kept as they are, so the
    // new type goes on with what the old one was ringing. Carried from one type's spread to
    // the other's, a lowpass at the bottom of Q, whose slow pole holds the lift the
    // signal-following gain gives, filled the bandpass's slow pole far beyond what it ever
    // takes in: +23 dBFS where either type held peaks at +5.
    if (glideType != 0 && glideType != type)
    {
        const BiquadCoefficients before = BiquadCoefficients::from(&biquad[kRampStart]);
        for (int i = 0; i < 5; ++i)
            biquad[static_cast<std::size_t>(kRampStart + i)] = biquad[static_cast<std::size_t>(kRampEnd + i)];
        double oldType[5] = {};
        sectionCoefficients(glideType, frequency, q, oldType);
        const BiquadCoefficients retuned = BiquadCoefficients::from(oldType);
        carryTransposedState(before, retuned, biquad[kRampLeft], biquad[kRampLeft + 1]);
        carryTransposedState(before, retuned, biquad[kRampRight], biquad[kRampRight + 1]);
    }
    const double frames = sampleFrames;

    // Both channels run through the section side by side, one in each lane, its states in
    // pairs and the ends of the glide in locals for the block; the coefficients the update
    // reads glide two at a time, (a0, a1) and (b1, b2), each start * t + end * (1 - t).
    const auto coefficientPair = [&](int base, int first, int second)
    {
        return pairOf(biquad[static_cast<std::size_t>(base + first)],
                      biquad[static_cast<std::size_t>(base + second)]);
    };
    const StereoPair feedStart = coefficientPair(kRampStart, 0, 1);
    const StereoPair feedEnd = coefficientPair(kRampEnd, 0, 1);
    const StereoPair backStart = coefficientPair(kRampStart, 3, 4);
    const StereoPair backEnd = coefficientPair(kRampEnd, 3, 4);
    StereoPair s1 = pairOf(biquad[kRampLeft], biquad[kRampRight]);
    StereoPair s2 = pairOf(biquad[kRampLeft + 1], biquad[kRampRight + 1]);
    const StereoPair one = splat<StereoPair>(1.0);
    int32 framesLeft = sampleFrames;

    // The filter type and the mix are the block's: each form of the frame is its own loop.
    // The frames are read, guarded, stepped and dithered as pairs, and the whole block takes
    // the AVX forms where the processor has them.
    // While the coefficients glide, the states are carried to each frame's section (its
    // direct gain as designed, before the signal scales it) as where they stand within what
    // the input gives them: left at the weights of the frame before, a glide of "Freq" from
    // the top to the bottom at the default Q swelled to some 50 dB above full scale.
    // A glide of the frequency or the Q within one type passes through the sections of that
    // type between the two settings; a change of the type alone glides the coefficients.
    GlidingSpread spread;
    if (rampMoves(biquad)) spread.startAt(workingCoefficients(biquad));
    const bool designed = spread.last.usable && glideType == type && fromFrequency > 0.0 && fromQ > 0.0;
    glideType = type;
    const auto run = [&]<bool Bandpass, bool Adding, bool Glides>(
                         std::bool_constant<Bandpass>, std::bool_constant<Adding>, std::bool_constant<Glides>)
    {
        processFramePairs<T>(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](StereoPair& x)
            {
                --framesLeft;
                const double t = static_cast<double>(framesLeft) / frames;
                const double rest = 1.0 - t;
                StereoPair feed = feedStart * t + feedEnd * rest;
                StereoPair back = backStart * t + backEnd * rest;
                if constexpr (Glides)
                {
                    if (designed)
                    {
                        const BiquadCoefficients c =
                            designedGlideAt(type, fromFrequency, frequency, fromQ, q, t);
                        feed = pairOf(c.a0, c.a1);
                        back = pairOf(c.b1, c.b2);
                    }
                    const TransposedCarry carry =
                        spread.carryTo({feed[0], feed[1], Bandpass ? -feed[0] : feed[0], back[0], back[1]});
                    if (carry.moves) carry.apply(s1, s2);
                }
                // The section update with the signal-following direct gain, held at a
                // magnitude of 1: the packed smaller of 1 and the gain is 1 where the gain is
                // above 1 and the gain otherwise (a non-number included).
                const StereoPair gain = reinterpret_cast<StereoPair>(
                    _mm_min_pd(reinterpret_cast<__m128d>(one),
                               reinterpret_cast<__m128d>(pairMagnitude((x * depth + one) * feed[0]))));
                //
                // The lowpass's middle weight follows the direct gain too, so that the gain
                // scales the whole of the input each section term takes: left at its designed
                // weight, its two outer weights, moving with the signal, no longer matched it,
                // and near half the rate, where the three weights cancel, what they left the
                // resonance lifted by up to some 90 dB (+83 dBFS on noise with every control
                // at 1). Where the gain is the designed one (NonLin 0) the weight is as
                // designed, to the bit; the bandpass has none.
                const StereoPair y = gain * x + s1;
                if constexpr (Bandpass)
                    s1 = (feed[1] * x - y * back[0]) + s2;
                else
                    s1 = (feed[1] * (gain / feed[0]) * x - y * back[0]) + s2;
                s2 = (Bandpass ? -gain : gain) * x - y * back[1];
                if constexpr (Adding)
                    x = y * wet + (1.0 - wet) * x;
                else
                    x = y * wet + x;
            },
            kSilencingFrame);
    };
    const bool adding = wet > 0.0;
    const auto runGliding = [&](auto bandpassForm, auto addingForm)
    {
        if (spread.last.usable)
            run(bandpassForm, addingForm, std::true_type{});
        else
            run(bandpassForm, addingForm, std::false_type{});
    };
    if (bandpass)
    {
        if (adding)
            inWideLanesWherePresent([&] { runGliding(std::true_type{}, std::true_type{}); });
        else
            inWideLanesWherePresent([&] { runGliding(std::true_type{}, std::false_type{}); });
    }
    else
    {
        if (adding)
            inWideLanesWherePresent([&] { runGliding(std::false_type{}, std::true_type{}); });
        else
            inWideLanesWherePresent([&] { runGliding(std::false_type{}, std::false_type{}); });
    }

    biquad[kRampLeft] = s1[0];
    biquad[kRampRight] = s1[1];
    biquad[kRampLeft + 1] = s2[0];
    biquad[kRampRight + 1] = s2[1];
    // The working coefficients of the block's last frame, as the frame-by-frame glide leaves them.
    if (sampleFrames > 0) rampCoefficients(biquad, 0.0);
}
} // namespace taviromnivar::JesoultGynGreik
