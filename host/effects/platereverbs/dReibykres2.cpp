/*
 * Runs a stereo reverb network in ticks and fills the frames between them through a cycle object.
 * processSamples passes each frame's inputs to the cycle, with tick as the step to run, then
 * low-passes what comes back and mixes it with the dry signal. Inside tick the predelayed signal
 * splits: an early all-pass grid feeds the output alone, while a five-line tank recirculates. The
 * loop closes from one tick to the next through feedbackL and feedbackR, which step 5 reads before
 * step 9 rewrites them.
 */
#include "dReibykres2.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::dReibykres2
{
TAVIR_REGISTER_EFFECT(dReibykres2, kReverbCategory, 351, false,
                      "dReibykres2 is a giant reverby space modeled after the Bricasti Cathedral.",
                      "2024-02-10", {})

namespace
{
using ::taviromnivar::kGoldenAllpass;
using ::taviromnivar::leftCell;
using ::taviromnivar::rightCell;

constexpr double kInputShare = 0.00187;
constexpr double kOutputShare = 0.00186;
constexpr double kFeedbackScale = 0.000285;
constexpr double kFeedbackCoefficient = 0.388;
// Equals 1 less kFeedbackCoefficient; change the two together.
constexpr double kFeedbackComplement = 0.612;
constexpr double kOutputCoefficient = 0.150544;
// Zero-based place in kTankLengths: row 4, column 0 of the five-wide grid is 4 * 5 + 0 = 20, the
// line of length 11.
constexpr std::size_t kLineU = 20;

// Each line takes its own value less the sum of the other three.
void earlyMix(const double (&o)[4], double (&out)[4])
{
    out[0] = o[0] - (o[1] + o[2] + o[3]);
    out[1] = o[1] - (o[0] + o[2] + o[3]);
    out[2] = o[2] - (o[0] + o[1] + o[3]);
    out[3] = o[3] - (o[0] + o[1] + o[2]);
}

double feedbackStage(double x, double* states, std::size_t entry)
{
    return twoPoleLowpass(x, kFeedbackCoefficient, kFeedbackComplement, states[entry], states[entry + 1]);
}
} // namespace

template <typename T> void dReibykres2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    cycle.beginBlock(overallScale(sampleRate));
    // The output filter runs on each frame, so its coefficient shrinks as the cycle grows: a cycle
    // length of 4 gives 0.150544 / 4 = 0.037636.
    const double a = kOutputCoefficient / static_cast<double>(cycle.cycleLength);
    const double complement = 1.0 - a;
    const double wetness = static_cast<double>(param[kWetness]);
    // Both gains are 1 at Wetness 0.5; 0.25 gives wet 0.5 and dry 1, 0.75 gives wet 1 and dry 0.5.
    const double wet = std::max(0.0, std::min(1.0, 2.0 * wetness));
    const double dry = std::max(0.0, std::min(1.0, 2.0 - (2.0 * wetness)));

    processReverbFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                        [&](double& sampleL, double& sampleR)
                        {
                            double rL = networkInput(sampleL);
                            double rR = networkInput(sampleR);
                            cycle.step(rL, rR, [this](double& l, double& r) { tick(l, r); });
                            const double yL =
                                twoPoleLowpass(rL, a, complement, outputFilter[0], outputFilter[1]);
                            const double yR =
                                twoPoleLowpass(rR, a, complement, outputFilter[2], outputFilter[3]);
                            sampleL = (dry * sampleL) + (wet * yL);
                            sampleR = (dry * sampleR) + (wet * yR);
                        });
}

void dReibykres2::tick(double& valueL, double& valueR)
{
    // 1. Predelay.
    double pL = valueL;
    double pR = valueR;
    predelay.delay(1014, pL, pR);

    // 2. Input low band, split off the predelayed signal.
    double tL = pL * kInputShare;
    double tR = pR * kInputShare;
    sineChain(tL, tR, inSineL, inSineR);
    const double lowL = 16.0 * clampQuarter(-tL);
    const double lowR = 16.0 * clampQuarter(-tR);
    // The low part and this remainder add up to the predelayed signal, so the share sent to
    // bassDelay is missing from the early network and reaches the tank only later.
    const double qL = pL - lowL;
    const double qR = pR - lowR;

    // 3. Early network: four stages of four all-pass lines.
    double oL[4];
    double oR[4];
    for (std::size_t place = 0; place < 4; ++place)
    {
        oL[place] = earlyL.allpass(leftCell(4, 0, place), qL, kGoldenAllpass);
        oR[place] = earlyR.allpass(rightCell(4, 0, place), qR, kGoldenAllpass);
    }
    for (std::size_t stage = 1; stage < 4; ++stage)
    {
        double mixL[4];
        double mixR[4];
        earlyMix(oL, mixL);
        earlyMix(oR, mixR);
        for (std::size_t place = 0; place < 4; ++place)
        {
            oL[place] = earlyL.allpass(leftCell(4, stage, place), mixL[place], kGoldenAllpass);
            oR[place] = earlyR.allpass(rightCell(4, stage, place), mixR[place], kGoldenAllpass);
        }
    }
    // Offsets the growth of the three mixes. Leaving the all-pass lines aside, a 1 in all four
    // lines becomes -2, 4, then -8; the sum is -32, and -0.125 turns it into 4. The 0.25 in step
    // 10 brings that back to 1.
    const double earlyOutL = -0.125 * (oL[0] + oL[1] + oL[2] + oL[3]);
    const double earlyOutR = -0.125 * (oR[0] + oR[1] + oR[2] + oR[3]);

    // 4. Bass delay; the tank takes twice its output plus the remainder.
    double bL = lowL;
    double bR = lowR;
    bassDelay.delay(11000, bL, bR);
    const double iL = (2.0 * bL) + qL;
    const double iR = (2.0 * bR) + qR;

    // 5. Tank stage 1 with the previous tick's feedback.
    double zL[5];
    double zR[5];
    for (std::size_t place = 0; place < 5; ++place)
    {
        zL[place] = tankL.delay(leftCell(5, 0, place), iL + (kFeedbackScale * feedbackL[place]));
        zR[place] = tankR.delay(rightCell(5, 0, place), iR + (kFeedbackScale * feedbackR[place]));
    }

    // 6. Stages 2 to 5; line U of the last stage is an all-pass line.
    walkFiveLineTankStages(tankL, tankR, kLineU, zL, zR);

    // 7, 8. Line U drifts; the stage-5 values are mixed once more.
    zL[0] = driftL.tap(zL[0], ditherSeedL, false);
    // Line U sits at place 4 on the right and place 0 on the left. The drift comes before the mix
    // and the sums, so it reaches feedback and output alike.
    zR[4] = driftR.tap(zR[4], ditherSeedR, false);
    double mL[5];
    double mR[5];
    householderMix(zL, mL);
    householderMix(zR, mR);

    // 9. Feedback through the low-pass stages; element 1 crosses between channels.
    for (std::size_t k = 1; k < 5; ++k)
    {
        // Each pass keeps its own pair of states: left uses 0-1 then 4-5, right 2-3 then 6-7.
        // Sharing a pair would blend channels or passes.
        feedbackL[k] = feedbackStage(feedbackStage(mL[k], feedbackFilter[k], 0), feedbackFilter[k], 4);
        feedbackR[k] = feedbackStage(feedbackStage(mR[k], feedbackFilter[k], 2), feedbackFilter[k], 6);
    }
    // This place gets a single pass, and its states belong to the receiving channel.
    feedbackL[0] = feedbackStage(mR[0], feedbackFilter[0], 0);
    feedbackR[0] = feedbackStage(mL[0], feedbackFilter[0], 2);

    // 10. Tick result: the tank tap with its low-band boost and the reflections.
    const double tapL = 0.0004 * (zL[0] + zL[1] + zL[2] + zL[3] + zL[4]);
    const double tapR = 0.0004 * (zR[0] + zR[1] + zR[2] + zR[3] + zR[4]);
    double sL = tapL * kOutputShare;
    double sR = tapR * kOutputShare;
    sineChain(sL, sR, outSineL, outSineR);
    valueL = (32.0 * clampQuarter(-sL)) + tapL + (0.25 * earlyOutL);
    valueR = (32.0 * clampQuarter(-sR)) + tapR + (0.25 * earlyOutR);
}

template void dReibykres2::processSamples<float>(float**, float**, int32);
template void dReibykres2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::dReibykres2
