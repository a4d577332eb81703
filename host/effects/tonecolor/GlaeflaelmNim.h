// A miniature reverb that turns a direct-injected signal acoustic: per channel a feedback
// network of sixteen short delay lines in four stages of four, mixed between stages so
// that each value becomes itself minus the other three, the last mix fed back into the
// first stage. The networks run once per cycle of a few frames on the input gathered
// over the cycle, and the output is interpolated between their latest outputs.
#pragma once

#include "ToneColorCommon.h"
#include "host/effects/shared/DelayRing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace taviromnivar::GlaeflaelmNim
{
using namespace tonecolor;

enum
{
    kSelect,
    kReso,
    kDepth,
    kParamCount
};

inline constexpr int kVoicingCount = 17;
inline constexpr double kVoicingFactor = 16.999;

inline double voicingFromText(double n)
{
    return (n + 0.1) / kVoicingFactor;
}

inline void voicingDisplay(float value, char* text)
{
    std::snprintf(text, 32, "%d", truncateToInt(static_cast<double>(value) * kVoicingFactor));
}

constexpr EffectParam selectParam()
{
    EffectParam p = customParam("Select", "", 0.5f, voicingDisplay);
    p.typeable = true;
    p.fromText = voicingFromText;
    return p;
}

inline constexpr EffectParam kParams[] = {
    selectParam(),
    numberParam("Reso", "", 0.5f),
    numberParam("Depth", "", 0.5f),
};

inline constexpr int kLines = 16;

// Doubles per line buffer: 5 more than the longest length the line takes in any voicing.
inline constexpr std::array<int, kLines> kCapacity = {178, 87,  245, 196, 201, 262, 208, 257,
                                                      212, 208, 255, 225, 266, 240, 166, 166};

constexpr std::array<int, kLines> lineOffsets()
{
    std::array<int, kLines> offsets{};
    int at = 0;
    for (int k = 0; k < kLines; ++k)
    {
        offsets[k] = at;
        at += kCapacity[k];
    }
    return offsets;
}

inline constexpr std::array<int, kLines> kOffset = lineOffsets();
inline constexpr int kBankSize = kOffset[kLines - 1] + kCapacity[kLines - 1];

// Line lengths in network runs, per voicing.
inline constexpr int kVoicings[kVoicingCount][kLines] = {
    {17, 10, 23, 3, 8, 7, 41, 6, 3, 6, 59, 61, 4, 71, 5, 4},
    {12, 19, 89, 25, 92, 8, 41, 11, 80, 27, 6, 4, 3, 21, 7, 63},
    {35, 19, 5, 7, 15, 7, 41, 191, 177, 3, 6, 22, 23, 118, 4, 79},
    {17, 19, 105, 135, 31, 86, 41, 16, 3, 16, 6, 151, 147, 26, 3, 10},
    {134, 13, 26, 10, 34, 24, 4, 60, 88, 9, 155, 11, 3, 18, 9, 161},
    {17, 82, 23, 29, 133, 3, 41, 27, 10, 177, 6, 37, 14, 145, 4, 9},
    {31, 19, 3, 29, 196, 11, 10, 65, 21, 3, 148, 4, 26, 7, 161, 155},
    {17, 8, 3, 37, 3, 19, 41, 15, 7, 197, 178, 22, 26, 97, 16, 156},
    {17, 3, 8, 29, 39, 156, 7, 43, 101, 8, 15, 169, 67, 39, 154, 4},
    {18, 19, 23, 5, 176, 3, 41, 147, 7, 148, 5, 15, 10, 30, 119, 19},
    {173, 19, 23, 27, 8, 37, 7, 202, 8, 13, 3, 174, 67, 21, 73, 14},
    {17, 19, 23, 25, 19, 145, 9, 43, 47, 203, 18, 180, 226, 3, 73, 12},
    {17, 19, 23, 3, 3, 20, 203, 99, 207, 15, 10, 61, 20, 174, 33, 77},
    {17, 19, 23, 29, 3, 210, 183, 43, 13, 12, 26, 220, 67, 235, 11, 23},
    {17, 3, 21, 191, 31, 10, 41, 218, 15, 6, 111, 29, 129, 206, 4, 7},
    {17, 25, 240, 29, 4, 18, 41, 43, 29, 28, 250, 12, 261, 9, 5, 79},
    {5, 3, 23, 29, 3, 257, 199, 252, 132, 18, 11, 6, 30, 27, 7, 8}};

// The lines of each stage, in the order their values pass through them.
inline constexpr int kRightStages[4][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}};
inline constexpr int kLeftStages[4][4] = {{3, 7, 11, 15}, {2, 6, 10, 14}, {1, 5, 9, 13}, {0, 4, 8, 12}};

inline constexpr double kFeedbackScale = 0.0336;
inline constexpr double kOutputScale = 0.125;

// Each value becomes itself minus the other three.
inline std::array<double, 4> mixFour(const std::array<double, 4>& a)
{
    std::array<double, 4> m{};
    for (int k = 0; k < 4; ++k)
    {
        double others = 0.0;
        for (int j = 0; j < 4; ++j)
            if (j != k) others += a[j];
        m[k] = a[k] - others;
    }
    return m;
}

class GlaeflaelmNim : public EffectFrame<GlaeflaelmNim, kParams>
{
public:
    static constexpr const char* effectName = "GlaeflaelmNim";

    GlaeflaelmNim() { writePos.fill(1); }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // A select value beyond 0..1 keeps to the nearest voicing rather than read past the table.
        const int voicing = std::clamp(truncateToInt(static_cast<double>(param[kSelect]) * kVoicingFactor), 0,
                                       kVoicingCount - 1);
        if (voicing != currentVoicing) loadVoicing(voicing);
        const double resoGap = 1.0 - static_cast<double>(param[kReso]);
        const double fb = (1.0 - resoGap * resoGap) * kFeedbackScale;
        const double cycle = 1.0 / std::min(std::max(1.0 / overallScale(sampleRate), 0.0001), 1.0);
        const double e = static_cast<double>(static_cast<int>(cycle));
        const double step = 1.0 / e;
        const double s = 1.0 - (e / (e + 1.0)) * (1.0 / e);
        const double depthGap = 1.0 - static_cast<double>(param[kDepth]);
        const double wet = 1.0 - depthGap * depthGap;
        const double dry = 1.0 - wet;

        processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](double& left, double& right)
                         {
                             cyclePhase += step;
                             accumR += right * step;
                             accumL += left * step;
                             if (cyclePhase > 1.0)
                             {
                                 cyclePhase = 0.0;
                                 runNetworks(fb);
                             }
                             const double f = s * cyclePhase;
                             const double h = 1.0 - f;
                             left = blend(f, h, netOutL0, netOutL1, netOutL2) * wet + dry * left;
                             right = blend(f, h, netOutR0, netOutR1, netOutR2) * wet + dry * right;
                         });
    }

    std::array<int32, 32> writePos{};
    std::array<double, kBankSize> bankR{};
    std::array<double, kBankSize> bankL{};
    std::array<double, 4> feedbackR{};
    std::array<double, 4> feedbackL{};
    double netOutL0 = 0.0;
    double netOutR0 = 0.0;
    double netOutL1 = 0.0;
    double netOutR1 = 0.0;
    double netOutL2 = 0.0;
    double netOutR2 = 0.0;
    double accumR = 0.0;
    double accumL = 0.0;
    double cyclePhase = 1.0;
    std::array<int32, kLines> lineLength{};
    int32 currentVoicing = -1;

private:
    static double blend(double f, double h, double out0, double out1, double out2)
    {
        return ((f * out1 + h * out2) * h + out1 + (h * out1 + f * out0) * f) * kOutputScale;
    }

    void loadVoicing(int voicing)
    {
        bankR.fill(0.0);
        bankL.fill(0.0);
        writePos.fill(1);
        for (int k = 0; k < kLines; ++k) lineLength[k] = kVoicings[voicing][k];
        currentVoicing = voicing;
    }

    // Writes x into line k of a bank, moves its write position on and returns the value
    // found there: a line of length L holds L + 1 slots and delays by L runs.
    double pass(std::array<double, kBankSize>& bank, int positionBase, int k, double x)
    {
        return storeAdvanceReadPastLast(bank.data() + kOffset[k], writePos[positionBase + k], lineLength[k],
                                        x);
    }

    double runNetwork(std::array<double, kBankSize>& bank, int positionBase, const int (&stages)[4][4],
                      double accum, std::array<double, 4>& feedback, double fb)
    {
        std::array<double, 4> values{};
        for (int k = 0; k < 4; ++k)
            values[k] = pass(bank, positionBase, stages[0][k], fb * feedback[k] + accum);
        for (int stage = 1; stage < 4; ++stage)
        {
            const std::array<double, 4> mixed = mixFour(values);
            for (int k = 0; k < 4; ++k) values[k] = pass(bank, positionBase, stages[stage][k], mixed[k]);
        }
        feedback = mixFour(values);
        return (values[0] + values[1] + values[2] + values[3]) * kOutputScale;
    }

    void runNetworks(double fb)
    {
        // A non-finite input would circulate in the loop for good: it enters as silence.
        keepFinite(accumR);
        keepFinite(accumL);
        const double outR = runNetwork(bankR, 0, kRightStages, accumR, feedbackR, fb);
        const double outL = runNetwork(bankL, kLines, kLeftStages, accumL, feedbackL, fb);
        accumR = 0.0;
        accumL = 0.0;
        netOutL2 = netOutL1;
        netOutL1 = netOutL0;
        netOutR2 = netOutR1;
        netOutR1 = netOutR0;
        netOutR0 = outR;
        netOutL0 = outL;
    }
};
} // namespace taviromnivar::GlaeflaelmNim
