// Three resonant bands (treble, upper and lower middle), each a sixth-order band-pass
// whose output, scaled by the band's gain, is added to the unaltered input; each
// section's feed-forward coefficient follows the signal, which colours the bands.
#pragma once

#include "EqualiserFrame.h"

#include "host/StereoPair.h"

namespace taviromnivar::Sesniro
{
enum
{
    kTrFreq,
    kTreble,
    kTrReso,
    kHMFreq,
    kHighMid,
    kHMReso,
    kLMFreq,
    kLowMid,
    kLMReso,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Tr Freq", "", 0.5f), numberParam("Treble", "", 0.5f),  numberParam("Tr Reso", "", 0.5f),
    numberParam("HM Freq", "", 0.5f), numberParam("HighMid", "", 0.5f), numberParam("HM Reso", "", 0.5f),
    numberParam("LM Freq", "", 0.5f), numberParam("LowMid", "", 0.5f),  numberParam("LM Reso", "", 0.5f),
    numberParam("Dry/Wet", "", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

// One band: its settings, three band-pass sections and their states per channel.
struct ResonantBand
{
    double freq = 0.0;
    double reso = 0.0;
    double gain = 0.0;
    double amount = 0.0; // the gain control as set: how much the coefficient follows the signal
    double a0[3] = {};
    double b1[3] = {};
    double b2[3] = {};
    double state[3][2][2] = {}; // [section][channel][s1, s2]

    void set(double freqControl, double p, double r, double span, double base, double floor,
             double sampleRate);

    // The section states of both channels side by side, one lane each, for a block.
    using PairedStates = StereoPair[3][2];
    void load(PairedStates& s) const;
    void store(const PairedStates& s);
};

// A band's settings already in both lanes, for a block of paired steps, so that no step
// spreads a coefficient over the lanes again.
struct PairedResonantBand
{
    StereoPair a0[3], b1[3], b2[3];
    StereoPair amount, gainSize, gain;
    bool gainAboveOne;

    static PairedResonantBand of(const ResonantBand& band);
    // One sample of each channel, one lane each, through the band: lane by lane the
    // operations of one channel's band.
    StereoPair run(StereoPair in, ResonantBand::PairedStates& s) const;
};

class Sesniro : public EffectFrame<Sesniro, kParams>
{
public:
    static constexpr const char* effectName = "Sesniro";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    ResonantBand trebleBand;
    ResonantBand highMidBand;
    ResonantBand lowMidBand;
};
} // namespace taviromnivar::Sesniro
