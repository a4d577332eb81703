// The most low-CPU matrix reverb: a pre-delay, four input lines that can each become an
// all-pass diffuser, three more groups of four lines joined by doubling matrices, and
// feedback from the last group through two optional wall filters. The network runs on
// a 48 kHz tick clock, the output between ticks is interpolated, and a chain of
// averaging stages sets the distance.
#pragma once

#include "SvedekonCommon.h"

namespace taviromnivar::Svedekon
{
// The pre-delay in ticks, (value × 64)².
inline void predelayDisplay(float value, char* text)
{
    const double ticks = static_cast<double>(value) * 64.0;
    std::snprintf(text, 32, "%d", truncateToInt(ticks * ticks));
}

inline constexpr EffectParam kParams[] = {
    reverbs2::stepParam<9.99>("RT60", 0.65f),
    reverbs2::stepParam<4.99>("Furnish", 0.75f),
    reverbs2::stepParam<4.99>("SolidWl", 0.75f),
    reverbs2::stepParam<4.99>("ReflcWl", 0.75f),
    customParam("Predlay", "", 0.54f, &predelayDisplay),
    numberParam("Dry/Wet", "", 0.5f),
    numberParam("Distnce", "", 0.0f),
};

// Ring lengths of lines A to P in ticks.
inline constexpr int32 kRingLengths[16] = {93,  351, 927, 94,  79,  933, 937, 842,
                                           934, 49,  868, 742, 120, 129, 218, 71};

inline constexpr int32 kPredelaySize = 4102;

// The solid wall's gain at the top of the band undone: 1.46875 ÷ 1.5, rounded down so that
// the trimmed wall never lifts the top.
inline constexpr float kSolidTopTrim = 0.97916663f;

class Svedekon : public EffectFrame<Svedekon, kParams>
{
public:
    static constexpr const char* effectName = "Svedekon";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kRt60,
        kFurnish,
        kSolidWl,
        kReflcWl,
        kPredlay,
        kDryWet,
        kDistnce,
        kParamCount
    };

    struct Block
    {
        float regen = 0.0f;
        int32 furnishStep = 0;
        int32 solidStep = 0;
        int32 reflcStep = 0;
        // What each line's solid wall is scaled by: 1, or the trim below.
        float solidTrim[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        int32 predelayLength = 0;
        float wet = 0.0f;
        float dryShare = 0.0f;
        reverbs2::DistanceSetting distance;
    };

    // One network step on the frame's dry values; W is the precision of the mix.
    template <typename W> void tick(const Block& b, W dryL, W dryR);

    float predelayL[kPredelaySize] = {};
    float predelayR[kPredelaySize] = {};
    int32 predelayPos = 1;
    reverbs2::MatrixLines<kRingLengths> lines;
    float feedbackL[4] = {};
    float solidL[4] = {};
    float reflcL[4] = {};
    float tapL[4] = {};
    float matrixTermL = 0.0f;
    float feedbackR[4] = {};
    float solidR[4] = {};
    float reflcR[4] = {};
    float tapR[4] = {};
    float matrixTermR = 0.0f;
    reverbs2::DistanceFilter distance;
    reverbs2::TickOutputs ticks;
};
} // namespace taviromnivar::Svedekon
