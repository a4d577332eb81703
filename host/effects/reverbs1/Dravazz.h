// A large stereo reverb for pads and ambient space: a slowly drifting pitch detune, a
// one-pole low-pass either side of a network of twelve delay lines per channel in three
// stages of four, each stage mixed by subtracting the other three lines, the last one
// fed back across the channels into the first. One size control scales every line.
#pragma once

#include "ReverbFrame.h"

namespace taviromnivar::Dravazz
{
inline constexpr EffectParam kParams[] = {
    numberParam("Replace", "", 0.5f), numberParam("Brightness", "", 0.5f), numberParam("Detune", "", 0.5f),
    numberParam("Bigness", "", 1.0f), numberParam("Dry/Wet", "", 1.0f),
};

class Dravazz : public EffectFrame<Dravazz, kParams>
{
public:
    static constexpr const char* effectName = "Dravazz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kReplace,
        kBrightness,
        kDetune,
        kBigness,
        kDryWet
    };

    // One run of the delay network on the two filtered inputs; gives the two outputs.
    void runNetwork(double& valueL, double& valueR, double regen);
    // The modulation line read ahead of its write position by a fractional offset.
    static double detunedRead(const double* line, int32 position, int32 length, double offset);

    double preFilterL = 0.0;
    double postFilterL = 0.0;
    double preFilterR = 0.0;
    double postFilterR = 0.0;

    // Stage 1.
    reverb::DelayLinePair<6480> lineI;
    reverb::DelayLinePair<3660> lineJ;
    reverb::DelayLinePair<1720> lineK;
    reverb::DelayLinePair<680> lineL;
    // Stage 2.
    reverb::DelayLinePair<9700> lineA;
    reverb::DelayLinePair<6000> lineB;
    reverb::DelayLinePair<2320> lineC;
    reverb::DelayLinePair<940> lineD;
    // Stage 3.
    reverb::DelayLinePair<15220> lineE;
    reverb::DelayLinePair<8460> lineF;
    reverb::DelayLinePair<4540> lineG;
    reverb::DelayLinePair<3200> lineH;
    // The detune line, always 256 long.
    reverb::DelayLinePair<3111> lineM;

    double detuneRate = 429496.7295;
    double detunePhase = 3.0;
    // What each channel's last stage hands to the other channel's first stage.
    double feedbackL[4] = {};
    double feedbackR[4] = {};
    reverb::UndersamplingCycle<7> cycle;
};
} // namespace taviromnivar::Dravazz
