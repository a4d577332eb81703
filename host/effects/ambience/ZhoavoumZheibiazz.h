// A multi-tap chorus: four taps at one to four times the base offset, swept by one sweep
// at phases a radian apart, averaged.
#pragma once

#include "ModulatedDelayCommon.h"

namespace taviromnivar::ZhoavoumZheibiazz
{
enum
{
    kSpeed,
    kRange,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Speed", "", 0.5f),
    numberParam("Range", "", 0.5f),
    numberParam("Dry/Wet", "", 0.8f),
};
// A row added to only one of the enum and the table stops the build. Their order is not checked,
// though param[] is read by the enum's values.
static_assert(std::size(kParams) == kParamCount);

// Both channels share one ring, one write index and one sweep, while each has its own pair filter.
// A frame filters, writes, moves the index down, reads the four taps and only then advances the
// sweep, so both channels' taps see the same phase.
class ZhoavoumZheibiazz : public EffectFrame<ZhoavoumZheibiazz, kParams>
{
public:
    static constexpr const char* effectName = "ZhoavoumZheibiazz";
    // Scales the tap offsets as well as sizing the ring: the farthest tap reaches 5 * 0.12 of it,
    // about 4906, while wet is at most 1.
    static constexpr int32 kPeriod = 8176;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // Speed and range are held to 0..1, the range the sweep and the ring are made for.
        const double speedInc = std::pow(unitRange(param[kSpeed]), 3.0) * 0.001 * overallScale(sampleRate);
        // The cube gives finer control near 0: Range 0.5 makes a reach of 8176 * 0.12 / 8 =
        // 122.64, Range 1 makes 981.12.
        const double reach = std::pow(unitRange(param[kRange]), 3.0) * kPeriod * 0.12;
        const double wet = param[kDryWet];
        // With wet at most 1 the swing stays within the base offset, so the first tap's offset
        // does not go below 0: at Range 0.5 and wet 0.8 it moves between about 24.5 and 220.8.
        const double modulation = wet * reach;
        const double leak = alternatingPairLeakAt(sampleRate);

        ambience::processFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                [&](double& sampleL, double& sampleR)
                                {
                                    const double inL = ambience::admitFinite(sampleL);
                                    const double inR = ambience::admitFinite(sampleR);
                                    const double gL = pairL.step(inL, flip, leak);
                                    const double gR = pairR.step(inR, flip, leak);
                                    const int32 w = Ring::position(writeIndex);
                                    // Wet scales the filter's share here as well as the final mix,
                                    // so at 0 the ring takes the plain input.
                                    ring.write(w, inL + gL * wet, inR + gR * wet);
                                    --writeIndex;
                                    // The taps read from the position after this frame's decrement.
                                    double sumL = 0.0;
                                    double sumR = 0.0;
                                    for (int k = 0; k < 4; ++k)
                                    {
                                        const double o = std::sin(sweep + k) * modulation + (k + 1) * reach;
                                        const double rL = ring.readL(w - 1, o);
                                        const double rR = ring.readR(w - 1, o);
                                        sumL = k == 0 ? rL : sumL + rL;
                                        sumR = k == 0 ? rR : sumR + rR;
                                    }
                                    ambience::advanceSweep(sweep, speedInc);
                                    sampleL = ambience::wetMix(inL, 0.125 * sumL, wet);
                                    sampleR = ambience::wetMix(inR, 0.125 * sumR, wet);
                                    // Toggled after both channels have stepped, so their filters
                                    // get the same value within a frame.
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
} // namespace taviromnivar::ZhoavoumZheibiazz
