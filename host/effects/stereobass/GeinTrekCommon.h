// What the two full bass doctors share: their ten controls, the block's coefficients,
// the three-pole crossover on alternating banks, the stack of cubic grind stages on
// the high band, and the low-band path (subsonic cascade, bass generator, trims, sub
// generator) that one runs per channel and the other once on the mono low band.
#pragma once

#include "BassGeneratorCommon.h"

#include <algorithm>
#include <cmath>
#include "host/effects/shared/OnePole.h"

namespace taviromnivar::stereobass
{
inline constexpr EffectParam kBassDoctorParams[] = {
    numberParam("TGrind", "", 0.9f),
    numberParam("Grd/Out", "", 0.5f, bipolarDisplay, bipolarFromText),
    numberParam("XOver", "", 0.74f),
    numberParam("BsDrive", "", 1.0f),
    numberParam("BsVoice", "", 0.95f),
    numberParam("BassOut", "", 0.5f, bipolarDisplay, bipolarFromText),
    numberParam("SbDrive", "", 0.2f),
    numberParam("SbVoice", "", 0.2f),
    numberParam("SubOut", "", 0.5f, bipolarDisplay, bipolarFromText),
    numberParam("Dry/Wet", "", 1.0f),
};

enum BassDoctorParam
{
    kTGrind,
    kGrdOut,
    kXOver,
    kBsDrive,
    kBsVoice,
    kBassOut,
    kSbDrive,
    kSbVoice,
    kSubOut,
    kDryWet
};

inline constexpr double kLowestCutVoice = 0.05;

struct BassDoctorSettings
{
    double scale = 1.0; // the rate's
    double grindDepth = 0.0;
    double f = 0.0; // crossover coefficient
    double u = 0.0;
    double g = 0.0; // bass voice: the bass generator's cubic coefficient
    double m = 0.0; // bass cut
    double M = 0.0;
    double h = 0.0; // sub voice: the sub generator's cubic coefficient
    double l = 0.0; // sub cut
    double bassDrive = 0.0;
    double subDrive = 0.0;
    double wet = 1.0;
    double grindGain = 0.0;
    double bassGain = 0.0;
    double subGain = 0.0;

    template <std::size_t N> void startBlock(const float (&p)[N], float sampleRate)
    {
        static_assert(N == 10);
        scale = overallScale(sampleRate);
        // The number of grind stages follows "TGrind" within its range; a value beyond it
        // must not turn the stage loop into a practically endless one.
        grindDepth = std::pow(unitRange(p[kTGrind]) * 3.0, 2.0);
        f = (static_cast<double>(p[kXOver]) * 0.33 + 0.1) / scale;
        u = 1.0 - f;
        g = (static_cast<double>(p[kBsVoice]) * 0.1 + 0.0001) / scale;
        // The bass cut follows "BsVoice" down to kLowestCutVoice. Below it the subsonic
        // cascade and the trims would take tens of seconds to settle, and the generator,
        // barely limited there, would leave what it held at the end of loud input as an
        // offset far beyond full scale for a minute or more.
        m = std::max(g, (kLowestCutVoice * 0.1 + 0.0001) / scale) / 44.1;
        M = 1.0 - m;
        h = (static_cast<double>(p[kSbVoice]) * 0.1 + 0.0001) / scale;
        // The sub's trims follow "SbVoice" down to the same voice: below it the sub
        // generator's swing after loud input stayed in the output as an offset of a tenth
        // of full scale and more for many seconds.
        l = std::max(h, (kLowestCutVoice * 0.1 + 0.0001) / scale) / 44.1;
        bassDrive = static_cast<double>(p[kBsDrive]) * 0.1;
        subDrive = static_cast<double>(p[kSbDrive]) * 0.1;
        wet = static_cast<double>(p[kDryWet]);
        grindGain = 2.0 * static_cast<double>(p[kGrdOut]) - 1.0;
        bassGain = 2.0 * static_cast<double>(p[kBassOut]) - 1.0;
        subGain = 2.0 * static_cast<double>(p[kSubOut]) - 1.0;
    }
};

// The crossover of one channel: three cascaded one-poles on bank A (flip true) or bank
// B of the six states; returns the high band.
inline double crossoverHighs(double x, double (&split)[6], bool flip, const BassDoctorSettings& s)
{
    const int bank = flip ? 0 : 1;
    double& s1 = split[bank];
    double& s2 = split[2 + bank];
    double& s3 = split[4 + bank];
    s1 = s.u * s1 + x * s.f;
    s2 = s.u * s2 + (x - s1) * s.f;
    s3 = s.u * s3 + (x - s1 - s2) * s.f;
    return x - s1 - s2 - s3;
}

inline double grind(double highs, double depth)
{
    double y = std::clamp(highs, -1.0, 1.0);
    double c = depth;
    while (c > 0.6)
    {
        c = c - 0.6;
        const double k = std::fabs(y) * 0.6;
        y = (y - k * y * k) * 1.6;
    }
    const double k = std::fabs(y) * c;
    return (y - k * y * k) * (c + 1.0);
}

// The state of one low-band path.
struct BassDoctorLowBand
{
    OctaveDivider octave;
    double bassSlot[3] = {};
    double subSlot[3] = {};
    double prevBass = 0.0;
    double prevSub = 0.0;
    // [0] to [21] the subsonic cascade, [22] and [23] the bass trim, [24] the bass
    // split, [25] the sub trim.
    double filter[26] = {};
    // The bass cut the subsonic cascade's states were written under; 0 before the first block.
    double cascadeCut = 0.0;

    // At a block's start: the subsonic cascade's states carried to a lower bass cut. Each
    // holds its stage's input averaged over the last 1 / m frames; under a lower cut the
    // average spans more frames, of which those the old one held are m / (old m), and the
    // earlier ones, which it forgot, are taken at 0, as for a low band without a steady offset.
    // Left as they stood, the states of a high cut rang through the 22 stages at the low
    // one for seconds, and the bass generator took that ringing up into a swing it bled
    // away only slowly. A raised cut lets its states go sooner and takes them as they are.
    void carryCascadeTo(double m)
    {
        if (m < cascadeCut)
        {
            const double carried = m / cascadeCut;
            for (int i = 0; i < 22; ++i) filter[i] *= carried;
        }
        cascadeCut = m;
    }

    // The subsonic cascade, the bass generator, the trims and the sub generator, from
    // the low band; the sub-octave sign must have seen this frame's low band already.
    // Gives the trimmed bass and the trimmed sub.
    void generate(double lows, int32 slot, const RandomShares& shares, double bleed,
                  const BassDoctorSettings& s, double& trimmedBass, double& trimmedSub)
    {
        double z = lows;
        for (int i = 0; i < 22; ++i)
        {
            filter[i] = z * s.m + s.M * filter[i];
            z = z - filter[i];
        }
        generateFrom(z, slot, shares, bleed, s, trimmedBass, trimmedSub);
    }

    // generate's steps after the subsonic cascade, from its output z.
    void generateFrom(double z, int32 slot, const RandomShares& shares, double bleed,
                      const BassDoctorSettings& s, double& trimmedBass, double& trimmedSub)
    {
        const double bassIn = z * s.bassDrive;
        double bass = 0.0;
        if (isGeneratorSlot(slot)) bass = generatorStep(bassSlot, slot, bassIn, s.g, shares, bleed);
        filter[22] = s.M * filter[22] + s.m * bass;
        filter[23] = (bass - filter[22]) * s.m + s.M * filter[23];
        trimmedBass = bass - filter[22] - filter[23];
        onePoleToward(filter[24], trimmedBass, s.l);
        double rect = std::fabs(trimmedBass - filter[24]);
        if (!octave.positive) rect = -rect;
        double sub = rect;
        if (isGeneratorSlot(slot)) sub = generatorStep(subSlot, slot, s.subDrive * rect, s.h, shares, bleed);
        onePoleToward(filter[25], sub, s.l);
        trimmedSub = sub - filter[25];
    }

    // The bass and sub terms of the mix, from this frame's and the previous frame's
    // trimmed values; the previous ones then move on.
    void mixTerms(double trimmedBass, double trimmedSub, const BassDoctorSettings& s, double& bassTerm,
                  double& subTerm)
    {
        bassTerm = (trimmedBass + prevBass) * s.bassGain;
        subTerm = (trimmedSub + prevSub) * s.subGain;
        prevBass = trimmedBass;
        prevSub = trimmedSub;
    }

    bool finite() const { return std::isfinite(prevBass) && std::isfinite(prevSub); }
};

} // namespace taviromnivar::stereobass
