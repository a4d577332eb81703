#include "GeinTrek.h"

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
} // namespace

template <typename T> void GeinTrek::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    stereobass::BassDoctorSettings s;
    s.startBlock(param, sampleRate);
    int32& counterL = std::is_same_v<T, float> ? residueCountFloatL : residueCountDoubleL;
    int32& counterR = std::is_same_v<T, float> ? residueCountFloatR : residueCountDoubleR;

    auto channelStep = [&](Channel& ch, double input, int32& counter, uint32 seed)
    {
        const double x = residueInput(input, counter);
        const double bleed = stereobass::followLevel(ch.inputLevel, std::fabs(x * 10.0));
        const double highs = stereobass::crossoverHighs(x, ch.split, flip, s);
        const double lows = x - highs;
        const double grind = stereobass::grind(highs, s.grindDepth);
        ch.low.octave.step(lows);
        const stereobass::RandomShares shares(seed);
        double trimmedBass = 0.0;
        double trimmedSub = 0.0;
        ch.low.generate(lows, slot, shares, bleed, s, trimmedBass, trimmedSub);
        double bassTerm = 0.0;
        double subTerm = 0.0;
        ch.low.mixTerms(trimmedBass, trimmedSub, s, bassTerm, subTerm);
        const double out = bassTerm + grind * s.grindGain + subTerm;
        // An undefined sample would stay in the filters and generators for ever.
        if (!std::isfinite(out) || !ch.low.finite()) ch = Channel{};
        return stereobass::dryWetBlend(x, out, s.wet);
    };

    stereobass::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            left = channelStep(channelL, left, counterL, ditherSeedL);
            right = channelStep(channelR, right, counterR, ditherSeedR);
            flip = !flip;
            slot = stereobass::nextGeneratorSlot(slot);
        },
        kUnguardedFrame);
}

template void GeinTrek::processSamples<float>(float**, float**, int32);
template void GeinTrek::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GeinTrek
