// A blur: per channel, sixteen all-pass delay lines in four stages of four, each stage's
// outputs cross-mixed into the next, the last stage fed back into the first through a
// sine-shaped modulation term. Select picks one of 17 sets of lengths; at high rates the
// network runs once per group of samples and its output is interpolated.
#pragma once

#include "CreativeFrame.h"
#include "host/StereoPair.h"

#include <array>

namespace taviromnivar::ZhudwomJoal
{
inline constexpr double kSelectFactor = 16.999;

inline constexpr EffectParam kParams[] = {creative::wholeNumberParam<kSelectFactor>("Select", "", 0.5f),
                                          numberParam("Sustain", "", 0.5f), numberParam("Dry/Wet", "", 1.0f)};

inline constexpr int kLines = 16;
inline constexpr int kModes = 17;

// Elements of each grid position's ring, and how many of them a mode change clears.
inline constexpr std::array<int, kLines> kRingCapacity = {355, 1715, 1615, 840,  705, 1265, 1115, 1773,
                                                          285, 2650, 1415, 1180, 17,  3115, 125,  2375};
inline constexpr int kClearMargin = 3;

constexpr std::array<int, kLines> ringOffsets()
{
    std::array<int, kLines> offsets{};
    int at = 0;
    for (int p = 0; p < kLines; ++p)
    {
        offsets[static_cast<std::size_t>(p)] = at;
        at += kRingCapacity[static_cast<std::size_t>(p)];
    }
    return offsets;
}
inline constexpr std::array<int, kLines> kRingOffset = ringOffsets();
inline constexpr int kRingStorage = kRingOffset[kLines - 1] + kRingCapacity[kLines - 1];

// One channel of the network: its sixteen rings with their counters, and the
// interpolation and averaging state.
struct BlurChannel
{
    double rings[kRingStorage] = {};
    double interp[7] = {};
    int32 count[kLines] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    double lastBlur = 0.0;
};

// The feedback and head-averaging state of both channels, left and right side by side:
// the two networks take the same steps on their own values.
struct BlurFeedback
{
    StereoPair feedback[4] = {};
    StereoPair lastFeedback[4] = {};
    StereoPair lastHead = {};
};

class ZhudwomJoal : public EffectFrame<ZhudwomJoal, kParams>
{
public:
    static constexpr const char* effectName = "ZhudwomJoal";

    ZhudwomJoal();

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kSelect,
        kSustain,
        kDryWet
    };

    void loadMode(int32 mode);
    // One network cycle of both channels: the left one walks the grid by rows, the right
    // one by columns.
    StereoPair cycle(StereoPair x, double wobble);

    BlurChannel channelL;
    BlurChannel channelR;
    BlurFeedback network;
    int32 cycleCount = 0;
    int32 delayLength[kLines] = {};
    int32 currentMode = -1;
};
} // namespace taviromnivar::ZhudwomJoal
