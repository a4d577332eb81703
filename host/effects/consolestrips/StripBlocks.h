// The blocks that the unlisted console strips share: their frame loop, the box-average
// cascades, the More drive stage with its level-dependent delay, the one-pole element
// cascades of the pass filters, the buss compressor and output stage, the three- and
// four-band equalisers, the crush bands and the six-pole pass filter pairs.
#pragma once

#include "host/FrameLoop.h"
#include "host/effects/shared/BiquadDesigns.h"
#include "host/effects/shared/ConsoleFilters.h"
#include "host/effects/shared/ConsoleTemplate.h"
#include "host/effects/shared/Griasox9Common.h"
#include "host/effects/shared/Constants.h"
#include "host/effects/shared/DelayRing.h"
#include "host/effects/shared/OnePole.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>

namespace taviromnivar::strips
{
inline constexpr const char* kStripCategory = "Unclassified";
inline constexpr double kQuarterTurn = 1.57079633;
inline constexpr double kPhi = 1.618033988749895;
inline constexpr double kPhiInverse = 0.6180339887498949;

// A non-finite input sample would stay in every filter, ring and follower of a strip for
// the rest of its life; it is taken as silence instead.
inline double finiteOrSilent(double x)
{
    return std::isfinite(x) ? x : 0.0;
}

// The trim step of the channel and pre strips: the integer part of value x 4.
inline int32 trimStep(double trim)
{
    return truncateToInt(trim * 4.0);
}

inline void showTrimStep(float value, char* text)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d", trimStep(static_cast<double>(value)));
    copyText(text, buffer, 32);
}

// Typing a step number gives back that step.
inline double trimFromStep(double n)
{
    return (n + 0.1) * 0.25;
}

// The stepped Trim of the GriasoxT2 strips: shown as its step, typed as a step number.
constexpr EffectParam typedTrimParam()
{
    EffectParam p = customParam("Trim", "", 0.25f, showTrimStep);
    p.typeable = true;
    p.fromText = trimFromStep;
    return p;
}

// The input gain of the channel and pre strips: 2 x More + 1 times the trim step's
// multiplier (x0.5, x1, x2, x4, x8 for steps 0 to 4; any other step leaves it).
inline double stripInputGain(double trim, double more)
{
    double gain = (more + more) + 1.0;
    switch (trimStep(trim))
    {
    case 0:
        gain *= 0.5;
        break;
    case 2:
        gain = gain + gain;
        break;
    case 3:
        gain *= 4.0;
        break;
    case 4:
        gain *= 8.0;
        break;
    default:
        break;
    }
    return gain;
}

// Number of samples the widest box average of a cascade spans: 2 at 44.1 and 48 kHz up to 32.
inline int averageDepth(double overallScale)
{
    const int32 depth = floorToInt(overallScale + overallScale);
    return depth < 2 ? 2 : (depth > 32 ? 32 : depth);
}

// The fader's level curve: 0 at 0, 1 at 1, squared above 1.
inline double bend(double v)
{
    return griasox9Level(v);
}

enum class StripDither
{
    FloatOnly, // double output stored unchanged
    Both,      // the double output gets ditherToDoubleKeepingSeed as well
};

// The frame loop of every strip is the shared one: both inputs read before either output
// is written, a non-finite input taken as silence, the denormal guard with the seed before
// its advance, one seed advance per frame and channel, and the final dither. The strips'
// arithmetic also learns how many frames of the block come after the current one.
template <class Derived, const auto& Params, StripDither Dither = StripDither::FloatOnly>
class StripEffect : public EffectFrame<Derived, Params>
{
protected:
    static constexpr FrameStyle kStripFrame =
        Dither == StripDither::Both ? kDoubleDitheredSilencingFrame : kSilencingFrame;

    template <typename T, class Arithmetic>
    void runFrames(T** inputs, T** outputs, int32 sampleFrames, Arithmetic&& arithmetic)
    {
        processFrames<T>(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR, arithmetic,
                         kStripFrame);
    }
};

// Frame n of a block of sampleFrames frames blends From and To with t = frames after / sampleFrames.
inline double blendPair(double from, double to, int32 framesAfter, int32 sampleFrames)
{
    const double t = static_cast<double>(framesAfter) / static_cast<double>(sampleFrames);
    return from * t + to * (1.0 - t);
}

// ---- Box averages ---------------------------------------------------------------------

template <int N> inline double boxAverage(double* ring, double x, int32 position)
{
    ring[position % N] = x;
    double sum = 0.0;
    for (int i = 0; i < N; ++i) sum += ring[i];
    return sum * (1.0 / N);
}

// Averages of 32, 16, 8, 4 and 2 samples in a chain; only those no longer than the depth run.
struct AveragingCascade
{
    double ring32[2][33] = {};
    double ring16[2][17] = {};
    double ring8[2][9] = {};
    double ring4[2][5] = {};
    double ring2[2][3] = {};

    double run(int channel, double x, int32 position, int depth)
    {
        if (depth >= 32) x = boxAverage<32>(ring32[channel], x, position);
        if (depth >= 16) x = boxAverage<16>(ring16[channel], x, position);
        if (depth >= 8) x = boxAverage<8>(ring8[channel], x, position);
        if (depth >= 4) x = boxAverage<4>(ring4[channel], x, position);
        return boxAverage<2>(ring2[channel], x, position);
    }
};

// ---- The More drive stage -------------------------------------------------------------

inline constexpr double kSineClipLimit = 2.305929007734908;

// Odd polynomial close to a sine: y - y^3/6 + y^5/69 - y^7/2530.08 + y^9/224985.6 - y^11/9979200.
inline double sineClip(double y)
{
    const double y2 = y * y;
    const double y3 = y2 * y;
    const double y5 = y3 * y2;
    const double y7 = y5 * y2;
    const double y9 = y7 * y2;
    const double y11 = y9 * y2;
    return (y9 / 224985.6 + (((y - y3 / 6.0) + y5 / 69.0) - y7 / 2530.08)) - y11 / 9979200.0;
}

// Slew-blended input averages into a delay whose read distance follows the level, the
// sine polynomial, and output averages blended back in by the same slew.
struct MoreStage
{
    AveragingCascade inAvg;
    AveragingCascade outAvg;
    double inAvgPrev[2] = {};
    int32 avgPosition = 0;
    double ring[2][261] = {};
    double depth[2] = {};
    int32 index[2] = {1, 1};

    double delay(int ch, double x, double avg, double w, double drive)
    {
        const double d = ((1.0 - w) * x + avg * w) * drive;
        ring[ch][index[ch]] = d;
        depth[ch] = std::fabs(((d * 0.25 - 0.5) * d) * 0.5) + depth[ch] * 0.5;
        if (!(depth[ch] <= 1.0)) depth[ch] = 1.0;
        const double r = depth[ch] * 256.0;
        const int32 i = floorToInt(r);
        const double f = r - static_cast<double>(i);
        const double y = (1.0 - f) * ring[ch][maskedRingIndex<256>(index[ch] - i)] +
                         f * ring[ch][maskedRingIndex<256>(index[ch] - (i + 1))];
        advanceRingPosition(index[ch], 255);
        return sineClip(clampSample(y / drive, -kSineClipLimit, kSineClipLimit));
    }

    void run(double& L, double& R, double overallScale, double drive, int avgDepth)
    {
        if (avgPosition > 31) avgPosition = 0;
        const double avgL = inAvg.run(0, L, avgPosition, avgDepth);
        const double avgR = inAvg.run(1, R, avgPosition, avgDepth);
        const double sL = std::min(std::fabs(inAvgPrev[0] - L) * 0.12 * overallScale, 1.0);
        inAvgPrev[0] = avgL;
        const double wL = 1.0 - ((1.0 - sL) - sL);
        const double sR = std::min(std::fabs(inAvgPrev[1] - R) * 0.12 * overallScale, 1.0);
        inAvgPrev[1] = avgR;
        const double wR = 1.0 - ((1.0 - sR) - sR);
        const double yL = delay(0, L, avgL, wL, drive);
        const double yR = delay(1, R, avgR, wR, drive);
        const double a2L = outAvg.run(0, yL, avgPosition, avgDepth);
        const double a2R = outAvg.run(1, yR, avgPosition, avgDepth);
        avgPosition += 1;
        L = wL * a2L + (1.0 - wL) * yL;
        R = wR * a2R + (1.0 - wR) * yR;
    }
};

inline double moreDrive(double more, double overallScale)
{
    return std::max(std::pow(more * 0.42, 3.0) * overallScale, 0.00001);
}

// ---- One-pole element cascades (the pass filters of the channel and pre strips) --------

inline double filterElement(double c, double x, double& a, double& b)
{
    onePoleToward(b, x - a, c);
    const double v = (c * b + a) * (1.0 - c);
    const double y = v + c * x;
    a = v + c * y;
    return y;
}

template <int Size> struct ElementCascade
{
    double a[2][Size] = {};
    double b[2][Size] = {};
    bool cleared = false;

    // The input minus each element's output over the element count, subtracted in order.
    double highpass(int ch, double x, double c, int elements)
    {
        const double share = 1.0 / static_cast<double>(elements);
        double out = x;
        for (int k = 0; k < elements; ++k)
        {
            x = filterElement(c, x, a[ch][k], b[ch][k]);
            out -= x * share;
        }
        return out;
    }
    double lowpass(int ch, double x, double c, int elements)
    {
        for (int k = 0; k < elements; ++k) x = filterElement(c, x, a[ch][k], b[ch][k]);
        return x;
    }
    void clearOnce()
    {
        if (cleared) return;
        for (auto* table : {&a, &b})
            for (auto& row : *table)
                for (double& v : row) v = 0.0;
        cleared = true;
    }
};

// The 21-element highpass and 13-element lowpass, both smoothed across the block.
struct StripPassFilters
{
    ElementCascade<23> hipass;
    ElementCascade<15> lowpass;
    SmoothingPair lowpassCoef{1.0, 1.0};
    SmoothingPair hipassCoef{0.0, 0.0};

    void blockStart(double lowpassValue, double hipassValue, double overallScale)
    {
        lowpassCoef.shift(std::pow(std::max(lowpassValue, 0.002), overallScale));
        hipassCoef.shift(std::pow(hipassValue, overallScale + 2.0));
    }
    void run(double& L, double& R, int32 framesAfter, int32 sampleFrames)
    {
        const double hc = blendPair(hipassCoef.paramFrom, hipassCoef.paramTo, framesAfter, sampleFrames);
        if (hc > 0.0)
        {
            L = hipass.highpass(0, L, hc, 21);
            R = hipass.highpass(1, R, hc, 21);
            hipass.cleared = false;
        }
        else
            hipass.clearOnce();
        const double lc = blendPair(lowpassCoef.paramFrom, lowpassCoef.paramTo, framesAfter, sampleFrames);
        if (lc < 1.0)
        {
            L = lowpass.lowpass(0, L, lc, 13);
            R = lowpass.lowpass(1, R, lc, 13);
            lowpass.cleared = false;
        }
        else
            lowpass.clearOnce();
    }
};

// ---- Three-point cycle followers ------------------------------------------------------

// Sums a level over one cycle and keeps the last three cycle results, newest first.
struct CycleFollower
{
    double peak[3] = {};
    double sum = 0.0;
    double phase = 1.0;

    // Advances the cycle; true when it ended on this sample.
    bool add(double level, double rate)
    {
        phase = rate + phase;
        sum = level * rate + sum;
        return phase > 1.0;
    }
    void endCycle(double result)
    {
        phase -= 1.0;
        peak[2] = peak[1];
        peak[1] = peak[0];
        peak[0] = result;
        sum = 0.0;
    }
};

// A smooth curve through three cycle results h0 (newest), h1, h2 at phase p, averaged with h1.
inline double cycleLevel(double p, const double (&h)[3])
{
    const double q = 1.0 - p;
    return (((q * h[2] + p * h[1]) * q + h[1]) + (q * h[1] + p * h[0]) * p) * 0.5;
}

// ---- The buss strips' compressor and output stage -------------------------------------

struct BussCompressorRates
{
    double amount = 0.0;
    double fastRate = 0.0;
    double slowRate = 0.0;
};

inline BussCompressorRates bussCompressorRates(double thresh, double overallScale)
{
    const double r = 1.0 - thresh;
    BussCompressorRates rates;
    rates.amount = std::pow(r, 6.0) * 8.0;
    rates.fastRate = std::min(std::max(std::pow(r, 10.0) / overallScale, 0.00001), 1.0);
    rates.slowRate = std::min(std::max(std::pow(r, 12.360679774997898) / overallScale, 0.00001), 1.0);
    return rates;
}

// A slow and a fast peak follower of the louder channel, blended toward the larger one.
struct BussCompressor
{
    CycleFollower slow;
    CycleFollower fast;

    void run(double& L, double& R, const BussCompressorRates& rates)
    {
        if (!(rates.amount > 0.0))
        {
            slow.sum = 0.0;
            fast.sum = 0.0;
            return;
        }
        L *= rates.amount * 0.5 + 1.0;
        R *= rates.amount * 0.5 + 1.0;
        const double level = std::max(std::fabs(L), std::fabs(R));
        if (slow.add(level, rates.slowRate)) slow.endCycle(slow.sum);
        if (fast.add(level, rates.fastRate)) fast.endCycle(fast.sum);
        const double eSlow = cycleLevel(slow.phase, slow.peak);
        const double eFast = cycleLevel(fast.phase, fast.peak);
        double m = std::max(eFast, eSlow);
        if (m > 0.0) m = 1.0 / m;
        const double w = ((m * eSlow - m * eFast) + 1.0) * 0.5;
        const double c = ((1.0 - w) * eFast + eSlow * w) * rates.amount;
        const double gain = 1.0 - std::min(c, 1.0);
        L *= gain;
        R *= gain;
    }
};

inline constexpr double kBussClipLimit = 2.032610446872596;

// x - x^3/8 + x^5/128 - x^7/4096 + x^9/2^18 - x^11/2^25 on x held at +-2.032610446872596.
inline double bussSoftClip(double x)
{
    x = clampSample(x, -kBussClipLimit, kBussClipLimit);
    const double x2 = x * x;
    const double x3 = x2 * x;
    const double x5 = x3 * x2;
    const double x7 = x5 * x2;
    const double x9 = x7 * x2;
    const double x11 = x9 * x2;
    return (x9 * 3.814697265625e-06 + (((x - x3 * 0.125) + x5 * 0.0078125) - x7 * 0.000244140625)) -
           x11 * 2.9802322387695312e-08;
}

inline double bussSlewScale(double overallScale)
{
    return 0.0635 - overallScale * 0.0018436;
}

// A box average blended in by the accumulated slew, then the soft clip.
struct BussOutputStage
{
    AveragingCascade outAvg;
    int32 avgPosition = 0;
    double slew[2] = {};
    double last[2] = {};

    double blend(int ch, double x, double avg, double slewScale)
    {
        slew[ch] = std::fabs(last[ch] - x) + slew[ch];
        last[ch] = x;
        const double b = std::min(slew[ch] * slew[ch] * slewScale, 1.0);
        slew[ch] = std::max(slew[ch] * 0.78, 2.3999632297286535);
        return bussSoftClip((1.0 - b) * x + b * avg);
    }

    void run(double& L, double& R, int avgDepth, double slewScale)
    {
        if (avgPosition > 31) avgPosition = 0;
        const double avgL = outAvg.run(0, L, avgPosition, avgDepth);
        const double avgR = outAvg.run(1, R, avgPosition, avgDepth);
        avgPosition += 1;
        L = blend(0, L, avgL, slewScale);
        R = blend(1, R, avgR, slewScale);
    }
};

// ---- Three-band equaliser of the GriasoxG strips ---------------------------------------

inline double bandGain(double parameter)
{
    const double x = (parameter - 0.5) * 2.0;
    return 1.0 + x * std::fabs(x) * std::fabs(x);
}

// High, Mid and Low split at 4 kHz and 200 Hz, once by biquads and once by one-poles.
struct StripEq
{
    biquadStage highCross;
    biquadStage lowCross;
    double highPole[2] = {};
    double lowPole[2] = {};
    double gHigh = 1.0, gMid = 1.0, gLow = 1.0, kHigh = 0.0, kLow = 0.0;
    bool active = false;

    void blockStart(double high, double mid, double low, double sampleRate)
    {
        gHigh = bandGain(high);
        gMid = bandGain(mid);
        gLow = bandGain(low);
        active = !(gHigh == 1.0 && gMid == 1.0 && gLow == 1.0);
        if (!active) return;
        highCross.set(4000.0 / sampleRate, 1.0);
        lowCross.set(200.0 / sampleRate, 1.0);
        kHigh = onePoleOfFraction(4000.0 / sampleRate);
        kLow = onePoleOfFraction(200.0 / sampleRate);
    }

    double run(int ch, double x)
    {
        if (!active) return x;
        const double h = highCross.run(ch, x);
        const double l = lowCross.run(ch, h);
        const double e = ((h - l) * gMid + l * gLow) + (x - h) * gHigh;
        const double o1 = onePoleKeeping(highPole[ch], e, kHigh);
        const double o2 = onePoleKeeping(lowPole[ch], o1, kLow);
        return ((o1 - o2) * gMid + o2 * gLow) + (e - o1) * gHigh;
    }
};

// ---- Four crush bands of the GriasoxG channel and pre strips ---------------------------

struct CrushBandLaw
{
    double exponent;
    double span;
    double base;
    double lowestFraction;
};

inline constexpr CrushBandLaw kCrushBands[4] = {
    {2.0, 16000.0, 1000.0, 0.0001}, // treble
    {3.0, 7000.0, 300.0, 0.0001},   // high mid
    {3.0, 3000.0, 40.0, 0.00001},   // low mid
    {4.0, 1000.0, 20.0, 0.00001},   // bass
};

// Two bandpass biquads around a bit-depth reduction.
struct CrushBand
{
    double frequency = 0.0, resonance = 0.0, gain = 0.0, crush = 0.0;
    double a0A = 0.0, b1A = 0.0, b2A = 0.0, a0B = 0.0, b1B = 0.0, b2B = 0.0;
    double stateA[2][2] = {};
    double stateB[2][2] = {};
    double out[2] = {};

    void blockStart(const CrushBandLaw& law, double f, double v, double c, double sampleRate)
    {
        frequency =
            std::max((std::pow(f, law.exponent) * law.span + law.base) / sampleRate, law.lowestFraction);
        crush = (c + c) - 1.0;
        gain = (1.0 - std::pow(1.0 - v, 2.0)) * kPhi;
        resonance = std::pow(v + kPhiInverse, 2.0);
        const double K = bilinearK(frequency);
        const BiquadCoefficients a = bilinearBandpass(K, resonance * kPhiInverse);
        const BiquadCoefficients b = bilinearBandpass(K, resonance * kPhi);
        a0A = a.a0;
        b1A = a.b1;
        b2A = a.b2;
        a0B = b.a0;
        b1B = b.b1;
        b2B = b.b2;
    }

    static double section(double a0, double b1, double b2, double (&s)[2], double in)
    {
        const double y = a0 * in + s[0];
        s[0] = s[1] - y * b1;
        s[1] = (-a0) * in - y * b2;
        return y;
    }

    double run(int ch, double pre)
    {
        const double in = std::fabs(gain) * pre;
        double y = section(a0A, b1A, b2A, stateA[ch], in);
        if (crush != 0.0)
        {
            const double bits = std::min(std::max((1.0 - std::fabs(crush)) * 16.0, 0.5), 16.0);
            const double scale = std::pow(2.0, bits);
            const double bias = crush < 0.0 ? 0.5 / scale : 0.0;
            y = std::floor(bias + scale * y) / scale;
        }
        const double z = section(a0B, b1B, b2B, stateB[ch], y);
        out[ch] = z * gain;
        return out[ch];
    }
};

// ---- Four-band crossover equaliser of the GriasoxT2 strips -----------------------------

struct FourBandEq
{
    biquadStage highCross[3];
    biquadStage midCross[3];
    biquadStage lowCross[3];
    double highPole[2] = {};
    double midPole[2] = {};
    double lowPole[2] = {};
    double highGain = 1.0, hMidGain = 1.0, lMidGain = 1.0, bassGain = 1.0;
    double highPoleCoef = 0.0, midPoleCoef = 0.0, lowPoleCoef = 0.0;
    bool active = false;

    static void setCrossover(biquadStage (&stages)[3], double freqHz, double width, double sampleRate)
    {
        const double frequency = std::max(std::min(freqHz / sampleRate, 0.4999), 0.00025);
        stages[0].set(frequency, width * 2.2469796);
        stages[1].set(frequency, width * 0.80193774);
        stages[2].set(frequency, width * 0.55495813);
    }
    static double limitWidth(double w) { return std::max(std::min(w, 4.0), 0.125); }

    void blockStart(double high, double hMid, double lMid, double bass, double highF, double hMidF,
                    double lMidF, double bassF, double sampleRate)
    {
        highGain = bandGain(high);
        hMidGain = bandGain(hMid);
        lMidGain = bandGain(lMid);
        bassGain = bandGain(bass);
        active = !(highGain == 1.0 && hMidGain == 1.0 && lMidGain == 1.0 && bassGain == 1.0);
        if (!active) return;
        const double u = highF - 0.5, v = hMidF - 0.5, w2 = lMidF - 0.5, w = bassF - 0.5;
        const double J = (3.0 * u + v) * 0.125 + 0.75;
        const double K = (3.0 * w + w2) * 0.125 + 0.25;
        const double M = 0.5 * J + 0.5 * K + (w2 + v) * 0.125;
        const double highFreq = J * J * J * 20000.0;
        const double midFreq = M * M * M * 20000.0;
        const double lowFreq = K * K * K * 20000.0;
        setCrossover(highCross, highFreq, limitWidth(v - u + 1.0), sampleRate);
        setCrossover(midCross, midFreq, limitWidth(w2 - v + 1.0), sampleRate);
        setCrossover(lowCross, lowFreq, limitWidth(w - w2 + 1.0), sampleRate);
        highPoleCoef = onePoleOfFraction(highFreq / sampleRate);
        midPoleCoef = onePoleOfFraction(midFreq / sampleRate);
        lowPoleCoef = onePoleOfFraction(lowFreq / sampleRate);
    }

    double recombine(double x, double h, double m, double l) const
    {
        return (((m - l) * lMidGain + l * bassGain) + (h - m) * hMidGain) + (x - h) * highGain;
    }

    double run(int ch, double x)
    {
        if (!active) return x;
        for (int pass = 0; pass < 3; ++pass)
        {
            const double h = highCross[pass].run(ch, x);
            const double m = midCross[pass].run(ch, h);
            const double l = lowCross[pass].run(ch, m);
            x = recombine(x, h, m, l);
        }
        const double h = onePoleKeeping(highPole[ch], x, highPoleCoef);
        const double m = onePoleKeeping(midPole[ch], h, midPoleCoef);
        const double l = onePoleKeeping(lowPole[ch], m, lowPoleCoef);
        return recombine(x, h, m, l);
    }
};

// ---- Six-pole pass filter pairs of the GriasoxG buss and the GriasoxT strips -----------

inline constexpr double kSixPoleQ[3] = {1.93185165, 0.70710678, 0.51763809};

// A highpass and a lowpass of three biquad sections each; their coefficients are either
// set per block or ramped across it from the previous block's values.
struct SixPolePair
{
    // [filter 0 highpass, 1 lowpass][section][a0, a1, b1, b2]
    double now[2][3][4] = {};
    double from[2][3][4] = {};
    double to[2][3][4] = {};
    double state[2][3][2][2] = {};

    static void coefficients(double frequency, bool highpass, double (&c)[3][4])
    {
        const double K = bilinearK(frequency);
        for (int s = 0; s < 3; ++s)
        {
            const BiquadCoefficients d =
                highpass ? bilinearHighpass(K, kSixPoleQ[s]) : bilinearLowpass(K, kSixPoleQ[s]);
            c[s][0] = d.a0;
            c[s][1] = d.a1;
            c[s][2] = d.b1;
            c[s][3] = d.b2;
        }
    }

    void setFixed(double hpFrequency, double lpFrequency)
    {
        coefficients(hpFrequency, true, now[0]);
        coefficients(lpFrequency, false, now[1]);
    }

    void retarget(double hpFrequency, double lpFrequency)
    {
        const double kept = to[0][0][0];
        std::copy(&to[0][0][0], &to[0][0][0] + 24, &from[0][0][0]);
        coefficients(hpFrequency, true, to[0]);
        coefficients(lpFrequency, false, to[1]);
        if (kept == 0.0) std::copy(&to[0][0][0], &to[0][0][0] + 24, &from[0][0][0]);
    }

    void blend(int32 framesAfter, int32 sampleFrames)
    {
        const double t = static_cast<double>(framesAfter) / static_cast<double>(sampleFrames);
        for (int i = 0; i < 24; ++i)
            (&now[0][0][0])[i] = (&to[0][0][0])[i] * (1.0 - t) + (&from[0][0][0])[i] * t;
    }

    double runSection(int filter, int s, int ch, double x)
    {
        const double(&c)[4] = now[filter][s];
        double(&z)[2] = state[filter][s][ch];
        const double y = c[0] * x + z[0];
        z[0] = (c[1] * x - y * c[2]) + z[1];
        z[1] = c[0] * x - y * c[3];
        return y;
    }

    // Section s of the highpass then of the lowpass on both channels; a filter that is
    // off holds that section's states at zero and passes the samples.
    void runStage(int s, double& L, double& R, bool hpOn, bool lpOn)
    {
        for (int filter = 0; filter < 2; ++filter)
        {
            if (filter == 0 ? hpOn : lpOn)
            {
                L = runSection(filter, s, 0, L);
                R = runSection(filter, s, 1, R);
            }
            else
                for (auto& ch : state[filter][s])
                    for (double& v : ch) v = 0.0;
        }
    }
};
} // namespace taviromnivar::strips
