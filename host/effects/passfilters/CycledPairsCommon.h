// The interleaved high-pass/low-pass pairs: six stage sets A to F, of which three run on
// each frame in a six-frame cycle (A on every frame, B and C on every second, D, E and F
// on every third), each set a one-pole high-pass followed by a one-pole low-pass. The
// coefficients and the wet amount glide to the squares of the controls, the faster the
// smaller the control's move between blocks.
#pragma once

#include "PassFilterFrame.h"

#include "host/StereoPair.h"

#include <type_traits>
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"

namespace taviromnivar::passfilters
{
// The sets run on each position of the cycle, in order.
inline constexpr int kCycleSets[6][3] = {{0, 1, 3}, {0, 2, 4}, {0, 1, 5}, {0, 2, 3}, {0, 1, 4}, {0, 2, 5}};

// Derived supplies static constexpr bool kLevelDependent: when set, a "NonLin" control
// at index 2 makes both coefficients follow the input sample, and a make-up gain
// applies to the wet signal; "Dry/Wet" is the last control.
template <class Derived, const auto& Params> class CycledPairs : public EffectFrame<Derived, Params>
{
    static constexpr bool kLevelDependent = Derived::kLevelDependent;
    static constexpr int kDryWetIndex = kLevelDependent ? 3 : 2;

public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        lowpassChase = std::pow(static_cast<double>(this->param[0]), 2.0);
        highpassChase = std::pow(static_cast<double>(this->param[1]), 2.0);
        double n = 1.0;
        double makeUp = 1.0;
        if constexpr (kLevelDependent)
        {
            // A typed "NonLin" above 1 would bring n to zero or below; it is held at 1.
            n = std::max((1.0 - static_cast<double>(this->param[2])) * 6.0 + 1.0, 1.0);
            makeUp = 1.5 / std::cbrt(n);
        }
        wetChase = this->param[kDryWetIndex];
        const double lowpassSpeed = speedTowards(lastLowpass, lowpassChase);
        const double highpassSpeed = speedTowards(lastHighpass, highpassChase);
        const double wetSpeed = speedTowards(lastWet, wetChase);

        // Both channels side by side, one lane each, and the low-pass and high-pass
        // amounts side by side in another pair: lane by lane the same operations in the
        // same order, the states held in pairs across the block.
        StereoPair highpassState[6];
        StereoPair lowpassState[6];
        for (int k = 0; k < 6; ++k)
        {
            highpassState[k] = pairOf(highpassStateL[k], highpassStateR[k]);
            lowpassState[k] = pairOf(lowpassStateL[k], lowpassStateR[k]);
        }
        StereoPair amounts = pairOf(lowpassAmount, highpassAmount);
        const StereoPair speeds = pairOf(lowpassSpeed, highpassSpeed);
        const StereoPair chases = pairOf(lowpassChase, highpassChase);
        double wet = wetAmount;
        int32 cycle = cycleCount;
        const StoppedMemoryRelease release = StoppedMemoryRelease::forCoefficient(0.0, this->sampleRate);

        processFrames<T>(
            inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
            [&](double& sampleL, double& sampleR)
            {
                StereoPair dry = pairOf(sampleL, sampleR);
                if constexpr (!kLevelDependent && std::is_same_v<T, float>)
                {
                    // Each lane rounded to float and widened back, as a float operation's
                    // dry signal.
                    using FloatPair = float __attribute__((vector_size(8)));
                    dry = __builtin_convertvector(__builtin_convertvector(dry, FloatPair), StereoPair);
                }
                ++cycle;
                amounts = (amounts * speeds + chases) / (speeds + 1.0);
                // An amount gliding to 0 comes ever closer and never gets there; once too
                // small to move anything it is 0.
                amounts = (chases == 0.0 && pairMagnitude(amounts) < kOnePoleFlushFloor) ? 0.0 : amounts;
                const bool lowpassStopped = amounts[0] == 0.0;
                const bool highpassStopped = amounts[1] == 0.0;
                wet = (wet * wetSpeed + wetChase) / (wetSpeed + 1.0);
                StereoPair l = splat<StereoPair>(amounts[0]);
                StereoPair h = splat<StereoPair>(amounts[1]);
                if constexpr (kLevelDependent)
                {
                    const StereoPair factor = _mm_andnot_pd(_mm_set1_pd(-0.0), 2.0 - (dry + n) / n);
                    l = amounts[0] * factor;
                    h = amounts[1] * factor;
                }
                if (cycle > 5) cycle = 0;
                const int* sets = kCycleSets[cycle];
                StereoPair x = dry;
                if (!lowpassStopped && !highpassStopped) [[likely]]
                    for (int i = 0; i < 3; ++i)
                        x = pair(x, h, l, highpassState[sets[i]], lowpassState[sets[i]]);
                else
                    for (int i = 0; i < 3; ++i)
                        x = stoppedPair(x, h, l, highpassState[sets[i]], lowpassState[sets[i]],
                                        highpassStopped, lowpassStopped, release);
                const StereoPair out = x * makeUp * wet + (1.0 - wet) * dry;
                sampleL = out[0];
                sampleR = out[1];
            },
            kSilencingFrame);

        for (int k = 0; k < 6; ++k)
        {
            highpassStateL[k] = highpassState[k][0];
            highpassStateR[k] = highpassState[k][1];
            lowpassStateL[k] = lowpassState[k][0];
            lowpassStateR[k] = lowpassState[k][1];
        }
        lowpassAmount = amounts[0];
        highpassAmount = amounts[1];
        wetAmount = wet;
        cycleCount = cycle;
    }

protected:
    // The gliding speed of a control for one block, and the target remembered for the next.
    static double speedTowards(double& last, double chase)
    {
        const double speed = 300.0 / (std::fabs(last - chase) + 1.0);
        last = chase;
        return speed;
    }

    // Where the coefficients follow the input they reach 2 (with "NonLin" at 1 and a sample
    // at -1), and there a stage's pole lies on the unit circle at half the rate: a state fed
    // in step with it grows without end (to +300 dBFS on full-scale noise with every control
    // at 1). Such states are held within this reach, far beyond the ±8 that input within
    // full scale can bring to any state while the coefficients lie within 0 to 1.
    static constexpr double kStateReach = 64.0;

    // One stage set: the high-pass, then the low-pass on its output.
    static StereoPair pair(StereoPair x, StereoPair h, StereoPair l, StereoPair& hs, StereoPair& ls)
    {
        hs = (1.0 - h) * hs + h * x;
        if constexpr (kLevelDependent) hs = clampSamplePair(hs, -kStateReach, kStateReach);
        x -= hs;
        ls = (1.0 - l) * ls + l * x;
        if constexpr (kLevelDependent) ls = clampSamplePair(ls, -kStateReach, kStateReach);
        return ls;
    }

    // The same where an amount has come to 0: the states it would move no longer move, and
    // the sets, taking turns, would repeat what they last held as a tone (or hold it as an
    // offset) for ever after the input stopped. Those states let go instead; held at 0 from
    // the start they hold 0 and stay there.
    static StereoPair stoppedPair(StereoPair x, StereoPair h, StereoPair l, StereoPair& hs, StereoPair& ls,
                                  bool highpassStopped, bool lowpassStopped,
                                  const StoppedMemoryRelease& release)
    {
        if (highpassStopped)
            release.apply(hs);
        else
        {
            hs = (1.0 - h) * hs + h * x;
            if constexpr (kLevelDependent) hs = clampSamplePair(hs, -kStateReach, kStateReach);
        }
        x -= hs;
        if (lowpassStopped)
            release.apply(ls);
        else
        {
            ls = (1.0 - l) * ls + l * x;
            if constexpr (kLevelDependent) ls = clampSamplePair(ls, -kStateReach, kStateReach);
        }
        return ls;
    }
    double highpassStateL[6] = {};
    double lowpassStateL[6] = {};
    double highpassStateR[6] = {};
    double lowpassStateR[6] = {};
    int32 cycleCount = 0;
    double lowpassChase = 0.0;
    double highpassChase = 0.0;
    double wetChase = 0.0;
    double lowpassAmount = 1.0;
    double highpassAmount = 0.0;
    double wetAmount = 1.0;
    double lastLowpass = 1000.0;
    double lastHighpass = 1000.0;
    double lastWet = 1000.0;
};
} // namespace taviromnivar::passfilters
