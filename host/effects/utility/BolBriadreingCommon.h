// The free-running click clock of the groove references: ticks of a chosen note value
// at 40 to 240 beats per minute, grouped into bars with accented group starts, each
// tick's click delayed by its position's delay and shaped by an envelope whose level
// also sets the click's pitch. The input is never read; both outputs get the click.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/effects/shared/Constants.h"

#include <cmath>

namespace taviromnivar
{
namespace BolBriadreingCommon
{
inline constexpr int kPositions = 35;
inline constexpr int32 kMaxCountPosition = 32;
inline constexpr double kGolden = 1.618033988749894;

// The bar length in ticks for each Count position.
inline constexpr int32 kBarLengths[kPositions] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                  11, 11, 11, 13, 16, 13, 13, 17, 17, 17, 17, 19,
                                                  24, 19, 19, 19, 23, 23, 23, 23, 32, 32, 32};

struct GroupStart
{
    int32 position;
    double level;
};
struct GroupStarts
{
    int count;
    GroupStart starts[5];
};

// The accented group starts inside the bar of each Count position.
inline constexpr GroupStarts kGroupStarts[kMaxCountPosition + 1] = {
    {0, {}},
    {0, {}},
    {0, {}},
    {0, {}},
    {1, {{3, 0.9}}},
    {1, {{4, 0.9}}},
    {1, {{4, 0.9}}},
    {1, {{5, 0.9}}},
    {1, {{5, 0.9}}},
    {2, {{4, 0.9}, {7, 0.8}}},
    {1, {{6, 0.9}}},
    {3, {{4, 0.9}, {7, 0.8}, {10, 0.7}}},
    {2, {{5, 0.9}, {9, 0.8}}},
    {2, {{6, 0.9}, {11, 0.8}}},
    {1, {{7, 0.9}}},
    {3, {{4, 0.9}, {7, 0.8}, {10, 0.7}}},
    {1, {{9, 0.9}}},
    {2, {{5, 0.9}, {9, 0.8}}},
    {2, {{6, 0.9}, {11, 0.8}}},
    {4, {{5, 0.9}, {9, 0.85}, {13, 0.8}, {17, 0.75}}},
    {3, {{6, 0.9}, {11, 0.8}, {16, 0.7}}},
    {2, {{8, 0.9}, {15, 0.8}}},
    {2, {{9, 0.9}, {17, 0.8}}},
    {4, {{5, 0.9}, {9, 0.85}, {13, 0.8}, {17, 0.75}}},
    {2, {{9, 0.9}, {17, 0.8}}},
    {3, {{6, 0.9}, {11, 0.8}, {16, 0.7}}},
    {2, {{8, 0.9}, {15, 0.8}}},
    {2, {{9, 0.9}, {17, 0.8}}},
    {5, {{5, 0.9}, {9, 0.85}, {13, 0.8}, {17, 0.75}, {21, 0.7}}},
    {3, {{6, 0.9}, {11, 0.8}, {16, 0.7}}},
    {3, {{8, 0.9}, {15, 0.8}, {22, 0.7}}},
    {2, {{9, 0.9}, {17, 0.8}}},
    {3, {{9, 0.9}, {17, 0.8}, {25, 0.7}}},
};

// The displayed whole numbers of the controls.
inline int32 tempoBpm(double value)
{
    return truncateToInt(40.0 + std::trunc(value * 200.99));
}
inline int32 countPosition(double value)
{
    return truncateToInt(value * 32.99);
}
inline int32 notePosition(double value)
{
    return truncateToInt(value * 16.99);
}
inline int32 tripletPosition(double value)
{
    return truncateToInt(value * 1.99);
}

void printWhole(int32 value, char* text);
inline void showTempo(float value, char* text)
{
    printWhole(tempoBpm(value), text);
}
inline void showCount(float value, char* text)
{
    printWhole(countPosition(value), text);
}
inline void showTuple(float value, char* text)
{
    printWhole(notePosition(value), text);
}
inline void showTriplet(float value, char* text)
{
    printWhole(tripletPosition(value), text);
}
inline double countFromText(double x)
{
    return (x + 0.1) / 32.99;
}
inline double tupleFromText(double x)
{
    return (x + 0.1) / 16.99;
}
inline double tripletFromText(double x)
{
    return (x + 0.1) / 1.99;
}

// A whole-number display that takes typed text through its own conversion.
constexpr EffectParam typedWholeParam(const char* name, const char* label, float defaultValue,
                                      void (*show)(float, char*), double (*fromText)(double))
{
    EffectParam p = customParam(name, label, defaultValue, show);
    p.typeable = true;
    p.fromText = fromText;
    return p;
}

// The bar length of a Count value as label text; a position outside the table leaves
// the text unchanged.
void barLengthLabel(float countValue, char* text);

// What a block start derives from Tempo, Count and Tuple. The positions are held in
// their ranges: a stored value outside 0..1 (typed text is not clamped) must still
// pick a bar and a note value that exist.
struct ClockBase
{
    int32 bpm = 0;
    int32 countIndex = 0;
    int32 barLength = 0;
    double tickLength = 0.0;
};
ClockBase clockBase(double tempo, double count, double tuple, double sampleRate);

// The level of every position from 0 to the bar length: falling in a straight line from
// the bar's ends to its middle. A bar of length 0 has only its end.
inline double positionLevel(int32 i, int32 n)
{
    if (n == 0) return 1.0 / kGolden;
    return std::fabs(static_cast<double>(n - 2 * i)) / (static_cast<double>(n) * kGolden);
}

// The running clock and the click envelope; the per-position tables are rewritten by
// each block start.
struct ClickClock
{
    double clickPhase = 0.0;
    double tickSamples = 0.0;
    double clickLevel = 0.0;
    int32 tickIndex = 0;
    double tickLevel[kPositions] = {};
    double tickDelay[kPositions] = {};

    // Writes every position 0 to n of a bar: its level, and the swing delay on the even
    // positions (none on the odd ones).
    void setSwungPositions(int32 n, double swingDelay)
    {
        for (int32 i = 0; i <= n; ++i)
        {
            tickLevel[i] = positionLevel(i, n);
            tickDelay[i] = i % 2 == 1 ? 0.0 : swingDelay;
        }
    }

    // Writes the group starts of Count position c with their level and one delay.
    void setGroupStarts(int32 c, double delay)
    {
        if (c < 4 || c > kMaxCountPosition) return;
        const GroupStarts& groups = kGroupStarts[c];
        for (int k = 0; k < groups.count; ++k)
        {
            tickLevel[groups.starts[k].position] = groups.starts[k].level;
            tickDelay[groups.starts[k].position] = delay;
        }
    }

    // One sample of the clock: the tick counter, the envelope (towards targetScale *
    // level + targetOffset inside the click's window, decaying outside it), the phase,
    // and the click sample.
    double step(double tickLength, int32 barLength, double window, double rate, double decay,
                double targetScale, double targetOffset, double outputFactor)
    {
        tickSamples += 1.0;
        if (tickSamples > tickLength)
        {
            ++tickIndex;
            tickSamples = 0.0;
            if (tickIndex > barLength) tickIndex = 1;
        }
        const double delay = tickDelay[tickIndex];
        if (delay < tickSamples && tickSamples < delay + window)
            clickLevel =
                (targetScale * tickLevel[tickIndex] + targetOffset) * rate + (1.0 - rate) * clickLevel;
        else
            clickLevel = decay * clickLevel;
        clickPhase += clickLevel;
        if (clickPhase > kTwoPi) clickPhase -= kTwoPi;
        return std::sin(std::sin(clickPhase) * clickLevel * outputFactor);
    }
};

// Writes one click sample to both outputs, dithered per channel in the float operation.
template <typename T>
inline void writeClick(double y, T* outL, T* outR, uint32 seedL, uint32 seedR,
                       double amplitude = kStandardDither)
{
    *outL = static_cast<T>(finishSample<T>(y, seedL, amplitude));
    *outR = static_cast<T>(finishSample<T>(y, seedR, amplitude));
}

// The clicks of the two clocks whose Speed, Boost and Accents shape them alike, once the
// bar's levels and delays are set.
template <typename T>
inline void playAccentedClicks(ClickClock& clock, double tickLength, int32 barLength, double speed,
                               double boost, double accents, double overall, T** outputs, int32 sampleFrames,
                               uint32& seedL, uint32& seedR)
{
    const double accentMix = std::pow(1.0 - accents, 2.0);
    const double rate = (speed * 0.00016 + 0.000016) / overall;
    const double window = (boost * 0.2 - (1.0 - speed) * 0.03) / rate;
    const double decay = 1.0 - ((1.0 - speed) + 0.5) * rate * 4.0;

    T* out1 = outputs[0];
    T* out2 = outputs[1];
    while (--sampleFrames >= 0)
    {
        const double y =
            clock.step(tickLength, barLength, window, rate, decay, 1.0 - accentMix, accentMix, 8.0);
        advanceSeeds(seedL, seedR);
        writeClick(y, out1++, out2++, seedL, seedR);
    }
}
} // namespace BolBriadreingCommon
} // namespace taviromnivar
