// The buss colour console: eight console models, each a dynamic convolution of one direct
// tap and 33 delayed taps whose weights move with the recent level of the signal. Above
// 44.1 kHz the delayed taps spread by the rate ratio (up to 4.5) so that each model keeps
// its time span, and the level window widens with them.
#pragma once

#include "ToneKernels.h"
#include "host/LibraryMath.h"

#include <cmath>

namespace taviromnivar::KrizzHirourv4
{
using namespace tonecolor;

enum
{
    kColor,
    kInputTrim,
    kOutputTrim,
    kDryWet,
    kParamCount
};

inline constexpr const char* kColorWords[] = {"Dark", "Rock",  "Lush",  "Vibe",
                                              "Holo", "Punch", "Steel", "Tube"};

inline double trimDb(double v)
{
    return v * 36.0 - 18.0;
}

inline double trimFromDb(double t)
{
    return (t + 18.0) / 36.0;
}

inline constexpr EffectParam kParams[] = {
    modeParam("Color", 0.0f, kColorWords, 7.999),
    numberParam("Input Trim", "dB", 0.5f, trimDb, trimFromDb),
    numberParam("Output Trim", "dB", 0.5f, trimDb, trimFromDb),
    numberParam("Dry/Wet", "", 1.0f),
};

inline constexpr int kModeCount = 8;
inline constexpr int kTapCount = 33;
inline constexpr int kHistorySize = 175;
inline constexpr int kRingSize = 100;
inline constexpr int kRingSpan = 45;
inline constexpr double kMaxScale = 4.5;

// Per model: the gain exponents (over 14) before the saturation and after the
// correction, the level window in samples at 44.1 kHz and the tap table.
struct ColorModel
{
    double inputExponent;
    double outputExponent;
    double windowFactor;
    const ToneTable<33>* kernel;
};

inline constexpr ColorModel kModels[kModeCount] = {
    {-5.2, -0.3, 4.0, &kLoutwoarvKernel},   // Dark
    {-6.2, 0.5, 3.0, &kRockKernel},         // Rock
    {-2.9, -0.7, 5.0, &kTwehoagizzKernel},  // Lush
    {-1.1, -0.6, 8.0, &kKeprultKernel},     // Vibe
    {-5.1, -0.2, 5.0, &kKymosKernel},       // Holo
    {-3.6, 0.3, 7.0, &kBlysvaedryskKernel}, // Punch
    {-2.3, 0.1, 7.0, &kSkoudwalmKernel},    // Steel
    {-2.9, 0.9, 6.0, &kDiavraeltKernel},    // Tube
};

inline constexpr double kSlowKeep = 0.999;
inline constexpr double kSlowLimit = 1.5;
inline constexpr double kLevelLeak = 0.000001;
inline constexpr double kLevelLimit = 100.0;
inline constexpr double kDepthOffset = 2.5;
inline constexpr double kOutputLift = 3.3;

class KrizzHirourv4 : public EffectFrame<KrizzHirourv4, kParams>
{
public:
    static constexpr const char* effectName = "KrizzHirourv4";

    KrizzHirourv4()
    {
        for (int k = 0; k <= kTapCount; ++k) tapIndex[k] = k;
        for (int m = 0; m < kModeCount; ++m)
        {
            modeInputGain[m] = std::pow(10.0, kModels[m].inputExponent / 14.0);
            modeOutputGain[m] = std::pow(10.0, kModels[m].outputExponent / 14.0);
        }
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double scale = inlineFmin(inlineFmax(overallScale(sampleRate), 1.0), kMaxScale);
        for (int k = 0; k <= kTapCount; ++k) tapIndex[k] = static_cast<int32>(scale * k);
        const int shiftSpan = static_cast<int>(scale * 34.0);
        // A colour set beyond 0..1 keeps to the nearest model rather than read past the table.
        int mode = modeIndex(param[kColor], 7.999);
        if (mode < 0) mode = 0;
        if (mode >= kModeCount) mode = kModeCount - 1;
        const ColorModel& model = kModels[mode];
        const ToneTable<33>& taps = *model.kernel;
        const double window =
            inlineFmax(3.0, static_cast<double>(static_cast<int>(model.windowFactor * scale)));
        const double inputGain =
            modeInputGain[mode] *
            std::pow(10.0, (static_cast<double>(param[kInputTrim]) * 36.0 - 18.0) / 14.0);
        const double outputGain =
            modeOutputGain[mode] *
            std::pow(10.0, (static_cast<double>(param[kOutputTrim]) * 36.0 - 18.0 + kOutputLift) / 14.0);
        const double wet = static_cast<double>(param[kDryWet]);
        const int windowSamples = static_cast<int>(window);

        // Steps 3 to 9 on one channel, up to the level ring, which both channels share.
        auto saturate = [&](double x, double& slowLevel)
        {
            slowLevel = slowLevel * kSlowKeep + std::fabs(x);
            if (slowLevel > kSlowLimit) slowLevel = kSlowLimit;
            keepFinite(slowLevel);
            const double magnitude = std::fabs(x);
            double s = magnitude <= kHalfPiWide ? std::sin(magnitude) : 1.0;
            if (!(x > 0.0)) s = -s;
            return s;
        };
        auto level = [&](double s, double(&ring)[kRingSize], double& levelSum)
        {
            ring[ringPos] = std::fabs(s);
            const double older = ring[(ringPos + windowSamples) % kRingSpan];
            levelSum = levelSum + std::fabs(s) / window - older / window - kLevelLeak;
            if (levelSum < 0.0) levelSum = 0.0;
            if (levelSum > kLevelLimit) levelSum = kLevelLimit;
            keepFinite(levelSum);
        };
        auto convolve = [&](double s, double depth, double(&history)[kHistorySize])
        {
            // The taps read the history as it will stand once it has moved, before it
            // moves: reading it back straight after the move would wait for the move.
            const auto moved = [&](int j) {
                return j == 0 ? s : j <= shiftSpan ? history[j - 1] : history[j];
            };
            double y = s;
            for (int i = 1; i <= kTapCount; ++i)
                y += (taps[i - 1].p + taps[i - 1].q * depth) * moved(tapIndex[i]);
            for (int j = shiftSpan; j >= 1; --j) history[j] = history[j - 1];
            history[0] = s;
            const double r = 1.0 - std::cos(std::fabs(y));
            y = y > 0.0 ? y - r : y + r;
            return y * outputGain;
        };

        processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                         [&](double& left, double& right)
                         {
                             const double dryL = left;
                             const double dryR = right;
                             const double sL = saturate(left * inputGain, slowLevelL);
                             const double sR = saturate(right * inputGain, slowLevelR);
                             if (ringPos < 0 || ringPos > kRingSpan - 1) ringPos = kRingSpan - 1;
                             level(sL, levelRingL, levelSumL);
                             level(sR, levelRingR, levelSumR);
                             --ringPos;
                             const double depthL = levelSumL / window * (slowLevelL + kDepthOffset);
                             const double depthR = levelSumR / window * (slowLevelR + kDepthOffset);
                             left = convolve(sL, depthL, historyL);
                             right = convolve(sR, depthR, historyR);
                             if (wet != 1.0)
                             {
                                 left = dryL * (1.0 - wet) + left * wet;
                                 right = dryR * (1.0 - wet) + right * wet;
                             }
                         });
    }

    double historyL[kHistorySize] = {};
    double historyR[kHistorySize] = {};
    double levelRingL[kRingSize] = {};
    double levelRingR[kRingSize] = {};
    int32 tapIndex[kTapCount + 1] = {};
    double modeInputGain[kModeCount] = {};
    double modeOutputGain[kModeCount] = {};
    double levelSumL = 0.0;
    double levelSumR = 0.0;
    double slowLevelL = 0.0;
    double slowLevelR = 0.0;
    int32 ringPos = 0;
};
} // namespace taviromnivar::KrizzHirourv4
