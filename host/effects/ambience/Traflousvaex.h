// A stereo doubler: each channel through its own long delay and then a small pitch
// shifter, the left detuned down and the right up; the shifted signal feeds back into
// both delays with a golden-ratio split between its own channel and the other.
#pragma once

#include "PitchShiftCommon.h"

namespace taviromnivar::Traflousvaex
{
// Maps the stored 0..1 onto -1..1 for display, so the default 0.2 reads -0.6.
inline double detuneShown(double v)
{
    return v * 2.0 - 1.0;
}
// The inverse of detuneShown: a typed -0.6 is stored as (-0.6 + 1) * 0.5 = 0.2.
inline double detuneFromText(double x)
{
    return (x + 1.0) * 0.5;
}

// These index param, so they must keep the order of kParams; the assertion below compares only the
// counts.
enum
{
    kDetune,
    kDelayL,
    kDelayR,
    kFeedbk,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Detune", "", 0.2f, detuneShown, detuneFromText),
    numberParam("Delay L", "sec", 0.1f),
    numberParam("Delay R", "sec", 0.2f),
    numberParam("Feedbk", "", 0.0f),
    numberParam("Dry/Wet", "", 0.6f),
};
static_assert(std::size(kParams) == kParamCount);

// Each block derives its settings once, then every step writes both rings, reads both echoes,
// shifts them and keeps the results for the next step's feedback.
class Traflousvaex : public EffectFrame<Traflousvaex, kParams>
{
public:
    static constexpr const char* effectName = "Traflousvaex";
    // The ring covers positions 1..48005; position 0 is neither written nor read.
    static constexpr int32 kRingTop = 48005;

    Traflousvaex() { reduced.doubledNew = true; }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const int32 cycleEnd = reduced.begin(sampleRate);
        // The steps run at the sample rate divided by cycleEnd, so begin has to come first, and
        // both the leak and the delay range are taken at the divided rate.
        const double leak = alternatingPairLeakAt(sampleRate / cycleEnd);
        const ambience::DetuneSpeeds speed(param[kDetune]);
        // The longest delay in steps, about one second at rates up to 48 kHz: with cycleEnd 1,
        // 44100 / 48001 * 48000 truncates to 44099. The cap of 0.99999 keeps base at 47999 or
        // below, less than the 48005 positions of the ring.
        const int32 base = static_cast<int32>(
            std::fmax(0.0, std::fmin(0.99999, static_cast<double>(sampleRate / static_cast<float>(cycleEnd)) /
                                                  48001.0)) *
            48000.0);
        // The delays and the feedback are held to 0..1: beyond them a read would leave the
        // ring, or the loop would grow without bound.
        const int32 delayLSamples =
            static_cast<int32>(static_cast<float>(base) * static_cast<float>(unitRange(param[kDelayL])));
        const int32 delayRSamples =
            static_cast<int32>(static_cast<float>(base) * static_cast<float>(unitRange(param[kDelayR])));
        // The marker starts at 0 and holds kPitchRing once the shifters are laid out, so later
        // blocks do not lay them out again.
        if (tapLayoutMarker != ambience::kPitchRing)
        {
            shifterL.layOut();
            shifterR.layOut();
            tapLayoutMarker = ambience::kPitchRing;
        }
        const double feedbk = unitRange(param[kFeedbk]);
        // The two shares add up to feedbk: at 0.5 a channel gets about 0.309 of its own shifted
        // signal and 0.191 of the other's.
        const double feedMain = feedbk * 0.6180339887498949;
        const double feedCross = feedbk * 0.3819660112501051;
        const double wet = param[kDryWet];

        ambience::processFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                [&](double& sampleL, double& sampleR)
                                {
                                    const double inL = ambience::admitFinite(sampleL);
                                    const double inR = ambience::admitFinite(sampleR);
                                    reduced.step(
                                        sampleL, sampleR,
                                        [&](double& mixL, double& mixR)
                                        {
                                            const double gL = pairL.step(inL, flip, leak);
                                            const double gR = pairR.step(inR, flip, leak);
                                            // Turned only after both channels have stepped, so
                                            // left and right see the same value.
                                            flip = !flip;
                                            // writeIndex runs down; the initial 0 and the 0
                                            // reached after position 1 both go to the top.
                                            if (writeIndex < 1 || writeIndex > kRingTop)
                                                writeIndex = kRingTop;
                                            // feedbackL and feedbackR still hold the previous
                                            // step's shifted values here, for both rings alike.
                                            bufferL[writeIndex] =
                                                inL + gL + feedbackL * feedMain + feedbackR * feedCross;
                                            bufferR[writeIndex] =
                                                inR + gR + feedbackR * feedMain + feedbackL * feedCross;
                                            // Because writing runs downwards, the value from
                                            // delayLSamples steps ago lies that many positions
                                            // higher. Writing at 48000 with a delay of 4409 gives
                                            // 52409, which wraps to 4404. A delay of 0 reads the
                                            // value just written.
                                            int32 p = writeIndex + delayLSamples;
                                            if (p > kRingTop) p -= kRingTop;
                                            const double echoL = bufferL[p];
                                            p = writeIndex + delayRSamples;
                                            if (p > kRingTop) p -= kRingTop;
                                            const double echoR = bufferR[p];
                                            --writeIndex;
                                            const double shiftedL = shifterL.process(echoL, speed.left);
                                            const double shiftedR = shifterR.process(echoR, speed.right);
                                            feedbackL = shiftedL;
                                            feedbackR = shiftedR;
                                            mixL = (1.0 - wet) * inL + wet * shiftedL;
                                            mixR = (1.0 - wet) * inR + wet * shiftedR;
                                        });
                                });
    }

private:
    double bufferL[48010] = {};
    double bufferR[48010] = {};
    int32 writeIndex = 0;
    ambience::PitchShifter<true> shifterL;
    ambience::PitchShifter<true> shifterR;
    int32 tapLayoutMarker = 0;
    double feedbackL = 0.0;
    double feedbackR = 0.0;
    ambience::PairFilter pairL;
    ambience::PairFilter pairR;
    bool flip = false;
    ambience::ReducedRate reduced;
};
} // namespace taviromnivar::Traflousvaex
