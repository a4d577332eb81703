#include "Svedekon.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/DelayRing.h"

#include <type_traits>

namespace taviromnivar::Svedekon
{
TAVIR_REGISTER_EFFECT(Svedekon, reverbs2::kReverbCategory, 366, true,
                      "Svedekon is the most low-CPU matrix reverb I can make.", "2026-09-18", {})

template <typename T> void Svedekon::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const float tickStep = reverbs2::tickStepAt(
        sampleRate, static_cast<float>(1.0 / (static_cast<double>(sampleRate) * 2.0833333333333333e-05)));

    Block b;
    const int32 rtStep = reverbs2::stepOf(param[kRt60], 9.99);
    b.regen = 0.0625f - static_cast<float>(rtStep) * 0.003125f;
    b.furnishStep = reverbs2::stepOf(param[kFurnish], 4.99);
    b.solidStep = reverbs2::stepOf(param[kSolidWl], 4.99);
    b.reflcStep = reverbs2::stepOf(param[kReflcWl], 4.99);
    // At the longest RT60 step the loop is without loss before the walls. The solid wall
    // lowers the lows but lifts the top by about 2 % (its gain there is 1.5 ÷ 1.46875), and
    // on a line the reflective wall does not darken, that lift made the loop grow without
    // end, by some 7 dB a second. There the solid wall is trimmed by that lift, so that it
    // only takes away and the loop holds its top as it does with the walls off. Every
    // other setting, where the loop stays bounded, is untouched.
    for (int k = 0; k < 4; ++k)
        b.solidTrim[k] = rtStep == 0 && k >= b.solidStep && k < b.reflcStep ? kSolidTopTrim : 1.0f;
    // Within the 4096 ticks that the pre-delay holds, whatever value is stored.
    const double predelayTicks = unitRange(param[kPredlay]) * 64.0;
    b.predelayLength = truncateToInt(predelayTicks * predelayTicks);
    b.wet = param[kDryWet];
    b.dryShare = 1.0f - b.wet;
    b.distance = reverbs2::distanceOf(param[kDistnce]);

    // The mix and the distance filter run in the operation's own precision.
    using W = std::conditional_t<std::is_same_v<T, float>, float, double>;

    T* in1 = inputs[0];
    T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    for (int32 frame = 0; frame < sampleFrames; ++frame)
    {
        // The dry part too passes the tick results and the distance filter.
        const W dryL = static_cast<W>(
            reverbs2::networkInput(guardDenormal(static_cast<double>(in1[frame]), ditherSeedL)));
        const W dryR = static_cast<W>(
            reverbs2::networkInput(guardDenormal(static_cast<double>(in2[frame]), ditherSeedR)));

        // A tick frame carries the previous result; between ticks the output moves on.
        if (ticks.advance(tickStep)) tick<W>(b, dryL, dryR);
        const float factor = ticks.tickPhase;
        const float outL = ticks.outL(factor);
        const float outR = ticks.outR(factor);

        reverbs2::advanceSeparatedSeeds(ditherSeedL, ditherSeedR);
        out1[frame] = finishSample<T>(static_cast<double>(outL), ditherSeedL, kFineDither);
        out2[frame] = finishSample<T>(static_cast<double>(outR), ditherSeedR, kFineDither);
    }
}

template <typename W> void Svedekon::tick(const Block& b, W dryL, W dryR)
{
    // The taps and the matrix terms are worked on in locals: kept in the object between
    // single-value stores and a four-wide read of them, every tick would wait on memory.
    float tapsL[4];
    float tapsR[4];
    float termL = 0.0f;
    float termR = 0.0f;
    predelayL[predelayPos] = static_cast<float>(dryL);
    predelayR[predelayPos] = static_cast<float>(dryR);
    advanceRingPosition(predelayPos, b.predelayLength);
    const float xL = predelayL[predelayPos];
    const float xR = predelayR[predelayPos];

    // Group 1: all-passes up to the furnish step, plain delays after it.
    for (int k = 0; k < 4; ++k)
    {
        float* cellsL = lines.cellsL(k);
        float* cellsR = lines.cellsR(k);
        const int32 pos = lines.writePos[k];
        if (b.furnishStep > k)
        {
            const int32 next = lines.nextPosition(k);
            const float vL = xL - 0.5f * cellsL[next] + b.regen * feedbackL[k];
            const float vR = xR - 0.5f * cellsR[next] + b.regen * feedbackR[k];
            cellsL[pos] = vL;
            cellsR[pos] = vR;
            lines.advance(k);
            tapsL[k] = 0.5f * vL + cellsL[lines.writePos[k]];
            tapsR[k] = 0.5f * vR + cellsR[lines.writePos[k]];
        }
        else
            lines.operate(k, xL + b.regen * feedbackL[k], xR + b.regen * feedbackR[k], tapsL[k], tapsR[k]);
    }

    lines.matrices(tapsL, tapsR, termL, termR);

    const float sumL = ((tapsL[0] + tapsL[1]) + tapsL[2]) + tapsL[3];
    const float sumR = ((tapsR[0] + tapsR[1]) + tapsR[2]) + tapsR[3];
    for (int k = 0; k < 4; ++k)
    {
        feedbackL[k] = 2.0f * tapsL[k] - sumL;
        feedbackR[k] = 2.0f * tapsR[k] - sumR;
    }

    // Reflective walls, then solid walls, on the lines from each step on.
    for (int k = b.reflcStep; k < 4; ++k)
    {
        feedbackL[k] = (feedbackL[k] + reflcL[k]) * 0.5f;
        reflcL[k] = feedbackL[k];
        feedbackR[k] = (feedbackR[k] + reflcR[k]) * 0.5f;
        reflcR[k] = feedbackR[k];
    }
    for (int k = b.solidStep; k < 4; ++k)
    {
        float h = solidL[k] * 0.5f;
        float y = feedbackL[k] - h * 0.0625f;
        solidL[k] = y + h;
        feedbackL[k] = y * b.solidTrim[k];
        h = solidR[k] * 0.5f;
        y = feedbackR[k] - h * 0.0625f;
        solidR[k] = y + h;
        feedbackR[k] = y * b.solidTrim[k];
    }

    W mixL = static_cast<W>(sumL) * static_cast<W>(0.0625) * static_cast<W>(b.wet) +
             static_cast<W>(b.dryShare) * dryL;
    W mixR = static_cast<W>(sumR) * static_cast<W>(0.0625) * static_cast<W>(b.wet) +
             static_cast<W>(b.dryShare) * dryR;
    distance.run(mixL, mixR, b.distance);
    ticks.push(static_cast<float>(mixL), static_cast<float>(mixR));
    for (int k = 0; k < 4; ++k)
    {
        tapL[k] = tapsL[k];
        tapR[k] = tapsR[k];
    }
    matrixTermL = termL;
    matrixTermR = termR;
}

template void Svedekon::processSamples<float>(float**, float**, int32);
template void Svedekon::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Svedekon
