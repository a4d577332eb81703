// The listening stages of the final-bus monitors and the isolating monitors: the
// arcsine all-pass peak chain, the slew stage, the 26-pole sub-bass cascade, the
// playback bandpass and the crossfeed.
#pragma once

#include "UtilityCommon.h"
#include "host/EffectConventions.h"
#include "host/effects/shared/BiquadForms.h"
#include "host/effects/shared/Constants.h"
#include "host/effects/shared/OnePole.h"

#include <array>
#include <cmath>

namespace taviromnivar::monitor
{
inline constexpr int kAllpassSize = 1503;
inline constexpr int kMaxDelay = kAllpassSize - 1;
inline constexpr int kPoleCount = 26;
inline constexpr double kPeakScale = 0.63679;
inline constexpr double kSlewScale = 2.302585092994046; // ln 10
inline constexpr double kPoleRate = 0.05102040816326531;
inline constexpr double kSubsDrive = 1.42;

inline double clip(double v)
{
    if (v > 1.0) return 1.0;
    if (v < -1.0) return -1.0;
    return v;
}

// gain_s = 1 + 0.42 x 0.75^s for the poles 1 to 25 (entry 0 unused).
inline constexpr std::array<double, kPoleCount> kSubsGains = []
{
    std::array<double, kPoleCount> gains{};
    double power = 1.0;
    for (int s = 1; s < kPoleCount; ++s)
    {
        power *= 0.75;
        gains[static_cast<std::size_t>(s)] = 1.0 + 0.42 * power;
    }
    return gains;
}();

// The four all-pass delay lines A to D, a left and a right buffer each, with one
// write position per letter.
struct AllpassBank
{
    enum Letter
    {
        A,
        B,
        C,
        D,
        kLetters
    };

    double left[kLetters][kAllpassSize] = {};
    double right[kLetters][kAllpassSize] = {};
    int count[kLetters] = {1, 1, 1, 1};
    int delay[kLetters] = {};

    // The lengths follow the rate; they are kept inside the buffers, which rates
    // above about 297 kHz would otherwise overrun.
    void setDelays(double overallScale)
    {
        static constexpr double kBase[kLetters] = {149.0, 179.0, 191.0, 223.0};
        for (int s = 0; s < kLetters; ++s)
        {
            const int n = truncateToInt(overallScale * kBase[s]);
            delay[s] = n < 0 ? 0 : (n > kMaxDelay ? kMaxDelay : n);
        }
    }
};

// The read position one step behind the counter, wrapped into 0..n.
inline int behind(int counter, int n)
{
    const int i = counter - 1;
    return (i < 0 || i > n) ? n : i;
}

inline void stepCounter(int& counter, int n)
{
    --counter;
    if (counter < 0 || counter > n) counter = n;
}

// Peaks: arcsine stages around four all-passes, scaled so that pi/2 maps near 1.
inline void peakChain(AllpassBank& bank, double& L, double& R)
{
    L = std::asin(clip(L));
    R = std::asin(clip(R));
    for (int s = 0; s < AllpassBank::kLetters; ++s)
    {
        double* bufL = bank.left[s];
        double* bufR = bank.right[s];
        int& counter = bank.count[s];
        const int n = bank.delay[s];
        const int i = behind(counter, n);
        L -= 0.5 * bufL[i];
        bufL[counter] = L;
        R -= 0.5 * bufR[i];
        bufR[counter] = R;
        stepCounter(counter, n);
        L = std::asin(clip(0.5 * L + bufL[counter]));
        R = std::asin(clip(0.5 * R + bufR[counter]));
    }
    L *= kPeakScale;
    R *= kPeakScale;
}

// Slew: the sample-to-sample change, remembered from the unscaled input.
inline double slewStage(double x, double& lastSample)
{
    const double slew = (x - lastSample) * kSlewScale;
    lastSample = x;
    return clip(slew);
}

// Subs: 26 one-pole low-passes with clipped gains between them.
inline double subsCascade(double x, double* poles, double k, double j)
{
    poles[0] = (x * kSubsDrive) * k + j * poles[0];
    x = poles[0];
    for (int s = 1; s < kPoleCount; ++s)
    {
        x = clip(x * kSubsGains[static_cast<std::size_t>(s)]);
        poles[s] = x * k + j * poles[s];
        x = poles[s];
    }
    return clip(x);
}

// One biquad's storage: the design, then up to four state values.
enum BiquadSlot
{
    kFreq,
    kQ,
    kA0,
    kA1,
    kA2,
    kB1,
    kB2,
    kState1,
    kState2,
    kState3,
    kState4,
    kBiquadSize
};

// A bandpass at f (a fraction of the rate) and Q; a1 is never used, the state kept.
inline void designBandpass(double* biquad, double f, double q)
{
    biquad[kFreq] = f;
    biquad[kQ] = q;
    bilinearBandpass(bilinearK(f), q).storeAllButA1To(biquad + kA0);
}

// The bandpass of one channel, run on the sine of the sample and undone by arcsine.
inline double bandpassStep(double x, const double* biquad, double& s1, double& s2)
{
    return std::asin(clip(transposedStepWithoutA1(biquad + kA0, s1, s2, std::sin(x))));
}

// One all-pass pair of the crossfeed; the third tap reads the slot written in the
// same step while the counter stays inside its length.
inline void crossAllpass(double* bufL, double* bufR, int& counter, int n, double inL, double inR,
                         double& outL, double& outR)
{
    const int i = behind(counter, n);
    double a = inL - bufL[i] * 0.5;
    bufL[counter] = a;
    double b = inR - bufR[i] * 0.5;
    bufR[counter] = b;
    stepCounter(counter, n);
    const int third = counter == n ? 0 : counter + 1;
    a = (a * 0.5 + bufL[counter] * 0.5) + bufL[third] * 0.5;
    b = (b * 0.5 + bufR[counter] * 0.5) + bufR[third] * 0.5;
    outL = a;
    outR = b;
}

// Crossfeed of the strengths A to D (modes 12 to 15): input scale and feed per mode.
inline void crossfeedStage(AllpassBank& bank, double* poleL, double* poleR, int mode, double overallScale,
                           double& L, double& R)
{
    static constexpr double kInput[4] = {0.855, 0.748, 0.713, 0.68};
    static constexpr double kFeed[4] = {0.125, 0.25, 0.3, 0.35};
    const double c = kInput[mode - 12];
    const double g = kFeed[mode - 12];
    L = std::sin(L * c);
    R = std::sin(R * c);
    const double d = static_cast<double>(mode * mode) * 1e-5 / overallScale;
    poleL[0] = (1.0 - d * 0.618) * poleL[0] + d * (L - R) * 0.618;
    const double s = (L - R) - poleL[0];
    const double mid = L + R;
    double a = 0.0;
    double b = 0.0;
    crossAllpass(bank.left[AllpassBank::A], bank.right[AllpassBank::A], bank.count[AllpassBank::A],
                 bank.delay[AllpassBank::A], (s + mid) * 0.5, (mid - s) * 0.5, a, b);
    a *= g;
    b *= g;
    double ra = 0.0;
    double rb = 0.0;
    crossAllpass(bank.left[AllpassBank::D], bank.right[AllpassBank::D], bank.count[AllpassBank::D],
                 bank.delay[AllpassBank::D], a, b, ra, rb);
    const double X = (L + b) + 0.25 * rb;
    const double Y = (R + a) + 0.25 * ra;
    double side = X - Y;
    onePoleToward(poleR[0], side, d);
    side -= poleR[0];
    const double outMid = X + Y;
    L = std::asin(clip((outMid + side) * 0.5));
    R = std::asin(clip((outMid - side) * 0.5));
}

// The seventeen listening modes of the final-bus monitors.
enum Mode
{
    kOut24,
    kOut16,
    kPeaks,
    kSlew,
    kSubs,
    kMono,
    kSide,
    kVinyl,
    kAurat,
    kMonoRat,
    kMonoLat,
    kPhone,
    kGluzzA,
    kGluzzB,
    kGluzzC,
    kGluzzD,
    kSFoavrei,
    kModeCount
};

inline const char* const kModeNames[kModeCount] = {
    "Out24",   "Out16",   "Peaks", "Slew",    "Subs",    "Mono",    "Side",    "Vinyl",    "Aurat",
    "MonoRat", "MonoLat", "Phone", "Gluzz A", "Gluzz B", "Gluzz C", "Gluzz D", "S Foavrei"};
inline constexpr double kModeMultiplier = 16.999;

// The state every final-bus monitor keeps for its stages; the entries 0 of the pole
// arrays serve the crossfeed as well as the cascade.
struct MonitorState
{
    AllpassBank allpass;
    double lastSampleL = 0.0;
    double lastSampleR = 0.0;
    double poleL[kPoleCount] = {};
    double poleR[kPoleCount] = {};
};

// The bandpass of a block: 1653.75 Hz at Q 0.1575, in Vinyl 1697.85 Hz at Q 0.0825,
// in Phone 5490.45 Hz at Q 0.46, at any rate.
inline void designMonitorBandpass(double* biquad, int mode, double overallScale)
{
    double f = 0.0375 / overallScale;
    double q = 0.1575;
    if (mode == kVinyl)
    {
        f = 0.0385 / overallScale;
        q = 0.0825;
    }
    if (mode == kPhone)
    {
        f = 0.1245 / overallScale;
        q = 0.46;
    }
    designBandpass(biquad, f, q);
}

// Where the two channels keep their bandpass state.
struct BandpassState
{
    const double* coefficients;
    double& s1L;
    double& s2L;
    double& s1R;
    double& s2R;
};

// Runs the stage of one mode on a guarded frame.
inline void runMode(int mode, MonitorState& st, const BandpassState& bp, double overallScale, double k,
                    double& L, double& R)
{
    switch (mode)
    {
    case kPeaks:
        peakChain(st.allpass, L, R);
        break;
    case kSlew:
        L = slewStage(L, st.lastSampleL);
        R = slewStage(R, st.lastSampleR);
        break;
    case kSubs:
        L = subsCascade(L, st.poleL, k, 1.0 - k);
        R = subsCascade(R, st.poleR, k, 1.0 - k);
        break;
    case kMono:
        L = R = (L + R) * 0.5;
        break;
    case kSide:
    {
        const double s = L - R;
        L = s * 0.5;
        R = -s * 0.5;
        break;
    }
    case kVinyl:
    case kAurat:
    case kMonoRat:
    case kMonoLat:
    case kPhone:
    {
        const double mono = (L + R) * 0.5;
        if (mode == kMonoRat)
        {
            L = 0.0;
            R = mono;
        }
        if (mode == kMonoLat)
        {
            L = mono;
            R = 0.0;
        }
        if (mode == kPhone) L = R = mono;
        L = bandpassStep(L, bp.coefficients, bp.s1L, bp.s2L);
        R = bandpassStep(R, bp.coefficients, bp.s1R, bp.s2R);
        break;
    }
    case kGluzzA:
    case kGluzzB:
    case kGluzzC:
    case kGluzzD:
        crossfeedStage(st.allpass, st.poleL, st.poleR, mode, overallScale, L, R);
        break;
    case kSFoavrei:
    {
        const double m = (L + R) * 0.5;
        L = -m;
        R = m;
        break;
    }
    default:
        break;
    }
}

// One step of the output grid: 16 bits in Out16, 24 bits otherwise.
inline double gridScale(int mode)
{
    return mode == kOut16 ? 32768.0 : 8388608.0;
}
inline double gridStep(int mode)
{
    return mode == kOut16 ? 3.0517578125e-05 : 1.1920928955078125e-07;
}
} // namespace taviromnivar::monitor

namespace taviromnivar::monitor
{
// The frame loop the three final-bus monitors share: guard, the mode's stage, the
// grid, the effect's reducer (reduce(x, y) turns both scaled samples into whole
// numbers) and back. Samples leave without a float dither: the grid is the dither.
template <typename T, typename Reduce>
void processMonitor(MonitorState& st, const BandpassState& bp, int mode, double overallScale, uint32& seedL,
                    uint32& seedR, bool advance, bool clampOutput, Reduce&& reduce, T** inputs, T** outputs,
                    int32 sampleFrames)
{
    const double k = kPoleRate / overallScale;
    const double scale = gridScale(mode);
    const double step = gridStep(mode);
    // The two plain outputs listen through no stage. Which is chosen once for the block, so
    // that their loop holds no library call and its state stays in registers.
    const auto frames = [&]<bool listens>()
    {
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            double L = guardDenormal(static_cast<double>(inputs[0][i]), seedL);
            double R = guardDenormal(static_cast<double>(inputs[1][i]), seedR);
            if (advance) advanceSeeds(seedL, seedR);
            if (listens) runMode(mode, st, bp, overallScale, k, L, R);
            double x = L * scale;
            double y = R * scale;
            reduce(x, y);
            x *= step;
            y *= step;
            if (clampOutput)
            {
                x = clip(x);
                y = clip(y);
            }
            outputs[0][i] = static_cast<T>(x);
            outputs[1][i] = static_cast<T>(y);
        }
    };
    if (mode != kOut24 && mode != kOut16)
        frames.template operator()<true>();
    else
        frames.template operator()<false>();
}
} // namespace taviromnivar::monitor
