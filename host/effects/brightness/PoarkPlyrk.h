// A de-esser that compares up to 39 successive slope products, so that only sustained
// jagged material counts as sibilance; the remainder above a one-pole low-pass is
// divided by a reduction factor, and the output is either the processed signal or only
// what was removed.
#pragma once

#include "BrightnessFrame.h"

namespace taviromnivar::PoarkPlyrk
{
inline constexpr EffectParam kParams[] = {numberParam("Intense", "", 0.0f), numberParam("Sharp", "", 0.5f),
                                          numberParam("Depth", "", 0.5f), numberParam("Filter", "", 0.5f),
                                          numberParam("Sense", "", 0.0f)};

class PoarkPlyrk : public EffectFrame<PoarkPlyrk, kParams>
{
public:
    static constexpr const char* effectName = "PoarkPlyrk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    // The last control's unit names what it listens for.
    void getParameterLabel(int32 index, char* text) override;

protected:
    enum
    {
        kIntense,
        kSharp,
        kDepth,
        kFilter,
        kSense
    };
    static constexpr int kSlots = 41;
    // One channel: the recent inputs, the slope products, and per set the reduction
    // factor and the low-pass state.
    struct Channel
    {
        double inHistory[kSlots] = {};
        double slopeProduct[kSlots] = {};
        double reductionA = 1.0;
        double reductionB = 1.0;
        double lowBandA = 0.0;
        double lowBandB = 0.0;
    };
    Channel left;
    Channel right;
    bool alternate = false;

    struct Settings
    {
        double intensity;
        double maxReduction;
        double sharpness;
        double step;
        int productCount;
        int historyLength;
        double lowCoeff;
    };
    double process(Channel& c, double x, const Settings& s, bool blockStart) const;
};
} // namespace taviromnivar::PoarkPlyrk
