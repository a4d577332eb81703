// A large stereo reverb for pads and ambient space with a fixed room: sixteen delay
// lines per channel in four stages of four, the left channel walking a grid of lengths
// by rows and the right by columns, with level governors and very slow subsonic filters
// on the feedback, up to twenty two-sample averaging steps that one Darken control
// switches on, and a soft expanding output curve before a hard limit.
#pragma once

#include "host/effects/shared/ReverbFrame.h"

namespace taviromnivar::Dravazz2
{
inline constexpr EffectParam kParams[] = {
    numberParam("Drive", "", 0.5f),
    numberParam("Sustain", "", 0.5f),
    numberParam("Darken", "", 0.5f),
    numberParam("Wetness", "", 1.0f),
};

inline constexpr int kGridSize = 4;
inline constexpr int kLines = kGridSize * kGridSize;
// Line lengths by row, then column; a line of length n is a ring of n slots.
inline constexpr int32 kGridLength[kLines] = {
    684, 2340, 2382, 888, 744, 1824, 1152, 2834, 522, 3332, 2852, 1748, 3390, 84, 444, 3222,
};
inline constexpr int32 kLineCapacity = 3390 + 4;
inline constexpr int kSteps = 5;

class Dravazz2 : public EffectFrame<Dravazz2, kParams>
{
public:
    static constexpr const char* effectName = "Dravazz2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDrive,
        kSustain,
        kDarken,
        kWetness,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    // The grid cell of line k (0 to 3) of stage s (0 to 3) for each channel.
    static int leftCell(int stage, int line) { return (stage * kGridSize) + line; }
    static int rightCell(int stage, int line) { return (line * kGridSize) + (kGridSize - 1 - stage); }

    // A two-sample average, on when Darken exceeds its threshold; the slot keeps the input.
    static double averageStep(double x, double threshold, double darken, double& previous);
    // A chain of five averaging steps through one channel's slots (every other one).
    static double averageChain(double x, const double (&thresholds)[kSteps], double darken,
                               double (&slots)[2 * kSteps], int channel);

    // The governors and subsonic followers on the feedback, then one run of both networks
    // on the two inputs; gives the two outputs.
    void runNetwork(double& valueL, double& valueR, double gain, double regen, double darken);
    void conditionFeedback();

    double limitCoef[4] = {1.0, 1.0, 1.0, 1.0};
    double subsonicState[8] = {};
    double linesL[kLines][kLineCapacity] = {};
    double linesR[kLines][kLineCapacity] = {};
    double feedbackL[4] = {};
    double feedbackR[4] = {};
    UndersamplingCycle<7> cycle;
    int32 positionL[kLines] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int32 positionR[kLines] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    double darkenInner[10] = {};
    double darkenOuter[10] = {};
    double darkenShaped[10] = {};
    double darkenInput[10] = {};
    SmoothingPair drive{1.0, 1.0};
    SmoothingPair wetness{0.25, 0.25};
};
} // namespace taviromnivar::Dravazz2
