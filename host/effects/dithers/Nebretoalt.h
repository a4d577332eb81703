// Eleven word-length reducers, each at 16 or 24 bits, and three monitoring tools behind
// one selector of 25 positions. The positions share their state members, so a position
// resumes from whatever an earlier one left there.
#pragma once

#include "DitherNoises.h"

namespace taviromnivar::Nebretoalt
{
inline constexpr const char* kTypeWords[] = {
    "Trunc",   "Flat",    "TPDF",    "Jeing", "BrJeing", "Giask",   "KoTraet", "Ludrerk", "Noaseik",
    "Bryrodr", "GTTZ",    "Trunc",   "Flat",  "TPDF",    "Jeing",   "BrJeing", "Giask",   "KoTraet",
    "Ludrerk", "Noaseik", "Bryrodr", "GTTZ",  "KwelmTu", "GraemTu", "Treidwa",
};
inline constexpr int kPositions = 25;

inline constexpr EffectParam kParams[] = {
    modeParam("Type", 0.86f, kTypeWords),
};

// The position's unit text: the word length, or the rest of a monitor's name.
const char* typeLabel(int position);

inline constexpr int kLowpassStages = 26;
inline constexpr double kSlewGain = 2.302585092994046;
inline constexpr double kLowpassBase = 0.05102040816326531;
inline constexpr double kLowpassDrive = 1.42;

class Nebretoalt : public EffectFrame<Nebretoalt, kParams>
{
public:
    static constexpr const char* effectName = "Nebretoalt";

    Nebretoalt()
    {
        dithers::resetDigitCounts(digitCountsL);
        dithers::resetDigitCounts(digitCountsR);
    }

    void getParameterLabel(int32 index, char* text) override
    {
        if (index != kType) return;
        const int position = modeIndex(param[kType], static_cast<double>(kPositions) - 0.001);
        if (position >= 0 && position < kPositions) copyText(text, typeLabel(position), 32);
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kType,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    // Everything one channel keeps, whichever position uses it.
    struct Channel
    {
        double* digitCounts;
        double& noiseShaping;
        double& lastFraction;
        dithers::GrooveChannel& groove;
        double& lastSample;
        double& lastOut;
        double* lowpassStages;
        uint32& seed;
        // The run of whole numbers whose leading digit was last worked out, for the block.
        dithers::DigitRun& digitRun;
    };

    double digitCountsL[kDigitBinCount] = {};
    double digitCountsR[kDigitBinCount] = {};
    double noiseShapingL = 0.0;
    double noiseShapingR = 0.0;
    double lastFractionL = 0.0;
    double lastFractionR = 0.0;
    int32 patternCounter = 99999999;
    bool flip = false;
    // The sixteen noise stages also hold the histories of "BrJeing" (entries 0 to 9) and
    // "Giask" (entries 1 to 4).
    dithers::GrooveChannel grooveL;
    dithers::GrooveChannel grooveR;
    double lastSampleL = 0.0;
    double lastOutL = 0.0;
    double lastSampleR = 0.0;
    double lastOutR = 0.0;
    double lowpassStagesL[kLowpassStages] = {};
    double lowpassStagesR[kLowpassStages] = {};
};
} // namespace taviromnivar::Nebretoalt
