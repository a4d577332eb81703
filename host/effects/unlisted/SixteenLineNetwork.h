// The network of sixteen delay lines A to P laid out as a 4-by-4 grid that the echo and
// the resonator share: the left channel passes the grid row by row, the right channel
// column by column, four stages each with a four-way mix between stages, and the last
// stage of each channel feeds the first stage of the other. The network advances one
// step every few samples on the input gathered since the last step, and the output is
// a quadratic blend of its last three outputs. What differs between the two effects (line
// capacities, line lengths per preset, feedback and output scales, step count) is data.
#pragma once

#include "host/LibraryMath.h"
#include "host/effects/shared/UnlistedCommon.h"
#include "host/effects/shared/DelayRing.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace taviromnivar::unlisted
{
inline constexpr int kNetworkLines = 16;
inline constexpr int kNetworkPresets = 17;
inline constexpr double kPresetFactor = 16.999;

using LineTable = std::array<int32, kNetworkLines>;
using PresetTable = std::array<LineTable, kNetworkPresets>;

// Lines of each stage by slot: rows for the left channel, columns from the right for the
// right channel.
inline constexpr int kLeftStages[4][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}};
inline constexpr int kRightStages[4][4] = {{3, 7, 11, 15}, {2, 6, 10, 14}, {1, 5, 9, 13}, {0, 4, 8, 12}};

// The preset number that "Select" shows and processing uses.
inline int32 presetNumber(double select)
{
    return truncateToInt(select * kPresetFactor);
}

// A typed whole number survives the truncation: (x + 0.1) / 16.999.
inline double presetFromText(double x)
{
    return (x + 0.1) / kPresetFactor;
}

inline void presetDisplay(float value, char* text)
{
    std::snprintf(text, 32, "%d", presetNumber(static_cast<double>(value)));
}

constexpr EffectParam presetParam(float defaultValue)
{
    EffectParam p = customParam("Select", "", defaultValue, presetDisplay);
    p.typeable = true;
    p.fromText = presetFromText;
    return p;
}

// Each value becomes twice itself minus the sum of the four.
inline std::array<double, 4> mixFour(const std::array<double, 4>& x)
{
    const double sum = x[0] + x[1] + x[2] + x[3];
    return {std::fma(x[0], 2.0, -sum), std::fma(x[1], 2.0, -sum), std::fma(x[2], 2.0, -sum),
            std::fma(x[3], 2.0, -sum)};
}

template <const LineTable& Capacity, const PresetTable& Presets> class SixteenLineNetwork
{
public:
    static constexpr std::array<int32, kNetworkLines> offsets()
    {
        std::array<int32, kNetworkLines> at{};
        int32 sum = 0;
        for (int k = 0; k < kNetworkLines; ++k)
        {
            at[static_cast<std::size_t>(k)] = sum;
            sum += Capacity[static_cast<std::size_t>(k)];
        }
        return at;
    }
    static constexpr std::array<int32, kNetworkLines> kOffset = offsets();
    static constexpr int32 kBankSize = kOffset[kNetworkLines - 1] + Capacity[kNetworkLines - 1];

    SixteenLineNetwork()
    {
        positionL.fill(1);
        positionR.fill(1);
        lineLength = Presets[0];
    }

    // Loads a preset when its number differs from the loaded one: clears the lines and
    // their indices only. A number outside the table takes its last row.
    void selectPreset(int32 number)
    {
        if (number == loadedPreset) return;
        delayL.fill(0.0);
        delayR.fill(0.0);
        positionL.fill(1);
        positionR.fill(1);
        const int32 row = number >= 0 && number < kNetworkPresets ? number : kNetworkPresets - 1;
        lineLength = Presets[static_cast<std::size_t>(row)];
        loadedPreset = number;
    }

    // One sample: gathers the input, runs a step when the phase passes 1, and returns the
    // blended outputs scaled by outputScale (before the wet gain).
    void sample(double left, double right, double w, double a, double feedbackGain, double outputScale,
                double& outL, double& outR)
    {
        inputSumL += left * w;
        inputSumR += right * w;
        stepPhase += w;
        if (stepPhase > 1.0)
        {
            stepPhase = 0.0;
            step(feedbackGain);
        }
        const double k = a * stepPhase;
        const double n = 1.0 - k;
        outL = ((n * oldestL + k * middleL) * n + middleL + (k * newestL + n * middleL) * k) * outputScale;
        outR = ((n * oldestR + k * middleR) * n + middleR + (k * newestR + n * middleR) * k) * outputScale;
    }

    std::array<double, kBankSize> delayL{};
    std::array<double, kBankSize> delayR{};
    std::array<int32, kNetworkLines> positionL{};
    std::array<int32, kNetworkLines> positionR{};
    std::array<double, 4> feedbackL{};
    std::array<double, 4> feedbackR{};
    double newestL = 0.0, newestR = 0.0;
    double middleL = 0.0, middleR = 0.0;
    double oldestL = 0.0, oldestR = 0.0;
    double inputSumL = 0.0, inputSumR = 0.0;
    double stepPhase = 1.0;
    LineTable lineLength{};
    int32 loadedPreset = -1;

private:
    // Writes v into line k, advances its index and returns the entry at the new index: a
    // line of length L delays by L steps.
    double pass(std::array<double, kBankSize>& bank, std::array<int32, kNetworkLines>& position, int k,
                double v)
    {
        const std::size_t line = static_cast<std::size_t>(k);
        return storeAdvanceReadPastLast(bank.data() + kOffset[line], position[line], lineLength[line], v);
    }

    void step(double feedbackGain)
    {
        // A non-finite input would circulate in the loop for good: it enters as silence.
        inputSumL = finiteOrSilence(inputSumL);
        inputSumR = finiteOrSilence(inputSumR);

        std::array<double, 4> valuesL{};
        std::array<double, 4> valuesR{};
        for (int i = 0; i < 4; ++i)
        {
            valuesL[i] =
                pass(delayL, positionL, kLeftStages[0][i], std::fma(feedbackL[i], feedbackGain, inputSumL));
            valuesR[i] =
                pass(delayR, positionR, kRightStages[0][i], std::fma(feedbackR[i], feedbackGain, inputSumR));
        }
        for (int stage = 1; stage < 4; ++stage)
        {
            const std::array<double, 4> mixedL = mixFour(valuesL);
            const std::array<double, 4> mixedR = mixFour(valuesR);
            for (int i = 0; i < 4; ++i)
            {
                valuesL[i] = pass(delayL, positionL, kLeftStages[stage][i], mixedL[i]);
                valuesR[i] = pass(delayR, positionR, kRightStages[stage][i], mixedR[i]);
            }
        }
        feedbackR = mixFour(valuesL);
        feedbackL = mixFour(valuesR);

        oldestL = middleL;
        middleL = newestL;
        newestL = 0.0625 * (valuesL[0] + valuesL[1] + valuesL[2] + valuesL[3]);
        oldestR = middleR;
        middleR = newestR;
        newestR = 0.0625 * (valuesR[0] + valuesR[1] + valuesR[2] + valuesR[3]);

        inputSumL = 0.0;
        inputSumR = 0.0;
    }
};

// The step count of a rate term v (held within 0.0001..1 first), its increment and the
// blend scale.
struct NetworkRate
{
    int32 n = 1;
    double w = 1.0;
    double a = 0.5;
};

inline NetworkRate networkRate(double v)
{
    NetworkRate r;
    r.n = truncateToInt(1.0 / inlineFmin(inlineFmax(v, 0.0001), 1.0));
    const double n = static_cast<double>(r.n);
    r.w = 1.0 / n;
    r.a = 1.0 - (n / (n + 1.0)) * r.w;
    return r;
}

// 1 - (1 - v)^2.
inline double easedShare(double v)
{
    return 1.0 - std::pow(1.0 - v, 2.0);
}

// The per-sample body of both effects: guard, network, dry/wet mix, seeds, output.
template <typename T, class Network>
void runNetworkEffect(Network& net, T** inputs, T** outputs, int32 sampleFrames, const NetworkRate& rate,
                      double feedbackGain, double outputScale, double wet, uint32& seedL, uint32& seedR)
{
    const double dry = 1.0 - wet;
    T* in1 = inputs[0];
    T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    for (int32 i = 0; i < sampleFrames; ++i)
    {
        const double left = guardDenormal(static_cast<double>(in1[i]), seedL);
        const double right = guardDenormal(static_cast<double>(in2[i]), seedR);
        double netL = 0.0, netR = 0.0;
        net.sample(left, right, rate.w, rate.a, feedbackGain, outputScale, netL, netR);
        writeSeparated<T>(netL * wet + dry * left, netR * wet + dry * right, seedL, seedR, out1 + i,
                          out2 + i);
    }
}
} // namespace taviromnivar::unlisted
