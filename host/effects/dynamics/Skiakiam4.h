// A buss compressor of up to three identical stages in series: Ratio sets how many run
// and crossfades between consecutive ones. Each stage shapes the signal by its
// short-term level, then follows the positive and negative excursions with two
// interleaved sets of gain trackers, linking the channels by pulling the higher down.
#pragma once

#include "DynamicsFrame.h"

#include <array>

namespace taviromnivar::Skiakiam4
{
double thresholdShown(double v);
double thresholdTyped(double t);
double ratioShown(double v);
double ratioTyped(double t);
double speedShown(double v);
double speedTyped(double t);

inline constexpr EffectParam kParams[] = {
    numberParam("Threshold", "dB", 0.5f, thresholdShown, thresholdTyped),
    numberParam("Ratio", "/1", 0.2f, ratioShown, ratioTyped),
    numberParam("Speed", "ms", 0.19202021f, speedShown, speedTyped),
    numberParam("MakeupGn", "dB", 0.5f, thresholdShown, thresholdTyped),
    numberParam("Dry/Wet", " ", 1.0f),
};

class Skiakiam4 : public EffectFrame<Skiakiam4, kParams>
{
public:
    static constexpr const char* effectName = "Skiakiam4";
    static constexpr int kStages = 3;
    static constexpr int kRingSize = 1001;
    static constexpr int kRingSum = 1000;
    static constexpr int32 kRingTop = 499;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kThreshold,
        kRatio,
        kSpeed,
        kMakeupGn,
        kDryWet,
        kParamCount
    };

    struct Channel
    {
        std::array<double, 6 * kStages> stageState;
        std::array<double, 6> previousShaped{};
        std::array<double, 6> previousNegated{};
        std::array<std::array<double, kRingSize>, kStages> levelRings{};

        Channel() { stageState.fill(1.0); }
    };

    struct StageCoefficients
    {
        double c;
        double keep;
    };

    Channel channels[2];
    int32 ringIndex = 0;
    bool useSetA = true;

    // Runs stage s on the pair in place (the outputs before the division by the drive).
    void runStage(int s, const StageCoefficients& k, double b, int32 delay, double (&x)[2]);
};
} // namespace taviromnivar::Skiakiam4
