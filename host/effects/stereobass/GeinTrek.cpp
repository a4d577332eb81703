#include "GeinTrek.h"

#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/ResidueChain.h"

#include <cmath>
#include <type_traits>

namespace taviromnivar::GeinTrek
{
TAVIR_REGISTER_EFFECT(GeinTrek, stereobass::kBassCategory, 48, true,
                      "GeinTrek is a fully featured bass doctor.", "2022-11-21", {})

namespace
{
// A tiny value from 0 to 16e-16 that a counter picks out of a chain of squares and
// remainders, added to the input so that silence never reaches the filters as zeros.
double residueInput(double input, int32& counter)
{
    const double residue = residueNoise(counter);
    double x = input + residue;
    if (x < 1.2e-38 && -x < 1.2e-38) x = x - residue;
    return x;
}

using Mask = decltype(StereoPair{} < StereoPair{});

StereoPair magnitude(StereoPair v)
{
    const Mask magnitudeBits = {0x7fffffffffffffff, 0x7fffffffffffffff};
    return reinterpret_cast<StereoPair>(reinterpret_cast<Mask>(v) & magnitudeBits);
}

// Both channels' subsonic cascades (the first 22 filters of each low band, the left
// channel's in one lane and the right's in the other) and stereobass::grind on both
// channels' highs, the two interleaved: they do not depend on each other, and each
// takes the steps it takes alone. Gives the cascades' outputs and the grind.
void cascadeAndGrind(double (&filterL)[26], double (&filterR)[26], StereoPair lows, StereoPair highs,
                     const stereobass::BassDoctorSettings& s, StereoPair& cascaded, StereoPair& ground)
{
    const StereoPair low = splat<StereoPair>(-1.0);
    const StereoPair high = splat<StereoPair>(1.0);
    // As std::clamp picks: below the low end the low end, above the high end the high end.
    StereoPair y = highs < low ? low : (high < highs ? high : highs);
    double c = s.grindDepth;
    const auto bend = [&]
    {
        c = c - 0.6;
        const StereoPair k = magnitude(y) * 0.6;
        y = (y - k * y * k) * 1.6;
    };
    StereoPair z = lows;
    for (int i = 0; i < 22; ++i)
    {
        StereoPair f = pairOf(filterL[i], filterR[i]);
        f = z * s.m + s.M * f;
        filterL[i] = f[0];
        filterR[i] = f[1];
        z = z - f;
        if (c > 0.6) bend();
    }
    while (c > 0.6) bend();
    const StereoPair k = magnitude(y) * c;
    cascaded = z;
    ground = (y - k * y * k) * (c + 1.0);
}
} // namespace

template <typename T> void GeinTrek::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    stereobass::BassDoctorSettings s;
    s.startBlock(param, sampleRate);
    channelL.low.carryCascadeTo(s.m);
    channelR.low.carryCascadeTo(s.m);
    int32& counterL = std::is_same_v<T, float> ? residueCountFloatL : residueCountDoubleL;
    int32& counterR = std::is_same_v<T, float> ? residueCountFloatR : residueCountDoubleR;

    // A channel's steps in two parts, either side of the subsonic cascades and the grind,
    // which run on both channels at once between them.
    struct Front
    {
        double x;
        double highs;
        double lows;
        double bleed;
    };
    auto channelFront = [&](Channel& ch, double input, int32& counter)
    {
        Front f{};
        f.x = residueInput(input, counter);
        f.bleed = stereobass::followLevel(ch.inputLevel, std::fabs(f.x * 10.0), s.scale);
        f.highs = stereobass::crossoverHighs(f.x, ch.split, flip, s);
        f.lows = f.x - f.highs;
        ch.low.octave.step(f.lows);
        return f;
    };
    auto channelBack = [&](Channel& ch, const Front& f, double cascaded, double grind, uint32 seed)
    {
        const stereobass::RandomShares shares(seed);
        double trimmedBass = 0.0;
        double trimmedSub = 0.0;
        ch.low.generateFrom(cascaded, slot, shares, f.bleed, s, trimmedBass, trimmedSub);
        double bassTerm = 0.0;
        double subTerm = 0.0;
        ch.low.mixTerms(trimmedBass, trimmedSub, s, bassTerm, subTerm);
        const double out = bassTerm + grind * s.grindGain + subTerm;
        // An undefined sample would stay in the filters and generators for ever.
        if (!std::isfinite(out) || !ch.low.finite()) ch = Channel{};
        return stereobass::dryWetBlend(f.x, out, s.wet);
    };

    stereobass::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            const Front frontL = channelFront(channelL, left, counterL);
            const Front frontR = channelFront(channelR, right, counterR);
            StereoPair cascaded;
            StereoPair grind;
            cascadeAndGrind(channelL.low.filter, channelR.low.filter, pairOf(frontL.lows, frontR.lows),
                            pairOf(frontL.highs, frontR.highs), s, cascaded, grind);
            left = channelBack(channelL, frontL, cascaded[0], grind[0], ditherSeedL);
            right = channelBack(channelR, frontR, cascaded[1], grind[1], ditherSeedR);
            flip = !flip;
            slot = stereobass::nextGeneratorSlot(slot);
        },
        kUnguardedFrame);
}

template void GeinTrek::processSamples<float>(float**, float**, int32);
template void GeinTrek::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GeinTrek
