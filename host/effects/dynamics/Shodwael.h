// A compressor whose gain follows running averages of the positive and negative
// excursions, followed by a gate per channel whose hold grows with the length of the
// negative half-waves and which, while closing, bends the signal toward a residue that
// follows its square.
#pragma once

#include "DynamicsFrame.h"

#include <array>

namespace taviromnivar::Shodwael
{
inline constexpr EffectParam kParams[] = {
    numberParam("Comp", "", 0.0f),
    numberParam("Speed", "", 0.5f),
    numberParam("Gate", "", 0.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

class Shodwael : public EffectFrame<Shodwael, kParams>
{
public:
    static constexpr const char* effectName = "Shodwael";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kComp,
        kSpeed,
        kGate,
        kDryWet,
        kParamCount
    };

    // Entries of a channel's gain state.
    enum
    {
        kPositiveA,
        kNegativeA,
        kPositiveB,
        kNegativeB,
        kPositivePower,
        kNegativePower,
        kGainStateSize = 10
    };

    struct Channel
    {
        bool wasNonPositive = false;
        int32 halfWaveCount = 0;
        double gateLevel = 0.0;
    };

    Channel left;
    Channel right;
    std::array<double, kGainStateSize> gainStateL{1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    std::array<double, kGainStateSize> gainStateR{1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    bool useSetA = false;

    static double compress(std::array<double, kGainStateSize>& g, double x, bool setA, double compGain,
                           double speedStep, double keep);
    static double closingBend(double wet, double g);
};
} // namespace taviromnivar::Shodwael
