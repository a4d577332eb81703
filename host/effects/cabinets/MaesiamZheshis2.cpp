#include "MaesiamZheshis2.h"

#include "host/LibraryMath.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"

#include <complex>

namespace taviromnivar::MaesiamZheshis2
{
inline constexpr double kGolden = 0.618033988749894;

namespace
{
// A split stage as the linear system of its two states, read off splitStage itself: from
// the states before a step and its input, the states after it (a, b) and its output (c,
// direct).
struct StageSystem
{
    double a[2][2] = {};
    double b[2] = {};
    double c[2] = {};
    double direct = 0.0;
};

StageSystem systemOf(double d)
{
    StageSystem system;
    for (int k = 0; k < 3; ++k)
    {
        double out = k == 0 ? 1.0 : 0.0;
        double mem = k == 1 ? 1.0 : 0.0;
        const double y = cabinets::splitStage(k == 2 ? 1.0 : 0.0, d, out, mem);
        if (k < 2)
        {
            system.a[0][k] = out;
            system.a[1][k] = mem;
            system.c[k] = y;
        }
        else
        {
            system.b[0] = out;
            system.b[1] = mem;
            system.direct = y;
        }
    }
    return system;
}

// Its response to a tone of z = e^(i w), w in radians per sample.
std::complex<double> responseOf(const StageSystem& s, std::complex<double> z)
{
    const std::complex<double> m00 = z - s.a[0][0];
    const std::complex<double> m11 = z - s.a[1][1];
    const std::complex<double> det = m00 * m11 - s.a[0][1] * s.a[1][0];
    const std::complex<double> out = (m11 * s.b[0] + s.a[0][1] * s.b[1]) / det;
    const std::complex<double> mem = (m00 * s.b[1] + s.a[1][0] * s.b[0]) / det;
    return s.c[0] * out + s.c[1] * mem + s.direct;
}

// The tones a stage is matched on: third octaves from 24 kHz down to 23 Hz, then up from
// 24 kHz to half the rate.
inline constexpr int kHeardTones = 31;
inline constexpr int kToneRoom = kHeardTones + 24;
inline constexpr double kTopOf48k = 24000.0;

// From 48 kHz up, the coefficient whose stage comes closest to the one 48 kHz runs with
// coefficient d48: over the band 48 kHz carries, its response (level and phase, so that the
// bands still add up as they do there); above that band, its level near what 48 kHz leaves at
// its top. The coefficient is looked for from half the share per sample the cascade's rule
// gives at the rate (dRate) up to 1, on a scale of ratios and then by golden sections around
// the best. It depends on the rate alone, so it is found once for each rate.
double coefficientAsAt48k(double dRate, double d48, double rate)
{
    std::complex<double> z[kToneRoom];
    std::complex<double> heard[kHeardTones];
    const StageSystem at48k = systemOf(d48);
    int tones = 0;
    for (; tones < kHeardTones; ++tones)
    {
        const double hz = kTopOf48k * std::pow(2.0, -tones / 3.0);
        z[tones] = std::polar(1.0, kTwoPi * hz / rate);
        heard[tones] = responseOf(at48k, std::polar(1.0, kTwoPi * hz / 48000.0));
    }
    for (double hz = kTopOf48k * std::cbrt(2.0); hz < 0.5 * rate && tones < kToneRoom; hz *= std::cbrt(2.0))
        z[tones++] = std::polar(1.0, kTwoPi * hz / rate);
    const double topLevel = std::abs(responseOf(at48k, -1.0));
    const auto mismatch = [&](double logD)
    {
        const StageSystem stage = systemOf(std::exp(logD));
        double sum = 0.0;
        for (int t = 0; t < tones; ++t)
        {
            const std::complex<double> h = responseOf(stage, z[t]);
            const double e = std::abs(h) - topLevel;
            sum += t < kHeardTones ? std::norm(h - heard[t]) : e * e;
        }
        return sum;
    };
    constexpr int kSteps = 32;
    const double low = std::log(0.5 * dRate);
    const double step = -low / kSteps;
    int best = 0;
    double bestMismatch = mismatch(low);
    for (int k = 1; k <= kSteps; ++k)
    {
        const double m = mismatch(low + k * step);
        if (m < bestMismatch)
        {
            bestMismatch = m;
            best = k;
        }
    }
    double from = low + std::max(best - 1, 0) * step;
    double to = low + std::min(best + 1, kSteps) * step;
    double inner = to - (to - from) * kGolden;
    double outer = from + (to - from) * kGolden;
    double innerMismatch = mismatch(inner);
    double outerMismatch = mismatch(outer);
    for (int k = 0; k < 30; ++k)
        if (innerMismatch < outerMismatch)
        {
            to = outer;
            outer = inner;
            outerMismatch = innerMismatch;
            inner = to - (to - from) * kGolden;
            innerMismatch = mismatch(inner);
        }
        else
        {
            from = inner;
            inner = outer;
            innerMismatch = outerMismatch;
            outer = from + (to - from) * kGolden;
            outerMismatch = mismatch(outer);
        }
    return std::exp(0.5 * (from + to));
}
} // namespace

// The cascade's coefficients, D0 = 0.9 / overallScale and each the one before times the
// golden ratio, are shares per sample, and the lower stages keep their corners in hertz at
// every rate. The top stages do not: at 48 kHz D0 is 0.83, where a stage passes most of the
// band (0.87 of it at 24 kHz), but as the rate rises it falls towards the small shares whose
// stage takes the band above its corner down to a floor of D: at 352.8 kHz D0 is 0.11, its
// corner near 8 kHz. The top band (Presnce) then takes far more of the sound than at 48 kHz:
// at the random setting Compres 0.62, Presnce 0.49, High 0.2, Mid 0.1, Low 0.83, Sub 0.87, the
// tone stack gave a 10 kHz tone 0.72 at 48 kHz, 0.89 at 96 kHz and 1.01 at 352.8 kHz, and on
// noise of every level up to full scale the compressor, whose gain climbs back to 1 where the
// passes come out above full scale, stayed there: -3 dBFS RMS from 96 kHz up where 48 kHz
// gives -37. From 48 kHz up each stage runs with the coefficient that comes closest to what
// it does at 48 kHz (coefficientAsAt48k): the same noise now reads within 1.5 dB of 48 kHz
// at every level and rate up to 384 kHz. Up to 48 kHz nothing changes, to the bit.
void MaesiamZheshis2::findStageCoefficients(double scale)
{
    stagesScale = scale;
    double d = 0.9 / scale;
    double d48 = 0.9 / kRateFactorAt48k;
    for (int s = 0; s < kStages; ++s)
    {
        stageCoefficient[s] = scale > kRateFactorAt48k ? coefficientAsAt48k(d, d48, scale / kRateReference)
                                                       : cabinets::heldStageCoefficient(d);
        d *= kGolden;
        d48 *= kGolden;
    }
}

MaesiamZheshis2::BlockValues MaesiamZheshis2::blockStart()
{
    const double scale = overallScale(sampleRate);
    // A rate written straight into sampleRate, past setSampleRate, is still met here.
    if (scale != stagesScale) findStageCoefficients(scale);
    const auto p = [this](int index) { return static_cast<double>(param[index]); };
    BlockValues v;
    v.b = 1.0 - std::pow(p(kCompres) * 0.9, 2.0);
    cabinets::toneStackGains(bandGain, p(kPresnce), p(kHigh), p(kMid), p(kLow), p(kSub));
    v.speaker.begin(p(kHSpeakr), p(kLSpeakr), scale);
    v.l = (p(kSpeed) * 180.0 + 20.0) * scale;
    v.passes = cabinets::heldPassCount(std::pow(p(kCompres), 3.0) * 20.0, kPassRoom);
    // Below the threshold each pass lifts by up to 1 / b, so the passes together lift a
    // quiet input by up to (1 / b) to the power of their count: some 190 dB at Compres
    // 0.95, where a silent input enters at cabinets::kQuietStandIn (see quietenSilence).
    v.liftsTheStandIn = std::pow(1.0 / v.b, v.passes) > cabinets::kAudibleLift;
    v.output = p(kOutput);
    return v;
}

[[gnu::always_inline]] inline double MaesiamZheshis2::compress(const BlockValues& v, GainChannel& c,
                                                               double s) const
{
    const double b = v.b;
    const double l = v.l;
    double& g = c.compGain;
    double& r = c.compDamp;
    s = s * (g / b);
    const double z = std::fabs(s);
    double next = 0.0;
    if (z > b && b > b / z)
        next = (z * b + r * g) / r;
    else if (z > b)
        next = (r * g - b / z) / r;
    else
        next = (b + 1.1 - z + g * (r * r)) / (r * r);
    g = inlineFmax(inlineFmin(next, 1.0), b);
    s = s * (g * g);
    r = inlineFmax(inlineFmin((std::fabs(s * l) + (r - 1.0) * r) / r, 2.0 * l), l);
    return s;
}

double MaesiamZheshis2::channelSteps(const BlockValues& v, GainChannel& c, double x) const
{
    for (int p = 0; p < v.passes; ++p)
        x = compress(v, c,
                     cabinets::splitAndWeigh(x, stageCoefficient, c.splitOut[p], c.splitMem[p], bandGain,
                                             bandGain[9]));
    // The limit before the sine would hide a NaN that stays in the passes' state.
    cabinets::restartIfNotFinite(x, c);
    x = std::sin(std::fmin(std::fmax(x, -kHalfPi), kHalfPi));
    x = v.speaker.run(x, c.speaker);
    cabinets::restartIfNotFinite(x, c);
    return x * v.output;
}

// Each pass of a frame waits on the gain the pass before left, so the frames run one
// after another, the two channels' cascades side by side; the speaker stage then
// takes the chunk, its stages staggered. The first pass's cascades wait only on the
// frame's input and their own state, so a chunk's come first: stage s takes frame n at
// turn n + s, the stages of a turn on different frames running together, each stage
// taking the frames in order and each frame the stages in order.
bool MaesiamZheshis2::chunkUnlessRestart(const BlockValues& v, double* left, double* right, int32 count)
{
    StereoPair firstSum[kFrameChunk];
    if (v.passes > 0)
    {
        StereoPair out[kStages];
        StereoPair mem[kStages];
        StereoPair coefficient[kStages];
        for (int s = 0; s < kStages; ++s)
        {
            out[s] = pairOf(channelL.splitOut[0][s], channelR.splitOut[0][s]);
            mem[s] = pairOf(channelL.splitMem[0][s], channelR.splitMem[0][s]);
            coefficient[s] = pairOf(stageCoefficient[s], stageCoefficient[s]);
        }
        StereoPair x[kFrameChunk];
        for (int32 n = 0; n < count; ++n)
        {
            x[n] = pairOf(left[n], right[n]);
            firstSum[n] = pairOf(0.0, 0.0);
        }
        staggeredTurns(kStages, count,
                       [&](int32 first, int32 last, int32 turn)
                       {
                           for (int32 s = first; s <= last; ++s)
                           {
                               const int32 n = turn - s;
                               const StereoPair y =
                                   cabinets::splitStage(x[n], coefficient[s], out[s], mem[s]);
                               firstSum[n] += (x[n] - y) * bandGain[s];
                               x[n] = y;
                           }
                       });
        for (int32 n = 0; n < count; ++n) firstSum[n] = firstSum[n] + x[n] * bandGain[9];
        for (int s = 0; s < kStages; ++s)
        {
            channelL.splitOut[0][s] = out[s][0];
            channelR.splitOut[0][s] = out[s][1];
            channelL.splitMem[0][s] = mem[s][0];
            channelR.splitMem[0][s] = mem[s][1];
        }
    }
    // The later passes' cascades, both channels side by side in pairs, their state in
    // pairs for the chunk: the operations of splitAndWeighLanes on two lanes.
    StereoPair laterOut[kPassRoom][kStages];
    StereoPair laterMem[kPassRoom][kStages];
    for (int p = 1; p < v.passes; ++p)
        for (int s = 0; s < kStages; ++s)
        {
            laterOut[p][s] = pairOf(channelL.splitOut[p][s], channelR.splitOut[p][s]);
            laterMem[p][s] = pairOf(channelL.splitMem[p][s], channelR.splitMem[p][s]);
        }
    for (int32 n = 0; n < count; ++n)
    {
        double xL = left[n];
        double xR = right[n];
        if (v.passes > 0)
        {
            xL = compress(v, channelL, firstSum[n][0]);
            xR = compress(v, channelR, firstSum[n][1]);
        }
        for (int p = 1; p < v.passes; ++p)
        {
            StereoPair x = pairOf(xL, xR);
            StereoPair sum = pairOf(0.0, 0.0);
#pragma GCC unroll 9
            for (int s = 0; s < kStages; ++s)
            {
                const double c = stageCoefficient[s];
                const StereoPair y = cabinets::splitStage(x, pairOf(c, c), laterOut[p][s], laterMem[p][s]);
                sum += (x - y) * bandGain[s];
                x = y;
            }
            sum = sum + x * bandGain[9];
            xL = compress(v, channelL, sum[0]);
            xR = compress(v, channelR, sum[1]);
        }
        if (!std::isfinite(xL) || !std::isfinite(xR)) return false;
        left[n] = std::sin(inlineFmin(inlineFmax(xL, -kHalfPi), kHalfPi));
        right[n] = std::sin(inlineFmin(inlineFmax(xR, -kHalfPi), kHalfPi));
    }
    for (int p = 1; p < v.passes; ++p)
        for (int s = 0; s < kStages; ++s)
        {
            channelL.splitOut[p][s] = laterOut[p][s][0];
            channelR.splitOut[p][s] = laterOut[p][s][1];
            channelL.splitMem[p][s] = laterMem[p][s][0];
            channelR.splitMem[p][s] = laterMem[p][s][1];
        }
    v.speaker.runChunk(left, right, count, channelL.speaker, channelR.speaker);
    for (int32 n = 0; n < count; ++n)
        if (!std::isfinite(left[n]) || !std::isfinite(right[n])) return false;
    for (int32 n = 0; n < count; ++n)
    {
        left[n] = left[n] * v.output;
        right[n] = right[n] * v.output;
    }
    return true;
}

// A result that is not finite restarts its channel, which the frames after it must
// see: then the chunk runs again frame by frame.
void MaesiamZheshis2::chunkSteps(const BlockValues& v, double* left, double* right, int32 count)
{
    chunkOrFrameByFrame(
        left, right, count, [&](double* l, double* r, int32 c) { return chunkUnlessRestart(v, l, r, c); },
        [&](double& l, double& r)
        {
            l = channelSteps(v, channelL, l);
            r = channelSteps(v, channelR, r);
        },
        channelL, channelR);
}

TAVIR_REGISTER_EFFECT(MaesiamZheshis2, cabinets::kAmpSimsCategory, 26, true,
                      "MaesiamZheshis2 is a wilder MaesiamZheshis.", "2025-07-27", {"Latest"})
} // namespace taviromnivar::MaesiamZheshis2
