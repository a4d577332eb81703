// The oxide tape head the HoaRiplas effects share: tape speeds in inches per second, a
// one-pole highpass, a sine saturator, and a head stage (a fast leaky integrator less a
// slow one fed by a sparse 32-tap average of a short ring) into a second saturator.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar
{
// Trims shown in decibels from -18 to +18.
inline double trimDb(double value)
{
    return value * 36.0 - 18.0;
}
inline double trimFromDb(double number)
{
    return (number + 18.0) / 36.0;
}
inline double trimGain(float value)
{
    return std::pow(10.0, (static_cast<double>(value) * 36.0 - 18.0) / 20.0);
}

// A tape speed control shown in inches per second; the fourth power in single precision.
inline double tapeIpsShown(double value)
{
    const float squared = static_cast<float>(value) * static_cast<float>(value);
    return static_cast<double>(squared * squared) * 148.5 + 1.5;
}
inline double tapeFromIps(double ips)
{
    const double b = std::max((ips - 1.5) / 148.5, 0.0);
    const double x = std::pow(b, 0.25);
    return x > 1.0 ? 1.0 : (x < 0.0 ? 0.0 : x);
}
// The speed the processing runs at: 1.1 times the shown one, 33 outside 1 to 200.
inline double tapeIpsUsed(float value)
{
    const double speed = tapeIpsShown(static_cast<double>(value)) * 1.1;
    return (speed < 1.0 || speed > 200.0) ? 33.0 : speed;
}

// The three controls of the plain oxide colours, HoaRiplasSkypaet and its high-rate form.
enum PlainOxideControl
{
    kInputTrim,
    kTapeSpeed,
    kOutputTrim,
    kPlainOxideControlCount
};
inline constexpr EffectParam kPlainOxideParams[] = {
    numberParam("Input Trim", "dB", 0.5f, trimDb, trimFromDb),
    numberParam("Tape Speed", "ips", 0.56234133f, tapeIpsShown, tapeFromIps),
    numberParam("Output Trim", "dB", 0.5f, trimDb, trimFromDb)};

// sin(min(|x|, 1.57079633)), negated unless x > 0.
inline double sineClip(double x)
{
    const double s = std::sin(std::min(std::fabs(x), 1.57079633));
    return x > 0.0 ? s : -s;
}

inline double headTapSum(const double* d)
{
    double acc = d[116] + d[130] + d[112] + d[110] + d[106] + d[104] + d[100] + d[92] + d[86];
    acc = acc * 0.5 + d[82] + d[76] + d[74] + d[70] + d[64] + d[62] + d[56] + d[50] + d[46] + d[44] + d[40] +
          d[34] + d[32];
    acc = acc * 0.5 + d[26] + d[22] + d[20] + d[16] + d[14];
    acc = acc * 0.5 + d[10] + d[8] + d[6];
    acc = acc * 0.5 + d[5] + d[4];
    return acc * 0.0078125;
}

inline constexpr int kHeadSpan = 131;

// The lowest corner the slow head integrator of the tape colours is held to. Its leak falls
// with the square of the tape speed: about 22 Hz at the speed they start at, 0.26 Hz at
// the top of the range, where it holds for more than half a second and lifts what lies
// below a hertz by some 66 dB. Loud input with a low end winds it far past what the
// output's saturator can follow, and after the input stops it gave that out as an offset
// at full scale for seconds, with its two sets, which take turns, apart as a tone at half
// the rate. Held at 2 Hz it lets go within a fraction of a second; from 100 Hz up the
// response changes by about 0.1 dB, at 20 Hz, where the head already takes 11 to 27 dB
// off, by 0.1 to 1.4 dB.
inline constexpr double kLeastSlowCornerHz = 2.0;

// The block's head coefficients from the high and low tape speeds.
struct OxideCoefficients
{
    double highpassAmount = 0.0;
    double fastDivisor = 1.0;
    double slowDivisor = 1.0;
    double headGain = 1.0;

    OxideCoefficients(double highIps, double lowIps, double scale)
    {
        highpassAmount = lowIps / 430.0;
        double slowTerm = 2.0 / (lowIps * lowIps);
        double fastTerm = highIps / 15.0;
        headGain = 5.0 / highIps;
        if (scale != 0.0)
        {
            highpassAmount /= scale;
            slowTerm /= scale;
            fastTerm /= scale;
            headGain *= scale;
        }
        fastDivisor = fastTerm + 1.0;
        slowDivisor = slowTerm + 1.0;
    }

    // The slow integrator held to let go at least as fast as a corner of `hz` lets it, its
    // two sets stepped in turns at the sample rate.
    void holdSlowCornerAtLeast(double hz, double sampleRate)
    {
        slowDivisor = std::max(slowDivisor, leastSlowDivisor(hz, sampleRate, 1));
    }

    // The divisor of a slow integrator stepped every `every` frames, each of its two sets
    // in turn, whose corner lies at `hz`.
    static double leastSlowDivisor(double hz, double sampleRate, int32 every)
    {
        return 1.0 + 4.0 * 3.141592653589793 * hz * every / sampleRate;
    }
};

// A state read the way the high-rate head reads its one-pole and integrator states:
// a magnitude below 1.18e-37 counts as 0.
inline double flushedState(double v)
{
    return std::fabs(v) < 1.18e-37 ? 0.0 : v;
}

// One channel of the head: states for the two alternating sets (A when flip is true).
// Flush chooses whether the states are read through flushedState.
struct OxideChannel
{
    double iirSampleA = 0.0;
    double iirSampleB = 0.0;
    // 132 positions, each written at g and g + 131.
    double headRing[264] = {};
    double fastIIRA = 0.0;
    double fastIIRB = 0.0;
    double slowIIRA = 0.0;
    double slowIIRB = 0.0;

    // The one-pole highpass: what the input has above the state.
    template <bool Flush = false> double highpass(double in, double amount, bool flip)
    {
        double& iir = flip ? iirSampleA : iirSampleB;
        const double state = Flush ? flushedState(iir) : iir;
        iir = state * (1.0 - amount) + in * amount;
        return in - iir;
    }

    // The head at ring position g: the fast integrator of the newest sample less the slow
    // one of the sparse average, the slow one divided once more.
    template <bool Flush = false>
    double head(double x, double fastDivisor, double slowDivisor, bool flip, int32 g)
    {
        headRing[g] = headRing[g + kHeadSpan] = x;
        double& fast = flip ? fastIIRA : fastIIRB;
        double& slow = flip ? slowIIRA : slowIIRB;
        fast = (Flush ? flushedState(fast) : fast) / fastDivisor + headRing[g];
        slow = (Flush ? flushedState(slow) : slow) / slowDivisor + headTapSum(headRing + g);
        return fast - slow / slowDivisor;
    }

    // Highpass, input trim, saturator, head at ring position g and second saturator.
    double step(double in, const OxideCoefficients& k, double inputGain, bool flip, int32 g)
    {
        const double x = sineClip(highpass(in, k.highpassAmount, flip) * inputGain);
        return sineClip((head(x, k.fastDivisor, k.slowDivisor, flip, g) / k.fastDivisor) / k.headGain);
    }
};
} // namespace taviromnivar
