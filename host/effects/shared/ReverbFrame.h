// What the reverbs share: the per-frame outer loop with its guard and final dither,
// the two-channel delay line whose channels share one position and one length, the
// four-by-four mixing matrix, and the undersampling cycle that runs a reverb network
// once every few frames at high sample rates and ramps between its outputs.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/FrameLoop.h"
#include "host/StereoPair.h"
#include "host/effects/shared/DelayRing.h"
#include "host/effects/shared/OnePole.h"

#include <cmath>
#include <cstddef>

namespace taviromnivar
{
inline constexpr const char* kReverbCategory = "Reverb";

// A reverb keeps what it is given for as long as its tail lasts, some of them for ever:
// its frame takes a sample that is not a number, or infinite, as silence rather than
// letting it spoil every later output.
template <typename T, class Steps>
inline void processReverbFrames(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL, uint32& seedR,
                                Steps&& steps)
{
    ::taviromnivar::processFrames(inputs, outputs, sampleFrames, seedL, seedR, steps, kSilencingFrame);
}

// A line's length from a number of runs: the whole number, truncated. It never exceeds
// the storage (a parameter outside its range must not move the position past the
// arrays); a negative or undefined length acts like 0, which is what a negative one
// does anyway.
inline int32 wholeRunsWithin(double runs, int32 capacity)
{
    if (!(runs > 0.0)) return 0;
    if (runs > static_cast<double>(capacity - 1)) return capacity - 1;
    return static_cast<int32>(runs);
}

// A delay line per channel in fixed storage, with one write position and one length
// for both. An access stores the new value, moves the position on (back to 0 past the
// length) and reads the slot there, so a line of length L gives back what was written
// L accesses earlier.
template <int32 Capacity> struct DelayLinePair
{
    static_assert(Capacity > 0);
    static constexpr int32 capacity = Capacity;

    double left[Capacity] = {};
    double right[Capacity] = {};
    int32 position = 1;
    int32 length = 0;

    void setLength(double runs) { length = wholeRunsWithin(runs, Capacity); }

    void write(double valueL, double valueR)
    {
        left[position] = valueL;
        right[position] = valueR;
    }

    void advance() { advanceRingPosition(position, length); }

    void access(double inL, double inR, double& outL, double& outR)
    {
        write(inL, inR);
        advance();
        outL = left[position];
        outR = right[position];
    }
};

// Each output is its own line minus the sum of the other three, the others added in
// index order: twice an orthogonal matrix, so a stage doubles the signal's norm.
inline void subtractOthers(const double (&in)[4], double (&out)[4])
{
    out[0] = in[0] - (in[1] + in[2] + in[3]);
    out[1] = in[1] - (in[0] + in[2] + in[3]);
    out[2] = in[2] - (in[0] + in[1] + in[3]);
    out[3] = in[3] - (in[0] + in[1] + in[2]);
}

// Feedback values that glide towards what they were after the previous glide, by the
// given share, and are remembered for the next one.
template <std::size_t N> inline void glideFeedback(double (&value)[N], double (&previous)[N], double share)
{
    for (std::size_t i = 0; i < N; ++i)
    {
        onePoleToward(value[i], previous[i], share);
        previous[i] = value[i];
    }
}

// One access on each of four lines of a stage, both channels.
template <class Line1, class Line2, class Line3, class Line4>
inline void accessFour(Line1& line1, Line2& line2, Line3& line3, Line4& line4, const double (&inL)[4],
                       const double (&inR)[4], double (&outL)[4], double (&outR)[4])
{
    line1.access(inL[0], inR[0], outL[0], outR[0]);
    line2.access(inL[1], inR[1], outL[1], outR[1]);
    line3.access(inL[2], inR[2], outL[2], outR[2]);
    line4.access(inL[3], inR[3], outL[3], outR[3]);
}

// Three stages of four lines, the stages joined by the mixing matrix: the first stage
// takes the given inputs, and the last stage's reads are handed back.
template <class Stage1, class Stage2, class Stage3>
inline void threeStages(Stage1&& stage1, Stage2&& stage2, Stage3&& stage3, const double (&inL)[4],
                        const double (&inR)[4], double (&outL)[4], double (&outR)[4])
{
    double mixL[4];
    double mixR[4];
    stage1(inL, inR, outL, outR);
    subtractOthers(outL, mixL);
    subtractOthers(outR, mixR);
    stage2(mixL, mixR, outL, outR);
    subtractOthers(outL, mixL);
    subtractOthers(outR, mixR);
    stage3(mixL, mixR, outL, outR);
}

// A stage of four lines as a callable for threeStages.
template <class Line1, class Line2, class Line3, class Line4>
inline auto stageOf(Line1& line1, Line2& line2, Line3& line3, Line4& line4)
{
    return [&line1, &line2, &line3, &line4](const double(&inL)[4], const double(&inR)[4], double(&outL)[4],
                                            double(&outR)[4])
    { accessFour(line1, line2, line3, line4, inL, inR, outL, outR); };
}

inline constexpr int32 kLongestCycle = 4;

// How many frames one network run covers: 1 below 88.2 kHz, 2 from 88.2 kHz, 3 from
// 132.3 kHz and 4 from 176.4 kHz. A rate of 0 or an undefined one runs every frame.
inline int32 cycleLengthFor(double overallScale)
{
    const double whole = std::floor(overallScale);
    if (!(whole >= 1.0)) return 1;
    if (whole > static_cast<double>(kLongestCycle)) return kLongestCycle;
    return static_cast<int32>(whole);
}

// The network sees every cycleLength-th frame; the frames of a cycle carry the previous
// run's output followed by equal steps towards the new one (one cycle behind the
// network), and with cycleLength 1 the run's own output. Entries 0 to cycleLength of
// each ramp are used; an effect may keep memories of its own in the entries above.
template <std::size_t RampSize> struct UndersamplingCycle
{
    static_assert(RampSize > static_cast<std::size_t>(kLongestCycle));

    int32 cycleLength = 1;
    int32 cycleStep = 0;
    double cycleRampL[RampSize] = {};
    double cycleRampR[RampSize] = {};

    // Once per processing call, before the first frame.
    void beginBlock(double overallScale)
    {
        cycleLength = cycleLengthFor(overallScale);
        if (cycleStep > cycleLength - 1) cycleStep = cycleLength - 1;
    }

    // network(valueL, valueR) runs the network on the two values and replaces them with
    // its outputs. On return the values are what this frame carries on.
    template <class Network> void step(double& valueL, double& valueR, Network&& network)
    {
        ++cycleStep;
        if (cycleStep == cycleLength)
        {
            network(valueL, valueR);
            rebuildRamp(cycleRampL, valueL);
            rebuildRamp(cycleRampR, valueR);
            cycleStep = 0;
        }
        valueL = cycleRampL[cycleStep];
        valueR = cycleRampR[cycleStep];
    }

    // step with both channels side by side, the left in the low lane: network(value) runs
    // the network on the pair and replaces it with its outputs. Each lane takes the
    // operations step takes for its channel.
    template <class Network> void stepPair(StereoPair& value, Network&& network)
    {
        ++cycleStep;
        if (cycleStep == cycleLength)
        {
            network(value);
            cycleStep = 0;
            // A cycle of one frame (below 88.2 kHz) carries the run's output, which
            // becomes the whole ramp.
            if (cycleLength == 1)
            {
                cycleRampL[0] = value[0];
                cycleRampR[0] = value[1];
                return;
            }
            rebuildRamp(cycleRampL, value[0]);
            rebuildRamp(cycleRampR, value[1]);
        }
        value = StereoPair{cycleRampL[cycleStep], cycleRampR[cycleStep]};
    }

    // averagingCascade on both ramps at once, the left in the low lane.
    void averagingCascadePair(StereoPair& value)
    {
        static_assert(RampSize > 7);
        const auto average = [&value](double& memoryL, double& memoryR)
        {
            const StereoPair held = value;
            value = (value + StereoPair{memoryL, memoryR}) * 0.5;
            memoryL = held[0];
            memoryR = held[1];
        };
        if (cycleLength < 2) return;
        if (cycleLength >= 4) average(cycleRampL[7], cycleRampR[7]);
        if (cycleLength >= 3) average(cycleRampL[6], cycleRampR[6]);
        average(cycleRampL[5], cycleRampR[5]);
    }

    // Evens out the ramp between runs with one two-point average per extra frame of the
    // cycle, through memories kept in the ramp entries 5 to 7 (RampSize 8 or more).
    void averagingCascade(double (&ramp)[RampSize], double& value) const
    {
        static_assert(RampSize > 7);
        const auto average = [&value](double& memory)
        {
            const double held = value;
            value = (value + memory) * 0.5;
            memory = held;
        };
        if (cycleLength >= 4) average(ramp[7]);
        if (cycleLength >= 3) average(ramp[6]);
        if (cycleLength >= 2) average(ramp[5]);
    }

    void rebuildRamp(double (&ramp)[RampSize], double newValue) const
    {
        const double old = ramp[cycleLength];
        switch (cycleLength)
        {
        case 4:
            ramp[0] = old;
            ramp[2] = (old + newValue) / 2.0;
            ramp[1] = (old + ramp[2]) / 2.0;
            ramp[3] = (ramp[2] + newValue) / 2.0;
            ramp[4] = newValue;
            break;
        case 3:
            ramp[0] = old;
            ramp[1] = (old + old + newValue) / 3.0;
            ramp[2] = (old + newValue + newValue) / 3.0;
            ramp[3] = newValue;
            break;
        case 2:
            ramp[0] = old;
            ramp[1] = (old + newValue) / 2.0;
            ramp[2] = newValue;
            break;
        default:
            ramp[0] = newValue;
            break;
        }
    }
};
} // namespace taviromnivar
