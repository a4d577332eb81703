#include "dReibykres3.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::dReibykres3
{
TAVIR_REGISTER_EFFECT(dReibykres3, reverb::kReverbCategory, 340, false,
                      "dReibykres3 is a giant cathedral-like space using Bezier undersampling.", "2024-06-23",
                      {})

namespace
{
using platereverb::kGoldenAllpass;
using platereverb::leftCell;
using platereverb::rightCell;

constexpr std::size_t kLineU = 20;
} // namespace

template <typename T> void dReibykres3::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    const double topDb = static_cast<double>(param[kTopDb]);
    const double regen = static_cast<double>(param[kRegen]);
    const double poarkViark = static_cast<double>(param[kPoarkViark]);
    const double wetness = static_cast<double>(param[kWetness]);

    Block block{};
    block.clipScale = std::pow(10.0, ((topDb * 70.0) + 70.0) / 20.0) * 7.5e-08 * overallscale * 2.5e-05;
    block.regenGain = (1.0 - std::pow(1.0 - regen, 3.0)) * 0.00029;
    const int32 tickRatio = truncateToInt(1.0 / std::min(1.0, std::max(0.0005, poarkViark / overallscale)));
    const double tickStep = 1.0 / static_cast<double>(tickRatio);
    block.dampCoef = std::min(1.0, 0.2 / tickStep);
    const double outputCoef = 0.15 / overallscale;
    const float predelaySpan = param[kPredlay] * 15000.0f;
    block.predelayTicks = platereverb::ringLength(static_cast<double>(predelaySpan) * tickStep, 15000);
    block.bassTicks = platereverb::ringLength(tickStep * 11000.0, 11000);
    const double wetAmount = 2.0 * wetness;
    const double wet = std::max(0.0, wetAmount <= 1.0 ? wetAmount * wetAmount : 1.0);
    const double dry = std::max(0.0, std::min(1.0, 2.0 - (2.0 * wetness)));
    if (sampleFrames <= 0) return;

    reverb::processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const double inL = sampleL;
            const double inR = sampleR;
            tickPhase = tickPhase + tickStep;
            tickSumL = tickSumL + ((platereverb::networkInput(inL) + lastInputL) * tickStep);
            tickSumR = tickSumR + ((platereverb::networkInput(inR) + lastInputR) * tickStep);
            lastInputL = platereverb::networkInput(inL);
            lastInputR = platereverb::networkInput(inR);
            if (tickPhase > 1.0)
            {
                tickPhase = 0.0;
                tick(block);
            }

            const double m = tickPhase;
            const double bL = std::max(
                -1.0, std::min(1.0, platereverb::bezierThree(tickOutCL, tickOutBL, tickOutAL, m) * 0.125));
            const double bR = std::max(
                -1.0, std::min(1.0, platereverb::bezierThree(tickOutCR, tickOutBR, tickOutAR, m) * 0.125));
            const double yL = platereverb::twoPoleLowpass(bL, outputCoef, outputFilter[0], outputFilter[1]);
            const double yR = platereverb::twoPoleLowpass(bR, outputCoef, outputFilter[2], outputFilter[3]);
            sampleL = (inL * dry) + (yL * wet);
            sampleR = (inR * dry) + (yR * wet);
        });
}

void dReibykres3::tick(const Block& block)
{
    // 1. Predelay.
    double pL = tickSumL;
    double pR = tickSumR;
    predelay.delay(block.predelayTicks, pL, pR);

    // 2, 3. Bass split, and its return doubled from the bass delay.
    double yL = pL * 0.00187;
    double yR = pR * 0.00187;
    platereverb::sineChain(yL, yR, inSineL, inSineR);
    const double mL = 16.0 * platereverb::clampQuarter(-yL);
    const double mR = 16.0 * platereverb::clampQuarter(-yR);
    double mOldL = mL;
    double mOldR = mR;
    bassDelay.delay(block.bassTicks, mOldL, mOldR);
    const double iL = (pL - mL) + (2.0 * mOldL);
    const double iR = (pR - mR) + (2.0 * mOldR);

    // 4. Stage 1 with the feedback of the previous tick.
    double zL[5];
    double zR[5];
    for (std::size_t place = 0; place < 5; ++place)
    {
        zL[place] = tankL.delay(leftCell(5, 0, place), (block.regenGain * feedbackL[place]) + iL);
        zR[place] = tankR.delay(rightCell(5, 0, place), (block.regenGain * feedbackR[place]) + iR);
    }

    // 5, 6. Stages 2 to 5; line U is an all-pass line.
    for (std::size_t stage = 1; stage < 5; ++stage)
    {
        double mixL[5];
        double mixR[5];
        platereverb::householderMix(zL, mixL);
        platereverb::householderMix(zR, mixR);
        for (std::size_t place = 0; place < 5; ++place)
        {
            const std::size_t cellL = leftCell(5, stage, place);
            const std::size_t cellR = rightCell(5, stage, place);
            zL[place] = cellL == kLineU ? tankL.allpass(cellL, mixL[place], kGoldenAllpass)
                                        : tankL.delay(cellL, mixL[place]);
            zR[place] = cellR == kLineU ? tankR.allpass(cellR, mixR[place], kGoldenAllpass)
                                        : tankR.delay(cellR, mixR[place]);
        }
    }

    // 7. Modulation of the all-pass.
    zL[0] = driftL.tap(zL[0], ditherSeedL, true);
    zR[4] = driftR.tap(zR[4], ditherSeedR, true);

    // 8. Feedback: damped, clipped with its level delay; element 1 crosses.
    double o[5];
    double r[5];
    platereverb::householderMix(zL, o);
    platereverb::householderMix(zR, r);
    const double damp = block.dampCoef;
    double* f1 = feedbackFilter[0];
    feedbackL[0] =
        levelDelayL[0].apply(platereverb::twoPoleLowpass(r[0], damp, f1[0], f1[1]), block.clipScale);
    feedbackR[0] =
        levelDelayR[0].apply(platereverb::twoPoleLowpass(o[0], damp, f1[2], f1[3]), block.clipScale);
    for (std::size_t k = 1; k < 5; ++k)
    {
        double* f = feedbackFilter[k];
        const double left = platereverb::twoPoleLowpass(platereverb::twoPoleLowpass(o[k], damp, f[0], f[1]),
                                                        damp, f[4], f[5]);
        feedbackL[k] = levelDelayL[k].apply(left, block.clipScale);
        const double right = platereverb::twoPoleLowpass(platereverb::twoPoleLowpass(r[k], damp, f[2], f[3]),
                                                         damp, f[6], f[7]);
        feedbackR[k] = levelDelayR[k].apply(right, block.clipScale);
    }

    // 9. Tick output with its low-band lift, into the history.
    const double sL = (zL[0] + zL[1] + zL[2] + zL[3] + zL[4]) * 0.0008;
    const double sR = (zR[0] + zR[1] + zR[2] + zR[3] + zR[4]) * 0.0008;
    double tL = sL * 0.00186;
    double tR = sR * 0.00186;
    platereverb::sineChain(tL, tR, outSineL, outSineR);
    tickOutCL = tickOutBL;
    tickOutBL = tickOutAL;
    tickOutAL = sL + (32.0 * platereverb::clampQuarter(-tL));
    tickOutCR = tickOutBR;
    tickOutBR = tickOutAR;
    tickOutAR = sR + (32.0 * platereverb::clampQuarter(-tR));
    tickSumL = 0.0;
    tickSumR = 0.0;
}

template void dReibykres3::processSamples<float>(float**, float**, int32);
template void dReibykres3::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::dReibykres3
