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

// stereobass::grind on both lanes of a pair at once, each lane taking its steps.
StereoPair grindPair(StereoPair highs, double depth)
{
    using Mask = decltype(StereoPair{} < StereoPair{});
    const Mask magnitudeBits = {0x7fffffffffffffff, 0x7fffffffffffffff};
    const auto magnitude = [&](StereoPair v)
    { return reinterpret_cast<StereoPair>(reinterpret_cast<Mask>(v) & magnitudeBits); };
    const StereoPair low = splat<StereoPair>(-1.0);
    const StereoPair high = splat<StereoPair>(1.0);
    // As std::clamp picks: below the low end the low end, above the high end the high end.
    StereoPair y = highs < low ? low : (high < highs ? high : highs);
    double c = depth;
    while (c > 0.6)
    {
        c = c - 0.6;
        const StereoPair k = magnitude(y) * 0.6;
        y = (y - k * y * k) * 1.6;
    }
    const StereoPair k = magnitude(y) * c;
    return (y - k * y * k) * (c + 1.0);
}
} // namespace

template <typename T> void GeinTrek::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    stereobass::BassDoctorSettings s;
    s.startBlock(param, sampleRate);
    int32& counterL = std::is_same_v<T, float> ? residueCountFloatL : residueCountDoubleL;
    int32& counterR = std::is_same_v<T, float> ? residueCountFloatR : residueCountDoubleR;

    // A channel's steps but the grind, which runs on both channels at once between them.
    struct Front
    {
        double x;
        double highs;
        double bassTerm;
        double subTerm;
    };
    auto channelFront = [&](Channel& ch, double input, int32& counter, uint32 seed)
    {
        Front f{};
        f.x = residueInput(input, counter);
        const double bleed = stereobass::followLevel(ch.inputLevel, std::fabs(f.x * 10.0));
        f.highs = stereobass::crossoverHighs(f.x, ch.split, flip, s);
        const double lows = f.x - f.highs;
        ch.low.octave.step(lows);
        const stereobass::RandomShares shares(seed);
        double trimmedBass = 0.0;
        double trimmedSub = 0.0;
        ch.low.generate(lows, slot, shares, bleed, s, trimmedBass, trimmedSub);
        ch.low.mixTerms(trimmedBass, trimmedSub, s, f.bassTerm, f.subTerm);
        return f;
    };
    auto channelBack = [&](Channel& ch, const Front& f, double grind)
    {
        const double out = f.bassTerm + grind * s.grindGain + f.subTerm;
        // An undefined sample would stay in the filters and generators for ever.
        if (!std::isfinite(out) || !ch.low.finite()) ch = Channel{};
        return stereobass::dryWetBlend(f.x, out, s.wet);
    };

    stereobass::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            const Front frontL = channelFront(channelL, left, counterL, ditherSeedL);
            const Front frontR = channelFront(channelR, right, counterR, ditherSeedR);
            const StereoPair grind = grindPair(pairOf(frontL.highs, frontR.highs), s.grindDepth);
            left = channelBack(channelL, frontL, grind[0]);
            right = channelBack(channelR, frontR, grind[1]);
            flip = !flip;
            slot = stereobass::nextGeneratorSlot(slot);
        },
        kUnguardedFrame);
}

template void GeinTrek::processSamples<float>(float**, float**, int32);
template void GeinTrek::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GeinTrek
