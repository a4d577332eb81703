// A chorus on one swept tap with the same sweep on both channels; at full wet, a vibrato.
#pragma once

#include "ModulatedDelayCommon.h"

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

        ambience::processFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                [&](double& sampleL, double& sampleR)
                                {
                                    const double inL = ambience::admitFinite(sampleL);
                                    const double inR = ambience::admitFinite(sampleR);
                                    const double gL = pairL.step(inL, flip);
                                    const double gR = pairR.step(inR, flip);
                                    const int32 w = Ring::position(writeIndex);
                                    ring.write(w, inL + gL * wet, inR + gR * wet);
                                    const double o = std::sin(sweep) * modulation + reach;
                                    --writeIndex;
                                    const double wetL = 0.5 * ring.readL(w, o);
                                    const double wetR = 0.5 * ring.readR(w, o);
                                    ambience::advanceSweep(sweep, speedInc);
                                    sampleL = ambience::wetMix(inL, wetL, wet);
                                    sampleR = ambience::wetMix(inR, wetR, wet);
                                    flip = !flip;
                                });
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
