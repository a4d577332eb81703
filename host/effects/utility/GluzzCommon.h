// The room engine of the headphone room effects: an input low-pass gathered into one
// value per engine step, sixteen delay lines in four stages of four joined by doubled
// Householder reflections, each line a plain delay or an allpass by the diffusion, and
// a damped, cross-fed loop from the last stage back to the first. The engine steps at
// a reduced rate; its taps are interpolated back to the sample rate, low-passed, mixed
// with the dry signal and limited to -1..1.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectConventions.h"
#include "host/effects/shared/OnePole.h"

#include <array>
#include <cmath>

namespace taviromnivar
{
namespace GluzzCommon
{
inline constexpr int kLines = 16;
using LineSizes = std::array<int32, kLines>;

// Lines A to P; stage 1 is A..D, stage 2 E..H, stage 3 I..L, stage 4 M..P. A line is an
// allpass when the block's diffusion count reaches its threshold.
inline constexpr int32 kAllpassThreshold[kLines] = {4, 12, 10, 6, 3, 8, 5, 11, 2, 14, 13, 7, 0, 15, 1, 9};

inline constexpr int kRoomCount = 5;
inline constexpr int32 kRoomDelays[kRoomCount][kLines] = {
    {34, 193, 255, 150, 24, 204, 85, 295, 40, 371, 370, 202, 11, 431, 23, 323},
    {32, 298, 402, 161, 165, 149, 43, 313, 83, 397, 316, 315, 11, 685, 16, 486},
    {23, 357, 305, 186, 104, 255, 163, 147, 56, 480, 317, 107, 11, 704, 26, 543},
    {192, 463, 420, 34, 161, 426, 160, 474, 21, 343, 296, 294, 11, 987, 64, 482},
    {173, 587, 550, 324, 165, 324, 312, 574, 100, 793, 788, 385, 11, 1008, 46, 380},
};
inline constexpr int kStudioC = 2;
inline constexpr int kStudioD = 3;
inline constexpr int kStudioE = 4;

inline constexpr double kLawExponent = 1.618033988749895;
inline constexpr double kAllpassGain = 0.6180339887498949;
inline constexpr double kFeedbackScale = 0.03125;

// What one block runs with.
struct RoomSettings
{
    double cycleStep = 1.0;
    int32 diffusionCount = 0;
    double dampCoeff = 0.0;
    double inputCoeff = 0.0;
    double crossMix = 0.0;
    double wetGain = 0.0;
};

// The block's settings from the rate and the four controls on their 0..1 scales.
inline RoomSettings roomSettings(double overallScale, double diffuse, double damping, double crossfeed,
                                 double dryWet)
{
    RoomSettings s;
    const int32 n = truncateToInt(overallScale);
    s.cycleStep = n > 0 ? 1.0 / static_cast<double>(n) : 1.0;
    if (s.cycleStep < 0.0005) s.cycleStep = 0.0005;
    if (s.cycleStep > 1.0) s.cycleStep = 1.0;
    // The laws are defined over 0..1 only: outside it a negative power base would turn
    // every state of the engine into a non-number for the life of the instance.
    s.diffusionCount = truncateToInt(std::pow(unitRange(diffuse), kLawExponent) * 16.0);
    s.dampCoeff = 1.0 - std::pow(1.0 - unitRange(damping), kLawExponent);
    s.inputCoeff = s.dampCoeff / overallScale;
    // Below half the reference rate the coefficient reaches 2 and the one-pole filters
    // would grow without bound; there they simply follow their input.
    if (!(s.inputCoeff < 2.0)) s.inputCoeff = 1.0;
    s.crossMix = 1.0 - std::pow(1.0 - unitRange(crossfeed), kLawExponent);
    s.wetGain = std::pow(unitRange(dryWet), kLawExponent);
    return s;
}

// An engine whose lines hold every room from FirstRoom to LastRoom; a room index outside
// that span loads LastRoom.
template <const LineSizes& Sizes, int FirstRoom, int LastRoom> class RoomEngine
{
public:
    explicit RoomEngine(int roomIndex) { setDelays(roomIndex); }

    // Clears every line, restarts the write positions and loads the room's lengths.
    void loadRoom(int roomIndex)
    {
        lineL.fill(0.0);
        lineR.fill(0.0);
        count.fill(1);
        setDelays(roomIndex);
    }

    template <typename T>
    void process(T** inputs, T** outputs, int32 sampleFrames, const RoomSettings& s, uint32& seedL,
                 uint32& seedR)
    {
        const T* in1 = inputs[0];
        const T* in2 = inputs[1];
        T* out1 = outputs[0];
        T* out2 = outputs[1];
        const double ic = s.inputCoeff;
        while (--sampleFrames >= 0)
        {
            double inputSampleL = guardDenormal(static_cast<double>(*in1), seedL);
            double inputSampleR = guardDenormal(static_cast<double>(*in2), seedR);

            onePoleToward(inputFilterL, inputSampleL, ic);
            sumL += (inputFilterL + lastInL) * s.cycleStep;
            lastInL = inputFilterL;
            onePoleToward(inputFilterR, inputSampleR, ic);
            sumR += (inputFilterR + lastInR) * s.cycleStep;
            lastInR = inputFilterR;

            stepPhase += s.cycleStep;
            if (stepPhase > 1.0)
            {
                stepPhase = 0.0;
                engineStep(s);
            }

            const double p = stepPhase;
            const double q = 1.0 - p;
            const double wL =
                ((q * tapOldL + p * tapPrevL) * q + tapPrevL + (p * tapNewL + q * tapPrevL) * p) * 0.125;
            const double wR =
                ((q * tapOldR + p * tapPrevR) * q + tapPrevR + (p * tapNewR + q * tapPrevR) * p) * 0.125;
            onePoleToward(outputFilterL, wL, ic);
            onePoleToward(outputFilterR, wR, ic);
            double outL = outputFilterL * s.wetGain + inputSampleL * (1.0 - s.wetGain);
            double outR = outputFilterR * s.wetGain + inputSampleR * (1.0 - s.wetGain);
            if (outL > 1.0) outL = 1.0;
            if (outL < -1.0) outL = -1.0;
            if (outR > 1.0) outR = 1.0;
            if (outR < -1.0) outR = -1.0;

            advanceSeeds(seedL, seedR);
            *out1 = static_cast<T>(finishSample<T>(outL, seedL));
            *out2 = static_cast<T>(finishSample<T>(outR, seedR));
            ++in1;
            ++in2;
            ++out1;
            ++out2;
        }
    }

private:
    static constexpr std::array<int32, kLines + 1> offsets()
    {
        std::array<int32, kLines + 1> o{};
        for (int i = 0; i < kLines; ++i) o[i + 1] = o[i] + Sizes[i];
        return o;
    }
    static constexpr std::array<int32, kLines + 1> kOffset = offsets();
    static constexpr int32 kTotal = kOffset[kLines];

    static constexpr bool fitsEveryRoom()
    {
        for (int r = FirstRoom; r <= LastRoom; ++r)
            for (int i = 0; i < kLines; ++i)
                if (kRoomDelays[r][i] >= Sizes[i]) return false;
        return true;
    }

    void setDelays(int roomIndex)
    {
        const int row = roomIndex >= FirstRoom && roomIndex <= LastRoom ? roomIndex : LastRoom;
        for (int i = 0; i < kLines; ++i) delay[i] = kRoomDelays[row][i];
    }

    // One step of line X: a plain delay of its length, or the allpass
    // (g + z^-d) / (1 + g z^-d), by the block's diffusion.
    void lineStep(int x, double inL, double inR, double& outL, double& outR, int32 diffusionCount)
    {
        const int32 c = count[x];
        int32 next = c + 1;
        if (next > delay[x]) next = 0;
        double* bufL = lineL.data() + kOffset[x];
        double* bufR = lineR.data() + kOffset[x];
        if (diffusionCount < kAllpassThreshold[x])
        {
            bufL[c] = inL;
            bufR[c] = inR;
            outL = bufL[next];
            outR = bufR[next];
        }
        else
        {
            const double oldL = bufL[next];
            const double oldR = bufR[next];
            const double vL = inL - kAllpassGain * oldL;
            const double vR = inR - kAllpassGain * oldR;
            bufL[c] = vL;
            bufR[c] = vR;
            outL = kAllpassGain * vL + oldL;
            outR = kAllpassGain * vR + oldR;
        }
        count[x] = next;
    }

    // Twice the 4x4 Householder reflection: each value minus the sum of the other three.
    static void reflect(const double (&v)[4], double (&mixed)[4])
    {
        mixed[0] = v[0] - (v[1] + v[2] + v[3]);
        mixed[1] = v[1] - (v[0] + v[2] + v[3]);
        mixed[2] = v[2] - (v[0] + v[1] + v[3]);
        mixed[3] = v[3] - (v[0] + v[1] + v[2]);
    }

    void runStage(int first, const double (&inL)[4], const double (&inR)[4], double (&outL)[4],
                  double (&outR)[4], int32 diffusionCount)
    {
        for (int k = 0; k < 4; ++k) lineStep(first + k, inL[k], inR[k], outL[k], outR[k], diffusionCount);
    }

    void engineStep(const RoomSettings& s)
    {
        for (int k = 0; k < 4; ++k)
        {
            feedbackL[k] = (1.0 - s.dampCoeff) * feedbackFilterL[k] + s.dampCoeff * feedbackL[k];
            feedbackFilterL[k] = feedbackL[k];
            feedbackR[k] = (1.0 - s.dampCoeff) * feedbackFilterR[k] + s.dampCoeff * feedbackR[k];
            feedbackFilterR[k] = feedbackR[k];
        }
        double inL[4];
        double inR[4];
        double outL[4];
        double outR[4];
        for (int k = 0; k < 4; ++k)
        {
            inL[k] = sumL + kFeedbackScale * feedbackL[k];
            inR[k] = sumR + kFeedbackScale * feedbackR[k];
        }
        runStage(0, inL, inR, outL, outR, s.diffusionCount);
        for (int first = 4; first < kLines; first += 4)
        {
            reflect(outL, inL);
            reflect(outR, inR);
            runStage(first, inL, inR, outL, outR, s.diffusionCount);
        }
        double mixedL[4];
        double mixedR[4];
        reflect(outL, mixedL);
        reflect(outR, mixedR);
        for (int k = 0; k < 4; ++k)
        {
            feedbackL[k] = (1.0 - s.crossMix) * mixedL[k] + s.crossMix * mixedR[k];
            feedbackR[k] = (1.0 - s.crossMix) * mixedR[k] + s.crossMix * mixedL[k];
        }
        tapOldL = tapPrevL;
        tapPrevL = tapNewL;
        tapNewL = 0.0625 * (outL[0] + outL[1] + outL[2] + outL[3]);
        tapOldR = tapPrevR;
        tapPrevR = tapNewR;
        tapNewR = 0.0625 * (outR[0] + outR[1] + outR[2] + outR[3]);
        sumL = 0.0;
        sumR = 0.0;
    }

    static_assert(FirstRoom >= 0 && LastRoom < kRoomCount && FirstRoom <= LastRoom,
                  "rooms outside the table");
    static_assert(fitsEveryRoom(), "every room's delay must be shorter than its line");

    std::array<double, kTotal> lineL{};
    std::array<double, kTotal> lineR{};
    double feedbackL[4] = {};
    double feedbackR[4] = {};
    double inputFilterL = 0.0;
    double feedbackFilterL[4] = {};
    double outputFilterL = 0.0;
    double inputFilterR = 0.0;
    double feedbackFilterR[4] = {};
    double outputFilterR = 0.0;
    std::array<int32, kLines> count = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::array<int32, kLines> delay{};
    double tapNewL = 0.0;
    double tapNewR = 0.0;
    double tapPrevL = 0.0;
    double tapPrevR = 0.0;
    double tapOldL = 0.0;
    double tapOldR = 0.0;
    double lastInL = 0.0;
    double lastInR = 0.0;
    double sumL = 0.0;
    double sumR = 0.0;
    double stepPhase = 1.0;
};
} // namespace GluzzCommon
} // namespace taviromnivar
