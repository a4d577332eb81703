// A pitch-shift doubler: one small pitch shifter per channel, detuned in opposite
// directions by the same amount, mixed with the dry input; at 88.2 kHz and above it
// runs at the reduced rate.
#pragma once

#include "PitchShiftCommon.h"

namespace taviromnivar::LoagrirvKvoabrael
{
// Maps the stored 0..1 value to a signed amount from -1 to 1, so the default 0.6 shows as 0.2 and
// 0.5 as 0.
inline double detuneShown(double v)
{
    return v * 2.0 - 1.0;
}
// Inverse of detuneShown for typed text: 0.2 gives (0.2 + 1) * 0.5 = 0.6. Change both together, or
// a typed value will not read back as entered.
inline double detuneFromText(double x)
{
    return (x + 1.0) * 0.5;
}

enum
{
    kDetune,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Detune", "", 0.6f, detuneShown, detuneFromText),
    numberParam("Dry/Wet", "", 0.6f),
};
// Only the count is checked here; the enumerators index param, so their order must also follow the
// table.
static_assert(std::size(kParams) == kParamCount);

class LoagrirvKvoabrael : public EffectFrame<LoagrirvKvoabrael, kParams>
{
public:
    static constexpr const char* effectName = "LoagrirvKvoabrael";

    LoagrirvKvoabrael() { reduced.doubledNew = true; }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const int32 cycleEnd = reduced.begin(sampleRate);
        // The pair filters step inside the reduced cycle, so their leak is worked out for the
        // divided rate: a cycleEnd of 2 at 96 kHz gives 48 kHz.
        const double leak = alternatingPairLeakAt(sampleRate / cycleEnd);
        const ambience::DetuneSpeeds speed(param[kDetune]);
        // The marker equals kPitchRing once both shifters are laid out, so later blocks skip this
        // and leave the running shifters as they are.
        if (tapLayoutMarker != ambience::kPitchRing)
        {
            shifterL.layOut();
            shifterR.layOut();
            tapLayoutMarker = ambience::kPitchRing;
        }
        const double wet = param[kDryWet];

        ambience::processFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                [&](double& sampleL, double& sampleR)
                                {
                                    // Both inputs are copied first because the step writes its
                                    // results into sampleL and sampleR.
                                    const double inL = ambience::admitFinite(sampleL);
                                    const double inR = ambience::admitFinite(sampleR);
                                    reduced.step(sampleL, sampleR,
                                                 [&](double& mixL, double& mixR)
                                                 {
                                                     const double vL = inL + pairL.step(inL, flip, leak);
                                                     const double vR = inR + pairR.step(inR, flip, leak);
                                                     // One flip serves both channels and turns only after
                                                     // both filters have stepped, which keeps left and
                                                     // right on the same phase.
                                                     flip = !flip;
                                                     const double shiftedL = shifterL.process(vL, speed.left);
                                                     const double shiftedR =
                                                         shifterR.process(vR, speed.right);
                                                     // Dry is blended inside the step, so it passes
                                                     // through the same rate reduction as the shifted
                                                     // signal. At wet 0.6 the sum is 0.4 dry plus 0.6
                                                     // shifted.
                                                     mixL = (1.0 - wet) * inL + wet * shiftedL;
                                                     mixR = (1.0 - wet) * inR + wet * shiftedR;
                                                 });
                                });
    }

private:
    ambience::PitchShifter<false> shifterL;
    ambience::PitchShifter<false> shifterR;
    int32 tapLayoutMarker = 643;
    ambience::PairFilter pairL;
    ambience::PairFilter pairR;
    bool flip = false;
    ambience::ReducedRate reduced;
};
} // namespace taviromnivar::LoagrirvKvoabrael
