// A chorus on one swept tap with the same sweep on both channels; at full wet, a vibrato.
#pragma once

#include "ModulatedDelayCommon.h"

#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Zhoavoum
{
enum
{
    kSpeed,
    kRange,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Speed", " ", 0.5f),
    numberParam("Range", " ", 0.5f),
    numberParam("Dry/Wet", " ", 0.5f),
};
static_assert(std::size(kParams) == kParamCount);

class Zhoavoum : public EffectFrame<Zhoavoum, kParams>
{
public:
    static constexpr const char* effectName = "Zhoavoum";
    static constexpr int32 kPeriod = 8176;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // Speed and range are held to 0..1, the range the sweep and the ring are made for.
        const double speedInc = std::pow(unitRange(param[kSpeed]), 4.0) * 0.001 * overallScale(sampleRate);
        const double reach = std::pow(unitRange(param[kRange]), 4.0) * kPeriod * 0.499;
        const double wet = param[kDryWet];
        const double modulation = wet * reach;
        const double leak = alternatingPairLeakAt(sampleRate);

        // Both channels side by side, each lane with its channel's operations: the pair
        // filters held as one pair for the block, the ring read for both at one offset.
        AlternatingPairFilter<StereoPair> pair{pairOf(pairL.lastIn, pairR.lastIn),
                                               pairOf(pairL.pairA, pairR.pairA),
                                               pairOf(pairL.pairB, pairR.pairB)};
        processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                        [&](StereoPair& sample)
                                        {
                                            const StereoPair in = pairFiniteOrZero(sample);
                                            const StereoPair g = pair.step(in, flip, leak);
                                            const int32 w = Ring::position(writeIndex);
                                            const StereoPair written = in + g * wet;
                                            ring.write(w, written[0], written[1]);
                                            const double o = std::sin(sweep) * modulation + reach;
                                            --writeIndex;
                                            const StereoPair wetValue = 0.5 * ring.readBoth(w, o);
                                            ambience::advanceSweep(sweep, speedInc);
                                            sample =
                                                wet != 1.0 ? (1.0 - wet) * in + wet * wetValue : wetValue;
                                            flip = !flip;
                                        });
        pairL = {pair.lastIn[0], pair.pairA[0], pair.pairB[0]};
        pairR = {pair.lastIn[1], pair.pairA[1], pair.pairB[1]};
    }

private:
    using Ring = ambience::MirroredRing<kPeriod, 16386>;
    Ring ring;
    double sweep = ambience::kQuarterTurn;
    int32 writeIndex = 0;
    ambience::PairFilter pairL;
    ambience::PairFilter pairR;
    bool flip = true;
};
} // namespace taviromnivar::Zhoavoum
