// A chorus ensemble: each channel runs through a three-by-three grid of short modulated
// delay lines, each row's three taps mixed three into three on to the next row, every
// tap at its own phase of one slow sine. The left channel walks the grid by rows, the
// right by columns, each fed back from the other's grid. The grid is clocked by a
// sample-and-hold rate reducer with an averaged input and an interpolated output.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::ZhezzSverk
{
inline constexpr EffectParam kParams[] = {
    numberParam("Speed", "", 0.15f), numberParam("Rando", "", 0.5f),      numberParam("Depth", "", 0.5f),
    numberParam("Regen", "", 0.5f),  numberParam("Poarkviark", "", 0.5f), numberParam("Buffer", "", 0.5f),
    numberParam("Output", "", 1.0f), numberParam("Dry/Wet", "", 1.0f)};

inline constexpr int kLetters = 9;
inline constexpr int kLineLength = 32772;
inline constexpr int32 kShortestBuffer = 256;
inline constexpr int32 kLongestBuffer = 32766;

// One channel's grid of lines (letters A to I) with their write positions, and what the
// channel keeps between frames and ticks.
struct ChorusChannel
{
    double line[kLetters][kLineLength] = {};
    int32 position[kLetters] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    double feedback[3] = {};
    double lastFeedback = 0.0;
    double tickOutA = 0.0;
    double tickOutB = 0.0;
    double tickOutC = 0.0;
    double lastIn = 0.0;
    double inAccum = 0.0;
    double lastAccum = 0.0;
    double lastInterp = 0.0;
    double lastClip = 0.0;
    bool wasPosClip = false;
    bool wasNegClip = false;
};

class ZhezzSverk : public EffectFrame<ZhezzSverk, kParams>
{
public:
    static constexpr const char* effectName = "ZhezzSverk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kSpeed,
        kRando,
        kDepth,
        kRegen,
        kPoarkviark,
        kBuffer,
        kOutput,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    // Inlined into the frame loop, so that the frames' form (plain or AVX) is the tick's too.
    [[gnu::always_inline]] inline void tick(double lfoStep, double randAmount, double depthTarget,
                                            double regenAmount, int32 targetCount);

    ChorusChannel channelL;
    ChorusChannel channelR;
    double reducerPosition = 1.0;
    double lfoPhase = 0.0;
    double lfoRate = 0.4294967295;
    int32 bufferCount = 8192;
    double modDepth = 0.0;
    SmoothingPair step{0.5, 0.5};
    SmoothingPair outputGain{1.0, 1.0};
    SmoothingPair wetShare{1.0, 1.0};
    bool integerMode = true;
};
} // namespace taviromnivar::ZhezzSverk
