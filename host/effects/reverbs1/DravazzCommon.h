// What the Dravazz reverbs with a size control share: the drifting pitch detune on the
// way in, the one-pole low-passes either side of the network, and the network of twelve
// delay lines per channel in three stages of four, each stage mixed by subtracting the
// other three lines, the last one fed back across the channels into the first.
#pragma once

#include "StereoLines.h"

#include "host/effects/shared/ReverbFrame.h"
#include "host/effects/shared/StoppedMemory.h"

namespace taviromnivar::dravazz
{
// The working values of the five controls, once per processing call.
struct Settings
{
    double regen;
    double attenuate;
    double tone;
    // At the bottom of Brightness the filters' share is 1e-10: they stand still, and let go
    // of what they hold instead.
    StoppedMemoryRelease toneRelease;
    double drift;
    double size;
    double wet;
};

Settings mapControls(float replace, float brightness, float detune, float bigness, float dryWet,
                     double overallScale);

class Network
{
public:
    // Sets the twelve network lengths from the size, and the detune line's.
    void setLengths(double size);
    // The detune clock, the write and detuned read of the modulation line, and the input
    // filter; the seed draws the clock's rate for its next turn.
    void detuneAndFilter(double dryL, double dryR, const Settings& settings, uint32 seedL);
    // One run of the delay network on the two values; gives the two outputs.
    void runNetwork(double& valueL, double& valueR, double regen);
    // The output filter on the two values, then the mix with the dry signal.
    void filterAndMix(double& sampleL, double& sampleR, double valueL, double valueR,
                      const Settings& settings);

protected:
    // The modulation line read ahead of its write position by a fractional offset.
    static double detunedRead(const double* line, int32 position, int32 length, double offset);

    double preFilterL = 0.0;
    double postFilterL = 0.0;
    double preFilterR = 0.0;
    double postFilterR = 0.0;

    // Stage 1.
    reverbs1::StereoLine<6480> lineI;
    reverbs1::StereoLine<3660> lineJ;
    reverbs1::StereoLine<1720> lineK;
    reverbs1::StereoLine<680> lineL;
    // Stage 2.
    reverbs1::StereoLine<9700> lineA;
    reverbs1::StereoLine<6000> lineB;
    reverbs1::StereoLine<2320> lineC;
    reverbs1::StereoLine<940> lineD;
    // Stage 3.
    reverbs1::StereoLine<15220> lineE;
    reverbs1::StereoLine<8460> lineF;
    reverbs1::StereoLine<4540> lineG;
    reverbs1::StereoLine<3200> lineH;
    // The detune line, always 256 long.
    DelayLinePair<3111> lineM;

    double detuneRate = 429496.7295;
    double detunePhase = 3.0;
    // What each channel's last stage hands to the other channel's first stage.
    StereoPair feedback[4] = {};
};
} // namespace taviromnivar::dravazz
