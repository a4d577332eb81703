/*
 * Runs two delay networks in series, ticked by a clock derived from the sample rate.
 * processSamples averages the input between ticks, calls tick on the last frame of each group, and
 * draws the output from the three latest results. Within tick, fused operations form the inputs of
 * each network's first stage, the matrices mix between stages, and the crossed feedbacks wait in
 * the object for the next tick.
 */
#include "SnaerkReifolm.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::SnaerkReifolm
{
TAVIR_REGISTER_EFFECT(SnaerkReifolm, reverbs2::kReverbCategory, 325, false,
                      "SnaerkReifolm is a calibrated reference reverb plugin for reverb matrices.",
                      "2026-10-17", {"Latest"})

namespace
{
// Twice each value minus the sum of all four.
void mixFour(const double (&x)[4], double (&m)[4], double& sum)
{
    // The sum is handed back as well, because tick reuses the one from the last stage as the feed
    // of the six-wide network.
    sum = ((x[0] + x[1]) + x[2]) + x[3];
    // (1, 0, 0, 0) becomes (1, -1, -1, -1), a gain of 2 per pass. Four passes give 16, and
    // kRegenFour sets the loop to 0.8625.
    for (int j = 0; j < 4; ++j) m[j] = 2.0 * x[j] - sum;
}

// The symmetric conference matrix: 0 on the diagonal, ±1 elsewhere.
void mixSix(const double (&x)[6], double (&m)[6])
{
    // (1, 0, 0, 0, 0, 0) becomes (0, 1, 1, 1, 1, 1), whose squares sum to 5. The rows are
    // orthogonal, so a pass scales by √5 and six passes by 125, which kRegenSix brings to about
    // 0.83. Changing a single sign would break that balance.
    m[0] = (((x[1] + x[2]) + x[3]) + x[4]) + x[5];
    m[1] = ((x[0] + x[2]) + x[5]) - (x[3] + x[4]);
    m[2] = ((x[0] + x[1]) + x[3]) - (x[4] + x[5]);
    m[3] = ((x[0] + x[2]) + x[4]) - (x[1] + x[5]);
    m[4] = ((x[0] + x[3]) + x[5]) - (x[1] + x[2]);
    m[5] = ((x[0] + x[1]) + x[4]) - (x[2] + x[3]);
}

// N inputs of each channel, each feed * g + in with one rounding. A fused multiply-add
// is exact by definition, so the processor's own instruction, where it has one, gives
// the same bits as the library's call, which costs far more than the operation; only
// fused multiply-adds are written here, so nothing else may be fused.
template <std::size_t N>
[[gnu::always_inline]] inline void fusedInputs(const double (&feedL)[N], const double (&feedR)[N], double g,
                                               double inL, double inR, double (&outL)[N], double (&outR)[N])
{
    for (std::size_t j = 0; j < N; ++j)
    {
        outL[j] = std::fma(feedL[j], g, inL);
        outR[j] = std::fma(feedR[j], g, inR);
    }
}

// The compiler builds one body with the fma instruction and one without, and the processor decides
// which runs. The shared loop must be inlined here to be compiled for each of them.
[[gnu::target_clones("fma", "default")]] void fusedFour(const double (&feedL)[4], const double (&feedR)[4],
                                                        double inL, double inR, double (&outL)[4],
                                                        double (&outR)[4])
{
    fusedInputs(feedL, feedR, kRegenFour, inL, inR, outL, outR);
}

[[gnu::target_clones("fma", "default")]] void fusedSix(const double (&feedL)[6], const double (&feedR)[6],
                                                       double inL, double inR, double (&outL)[6],
                                                       double (&outR)[6])
{
    fusedInputs(feedL, feedR, kRegenSix, inL, inR, outL, outR);
}
} // namespace

template <typename T> void SnaerkReifolm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    if (sampleFrames <= 0) return;
    const double rateRatio = static_cast<double>(sampleRate) * 2.0833333333333333e-05;
    // This reduces to 1 / (rateRatio + 0.99999), so the truncated inverse below in effect rounds
    // the ratio up: 48000 Hz gives 1 and 96000 Hz gives 2.
    double v = (rateRatio / (rateRatio + 0.99999)) / rateRatio;
    // fmax drops an operand that is not a number, so a rate of zero, where v is 0 / 0, ends at
    // 0.0005 and a divisor of 2000.
    v = std::fmax(v, 0.0005);
    v = std::fmin(v, 1.0 / rateRatio);
    // At most 2000 samples per tick, also for a rate that is not a number.
    int32 tickDivisor = truncateToInt(1.0 / v);
    if (tickDivisor < 1 || tickDivisor > 2000) tickDivisor = 2000;
    const double tickStep = 0.99999999 / tickDivisor;
    // For a divisor n this is about 1 - 1 / (n + 1), which lies between the phase after n - 1
    // steps and after n. With n = 2 the phases are 0.5 and 1.0 and the threshold 0.667, so
    // rounding cannot move the tick to another frame.
    const double tickThreshold = 1.0 - (static_cast<double>(tickDivisor) / (tickDivisor + 1)) * tickStep;

    T* in1 = inputs[0];
    T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    for (int32 frame = 0; frame < sampleFrames; ++frame)
    {
        const double inL =
            reverbs2::networkInput(guardDenormal(static_cast<double>(in1[frame]), ditherSeedL));
        const double inR =
            reverbs2::networkInput(guardDenormal(static_cast<double>(in2[frame]), ditherSeedR));
        accumL = inL * tickStep + accumL;
        accumR = inR * tickStep + accumR;
        const double next = tickStep + tickPhase;
        tickPhase = next;
        if (next > tickThreshold)
        {
            tickPhase = 0.0;
            tick();
            accumL = 0.0;
            accumR = 0.0;
        }

        const double d = tickPhase;
        const double e = 1.0 - d;
        // The weights are e² for old, 1 + 2de for mid and d² for new: 0.25, 1.5 and 0.25 halfway.
        // When every frame ticks, d stays 0 and the output is old plus mid.
        const double outL =
            ((((e * outOldL) * e) + outMidL) + (((outMidL + outMidL) * e) * d) + ((d * outNewL) * d)) *
            kOutputScale;
        const double outR =
            ((((e * outOldR) * e) + outMidR) + (((outMidR + outMidR) * e) * d) + ((d * outNewR) * d)) *
            kOutputScale;

        reverbs2::advanceSeparatedSeeds(ditherSeedL, ditherSeedR);
        out1[frame] = finishSample<T>(outL, ditherSeedL, kDitherScale);
        out2[frame] = finishSample<T>(outR, ditherSeedR, kDitherScale);
    }
}

void SnaerkReifolm::tick()
{
    double xL[4];
    double xR[4];
    double inL[4];
    double inR[4];
    fusedFour(fourFeedL, fourFeedR, accumL, accumR, inL, inR);
    four.stageLeft(0, inL, xL);
    four.stageRight(0, inR, xR);
    double sumL = 0.0;
    double sumR = 0.0;
    for (int k = 1; k < 4; ++k)
    {
        mixFour(xL, inL, sumL);
        mixFour(xR, inR, sumR);
        four.stageLeft(k, inL, xL);
        four.stageRight(k, inR, xR);
    }
    double mL[4];
    double mR[4];
    mixFour(xL, mL, sumL);
    mixFour(xR, mR, sumR);
    for (int j = 0; j < 4; ++j)
    {
        fourFeedR[j] = mL[j];
        fourFeedL[j] = mR[j];
    }
    const double jL = sumL * kJoinGain;
    const double jR = sumR * kJoinGain;

    double yL[6];
    double yR[6];
    double sixInL[6];
    double sixInR[6];
    double rotatedL[6];
    double rotatedR[6];
    for (int j = 0; j < 6; ++j)
    {
        rotatedL[j] = sixFeedL[(j + 1) % 6];
        rotatedR[j] = sixFeedR[(j + 1) % 6];
    }
    fusedSix(rotatedL, rotatedR, jL, jR, sixInL, sixInR);
    six.stageLeft(0, sixInL, yL);
    six.stageRight(0, sixInR, yR);
    for (int k = 1; k < 6; ++k)
    {
        mixSix(yL, sixInL);
        mixSix(yR, sixInR);
        six.stageLeft(k, sixInL, yL);
        six.stageRight(k, sixInR, yR);
    }
    double sixML[6];
    double sixMR[6];
    mixSix(yL, sixML);
    mixSix(yR, sixMR);
    for (int j = 0; j < 6; ++j)
    {
        sixFeedR[j] = sixML[j];
        sixFeedL[j] = sixMR[j];
    }

    // The shift runs from the oldest result to the newest; in another order a value would be
    // overwritten before it was passed down.
    outOldL = outMidL;
    outMidL = outNewL;
    outNewL = sixML[0] * kOutGain;
    outOldR = outMidR;
    outMidR = outNewR;
    outNewR = sixMR[0] * kOutGain;
}

template void SnaerkReifolm::processSamples<float>(float**, float**, int32);
template void SnaerkReifolm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::SnaerkReifolm
