/*
 * Runs two feedback networks in series on a clock slower than the sample rate. For each frame,
 * processSamples adds the input to an accumulator, calls tick when the phase passes 1, and reads
 * the output from a curve over the last three tick results. tick takes the accumulated input
 * through the four-wide grid, sends the sum of its last stage through the six-wide one, and stores
 * the crossed feedbacks for the next tick.
 */
#include "SnaerkDwagrerv.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::SnaerkDwagrerv
{
TAVIR_REGISTER_EFFECT(SnaerkDwagrerv, reverbs2::kReverbCategory, 337, false,
                      "SnaerkDwagrerv is a calibrated reference reverb plugin for Householder matrices.",
                      "2025-06-14", {})

namespace
{
// Each value minus the sum of the other three.
void mixFour(const double (&x)[4], double (&m)[4])
{
    // (1, 0, 0, 0) becomes (1, -1, -1, -1), so a pass doubles the root of the summed squares. Four
    // passes per loop give 16, which kRegenFour brings down to 0.8625.
    for (int j = 0; j < 4; ++j) m[j] = x[j] - ((x[0] + x[1] + x[2] + x[3]) - x[j]);
}

// Twice each value minus the sum of the other five.
void mixSix(const double (&x)[6], double (&m)[6])
{
    const double sum = x[0] + x[1] + x[2] + x[3] + x[4] + x[5];
    // This equals 3 * x[j] - sum, a gain of 3 per pass; six passes give 729, which kRegenSix
    // brings down to about 0.789.
    for (int j = 0; j < 6; ++j) m[j] = 2.0 * x[j] - (sum - x[j]);
}

// The smoother on element 0 of a feedback: it takes the magnitude of its last state.
double smooth(double& state, double value)
{
    // The result never exceeds the larger of the two magnitudes. A steady 1 settles at 1, a steady
    // -1 at -0.6, since (0.6 - 3) / 4 = -0.6.
    state = (std::fabs(state) + 3.0 * value) * 0.25;
    return state;
}
} // namespace

template <typename T> void SnaerkDwagrerv::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    if (sampleFrames <= 0) return;
    const double overallscale = overallScale(sampleRate);
    const int32 m = truncateToInt(1.0 / (1.0 / overallscale));
    // A zero m would divide by zero, so it takes the full step; m = 4 gives 0.25.
    const double tickStep = m == 0 ? 1.0 : std::clamp(1.0 / m, 0.0005, 1.0);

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
        accumL = (inL + prevInL) * tickStep + accumL;
        accumR = (inR + prevInR) * tickStep + accumR;
        prevInL = inL;
        prevInR = inR;
        const double next = tickStep + tickPhase;
        tickPhase = next;
        // The test is strict: with a step of 1 the phase runs 0, 1, 2, so every second frame
        // ticks.
        if (next > 1.0)
        {
            // tick reads the accumulators, so they are cleared only after it.
            tick();
            tickPhase = 0.0;
            accumL = 0.0;
            accumR = 0.0;
        }

        const double d = tickPhase;
        const double e = 1.0 - d;
        // The weights are e² for old, 1 + 2de for mid and d² for new. At d = 1 this is mid + new,
        // and after a tick has shifted the results d = 0 gives that same sum, so the curve joins
        // up.
        const double outL =
            ((outMidL * d + outOldL * e) * e + outMidL + (outNewL * d + outMidL * e) * d) * kOutputScale;
        const double outR =
            ((outMidR * d + outOldR * e) * e + outMidR + (outNewR * d + outMidR * e) * d) * kOutputScale;

        advanceSeeds(ditherSeedL, ditherSeedR);
        out1[frame] = finishSample<T>(outL, ditherSeedL);
        out2[frame] = finishSample<T>(outR, ditherSeedR);
    }
}

void SnaerkDwagrerv::tick()
{
    double xL[4];
    double xR[4];
    double inL[4];
    double inR[4];
    for (int j = 0; j < 4; ++j)
    {
        inL[j] = fourFeedL[j] * kRegenFour + accumL;
        inR[j] = fourFeedR[j] * kRegenFour + accumR;
    }
    four.stageLeft(0, inL, xL);
    four.stageRight(0, inR, xR);
    for (int k = 1; k < 4; ++k)
    {
        mixFour(xL, inL);
        mixFour(xR, inR);
        four.stageLeft(k, inL, xL);
        four.stageRight(k, inR, xR);
    }
    double mL[4];
    double mR[4];
    mixFour(xL, mL);
    mixFour(xR, mR);
    for (int j = 1; j < 4; ++j)
    {
        fourFeedR[j] = mL[j];
        fourFeedL[j] = mR[j];
    }
    fourFeedR[0] = smooth(fourDampR, mL[0]);
    fourFeedL[0] = smooth(fourDampL, mR[0]);
    const double jL = kJoinGain * (xL[0] + xL[1] + xL[2] + xL[3]);
    const double jR = kJoinGain * (xR[0] + xR[1] + xR[2] + xR[3]);

    double yL[6];
    double yR[6];
    double sixInL[6];
    double sixInR[6];
    for (int j = 0; j < 6; ++j)
    {
        sixInL[j] = sixFeedL[(j + 1) % 6] * kRegenSix + jL;
        sixInR[j] = sixFeedR[(j + 1) % 6] * kRegenSix + jR;
    }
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
    for (int j = 1; j < 6; ++j)
    {
        sixFeedR[j] = sixML[j];
        sixFeedL[j] = sixMR[j];
    }
    sixFeedR[0] = smooth(sixDampR, sixML[0]);
    sixFeedL[0] = smooth(sixDampL, sixMR[0]);

    outOldL = outMidL;
    outMidL = outNewL;
    outNewL = kOutGain * (yL[0] + yL[1] + yL[2] + yL[3] + yL[4] + yL[5]);
    outOldR = outMidR;
    outMidR = outNewR;
    outNewR = kOutGain * (yR[0] + yR[1] + yR[2] + yR[3] + yR[4] + yR[5]);
}

template void SnaerkDwagrerv::processSamples<float>(float**, float**, int32);
template void SnaerkDwagrerv::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::SnaerkDwagrerv
