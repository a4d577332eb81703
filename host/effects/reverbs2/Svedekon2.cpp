#include "Svedekon2.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/DelayRing.h"

#include <cmath>
#include <type_traits>

namespace taviromnivar::Svedekon2
{
TAVIR_REGISTER_EFFECT(Svedekon2, reverbs2::kReverbCategory, 355, true,
                      "Svedekon2 is more of the most low-CPU matrix reverb I can make.", "2026-09-18",
                      {"Latest"})

namespace
{
// The cell an all-pass line of last position p reads before it is written at pos.
float oldOf(const float* line, int32 pos, int32 p)
{
    return pos + 1 <= p ? line[pos + 1] : line[pos - p];
}
} // namespace

PreLengths preLengthsOf(float predlay)
{
    // Held within 0..1 so that every entry lies inside the table.
    const float x0 = static_cast<float>(unitRange(predlay)) * 998.0f;
    const float x1 = std::sqrt(x0 * 81.408f);
    const float x2 = std::sqrt(x1 * 81.408f);
    const float x3 = std::sqrt(x2 * 81.408f);
    PreLengths p;
    p.p0 = kPrimes[static_cast<std::size_t>(truncateToInt(x0))];
    p.p1 = kPrimes[static_cast<std::size_t>(truncateToInt(x1))];
    p.p2 = kPrimes[static_cast<std::size_t>(truncateToInt(x2))];
    p.p3 = kPrimes[static_cast<std::size_t>(truncateToInt(x3))];
    return p;
}

template <typename T> void Svedekon2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const float tickStep = reverbs2::tickStepAt(sampleRate, 1.0f / (sampleRate * 2.0833333e-05f));

    Block b;
    const float predlay = static_cast<float>(unitRange(param[kPredlay]));
    b.pre = preLengthsOf(predlay);
    const float x0 = predlay * 998.0f;
    if constexpr (std::is_same_v<T, double>)
        b.predelayStep = truncateToInt(static_cast<double>(predlay) * 998.0);
    else
        b.predelayStep = truncateToInt(x0);
    b.dampStep = reverbs2::stepOf(param[kDamping], 9.99);
    b.regen = 0.0625f - static_cast<float>(b.dampStep) * 0.003125f;
    b.solidCount = reverbs2::stepOf(param[kUnSolid], 4.99);
    b.reflcCount = reverbs2::stepOf(param[kUnReflc], 4.99);
    b.wet = param[kDryWet];
    b.distance = reverbs2::distanceOf(param[kDistnce]);

    T* in1 = inputs[0];
    T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    for (int32 frame = 0; frame < sampleFrames; ++frame)
    {
        // The dry part too passes the tick results and the distance filter.
        const float dryL = static_cast<float>(reverbs2::networkInput(
            guardDenormal(static_cast<double>(static_cast<float>(in1[frame])), ditherSeedL)));
        const float dryR = static_cast<float>(reverbs2::networkInput(
            guardDenormal(static_cast<double>(static_cast<float>(in2[frame])), ditherSeedR)));

        if (ticks.advance(tickStep)) tick(b, dryL, dryR);
        const float factor = ticks.tickPhase;
        const float outL = ticks.outL(factor);
        const float outR = ticks.outR(factor);

        // No dither in either operation; the seeds still step every frame.
        reverbs2::advanceSeparatedSeeds(ditherSeedL, ditherSeedR);
        out1[frame] = static_cast<T>(outL);
        out2[frame] = static_cast<T>(outR);
    }
}

void Svedekon2::tick(const Block& b, float dryL, float dryR)
{
    // The taps and the matrix terms are worked on in locals: kept in the object between
    // single-value stores and a four-wide read of them, every tick would wait on memory.
    float tapsL[4];
    float tapsR[4];
    float termL = 0.0f;
    float termR = 0.0f;
    // The pre-delay chain: each stage fed one tick late by the stage before it.
    const auto newStages = [&](float(&stage)[4], const float* a, const float* bLine, const float* c, float x)
    {
        const float newA = stage[1] - 0.5f * oldOf(a, prePosA, b.pre.p1);
        const float newB = stage[2] - 0.5f * oldOf(bLine, prePosB, b.pre.p2);
        const float newC = stage[3] - 0.5f * oldOf(c, prePosC, b.pre.p3);
        stage[0] = newA;
        stage[1] = newB;
        stage[2] = newC;
        stage[3] = x;
    };
    newStages(preStageL, preAL, preBL, preCL, dryL);
    newStages(preStageR, preAR, preBR, preCR, dryR);
    preAL[prePosA] = preStageL[0];
    preBL[prePosB] = preStageL[1];
    preCL[prePosC] = preStageL[2];
    preDL[prePosD] = preStageL[3];
    preAR[prePosA] = preStageR[0];
    preBR[prePosB] = preStageR[1];
    preCR[prePosC] = preStageR[2];
    preDR[prePosD] = preStageR[3];
    advanceRingPositionPastLast(prePosA, b.pre.p1);
    advanceRingPositionPastLast(prePosB, b.pre.p2);
    advanceRingPositionPastLast(prePosC, b.pre.p3);
    advanceRingPositionPastLast(prePosD, b.pre.p0);
    const auto readStages =
        [&](float(&stage)[4], const float* a, const float* bLine, const float* c, const float* d)
    {
        stage[0] = 0.5f * stage[0] + a[prePosA];
        stage[1] = 0.5f * stage[1] + bLine[prePosB];
        stage[2] = 0.5f * stage[2] + c[prePosC];
        stage[3] = d[prePosD];
    };
    readStages(preStageL, preAL, preBL, preCL, preDL);
    readStages(preStageR, preAR, preBR, preCR, preDR);
    if (b.predelayStep < 1)
    {
        preStageL[0] = dryL;
        preStageR[0] = dryR;
    }

    // Group 1: plain delays fed the chain's output and the feedback.
    for (int k = 0; k < 4; ++k)
        lines.operate(k, std::fma(b.regen, feedbackL[k], preStageL[0]),
                      std::fma(b.regen, feedbackR[k], preStageR[0]), tapsL[k], tapsR[k]);

    lines.matrices(tapsL, tapsR, termL, termR);

    const float sumL = ((tapsL[0] + tapsL[1]) + tapsL[2]) + tapsL[3];
    const float sumR = ((tapsR[0] + tapsR[1]) + tapsR[2]) + tapsR[3];
    for (int k = 0; k < 4; ++k)
    {
        feedbackL[k] = 2.0f * tapsL[k] - sumL;
        feedbackR[k] = 2.0f * tapsR[k] - sumR;
    }

    // Solid walls on the last values, then reflective walls on the first.
    for (int k = 4 - b.solidCount; k < 4; ++k)
    {
        float h = solidL[k] * 0.25f;
        feedbackL[k] = feedbackL[k] - h * 0.125f;
        solidL[k] = feedbackL[k] + h;
        h = solidR[k] * 0.25f;
        feedbackR[k] = feedbackR[k] - h * 0.125f;
        solidR[k] = feedbackR[k] + h;
    }
    for (int k = b.reflcCount - 1; k >= 0; --k)
    {
        feedbackL[k] = (feedbackL[k] + reflcL[k]) * 0.5f;
        reflcL[k] = feedbackL[k];
        feedbackR[k] = (feedbackR[k] + reflcR[k]) * 0.5f;
        reflcR[k] = feedbackR[k];
    }

    // At the lowest damping step the chain's output is heard in place of the tail.
    const float wetL = b.dampStep >= 1 ? sumL * 0.0625f : preStageL[0];
    const float wetR = b.dampStep >= 1 ? sumR * 0.0625f : preStageR[0];
    float mixL = (1.0f - b.wet) * dryL + wetL * b.wet;
    float mixR = (1.0f - b.wet) * dryR + wetR * b.wet;
    distance.run(mixL, mixR, b.distance);
    ticks.push(mixL, mixR);
    for (int k = 0; k < 4; ++k)
    {
        tapL[k] = tapsL[k];
        tapR[k] = tapsR[k];
    }
    matrixTermL = termL;
    matrixTermR = termR;
}

template void Svedekon2::processSamples<float>(float**, float**, int32);
template void Svedekon2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Svedekon2
