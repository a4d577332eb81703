#include "dReibykres.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::dReibykres
{
TAVIR_REGISTER_EFFECT(dReibykres, kReverbCategory, 361, false, "dReibykres is a giant reverby space.",
                      "2023-10-28", {})

namespace
{
using ::taviromnivar::leftCell;
using ::taviromnivar::rightCell;

constexpr double kLowShare = 0.0026856;
constexpr double kFeedbackScale = 0.000293;
constexpr double kCurveLimit = 2.8;
constexpr double kCurveKnee = 2.8274333882308;
constexpr double kLowestGain = 0.0078125;
constexpr double kCascadeCoefficients[3] = {0.304, 0.566, 0.416};

// Eight two-pole sections in series; section k keeps its states in 4k, 4k+1 (left)
// or 4k+2, 4k+3 (right).
double cascade(double x, double b, double* states, std::size_t channel)
{
    for (std::size_t k = 0; k < 8; ++k)
        x = twoPoleLowpass(x, b, states[(4 * k) + (2 * channel)], states[(4 * k) + (2 * channel) + 1]);
    return x;
}

// Each line takes the other two values of the layer before less its own.
void earlyMix(const double (&r)[3], double (&out)[3])
{
    out[0] = (r[2] + r[1]) - r[0];
    out[1] = (r[2] + r[0]) - r[1];
    out[2] = (r[1] + r[0]) - r[2];
}

double expandingCurve(double ref)
{
    const double g = std::max(-kCurveLimit, std::min(kCurveLimit, ref * 0.25));
    return (2.0 * g) / (kCurveKnee - std::fabs(g));
}

// The gain is held within its range before use and raised or lowered after it. At full
// gain an upward step (|4 w| at most 1, where w^4 sin|4w| is 0 or more) leaves it at 1 or
// above, held at 1 when next used; nothing else reads it, so the step is not formed.
double applyOutputGain(double w, double& gain)
{
    gain = std::max(kLowestGain, std::min(1.0, gain));
    w *= gain;
    double t = std::fabs(4.0 * w);
    if (gain == 1.0 && t <= 1.0) return w;
    if (t > 1.0) t = 4.0;
    gain += std::pow(w, 4.0) * std::sin(t);
    return w;
}
} // namespace

template <typename T> void dReibykres::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    cycle.beginBlock(overallScale(sampleRate));
    const double wetness = static_cast<double>(param[kWetness]);
    const double wet = std::max(0.0, std::min(1.0, 2.0 * wetness));
    const double dry = std::max(0.0, std::min(1.0, 2.0 - (2.0 * wetness)));

    processReverbFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                        [&](double& sampleL, double& sampleR)
                        {
                            const double inL = sampleL;
                            const double inR = sampleR;
                            double refL = networkInput(inL);
                            double refR = networkInput(inR);
                            cycle.step(refL, refR, [this](double& l, double& r) { networkStep(l, r); });

                            double oL = expandingCurve(refL);
                            double oR = expandingCurve(refR);
                            if (cycle.cycleLength > 1)
                            {
                                const double curveL = oL;
                                const double curveR = oR;
                                oL = (oL + lastOutL) * 0.5;
                                oR = (oR + lastOutR) * 0.5;
                                lastOutL = curveL;
                                lastOutR = curveR;
                            }
                            sampleL = (inL * dry) + (oL * wet);
                            sampleR = (inR * dry) + (oR * wet);
                        });
}

void dReibykres::networkStep(double& valueL, double& valueR)
{
    // a. The input averaged with that of the previous step.
    double pL = (valueL + lastInputL) * 0.5;
    double pR = (valueR + lastInputR) * 0.5;
    lastInputL = valueL;
    lastInputR = valueR;

    // b. Pre-delay.
    predelay.delay(1014, pL, pR);

    // c. Smoothing chain: its bounded share leaves the signal here.
    double yL = pL * kLowShare;
    double yR = pR * kLowShare;
    sineChain(yL, yR, lowStageL, lowStageR);
    const double vL = 16.0 * clampQuarter(-yL);
    const double vR = 16.0 * clampQuarter(-yR);

    // d. Low delay; the rest goes on.
    double dL = vL;
    double dR = vR;
    lowDelay.delay(3275, dL, dR);
    const double eL = pL - vL;
    const double eR = pR - vR;

    // e. Early network, three layers of three.
    double readL[3];
    double readR[3];
    for (std::size_t place = 0; place < 3; ++place)
    {
        readL[place] = earlyL.delay(leftCell(3, 0, place), eL);
        readR[place] = earlyR.delay(rightCell(3, 0, place), eR);
    }
    for (std::size_t layer = 1; layer < 3; ++layer)
    {
        double mixL[3];
        double mixR[3];
        earlyMix(readL, mixL);
        earlyMix(readR, mixR);
        for (std::size_t place = 0; place < 3; ++place)
        {
            readL[place] = earlyL.delay(leftCell(3, layer, place), mixL[place]);
            readR[place] = earlyR.delay(rightCell(3, layer, place), mixR[place]);
        }
    }
    const double earlySumL = readL[0] + readL[1] + readL[2];
    const double earlySumR = readR[0] + readR[1] + readR[2];

    // f, g. Late layer 1 takes twice the low delay plus the rest, and its feedback.
    const double gL = (2.0 * dL) + eL;
    const double gR = (2.0 * dR) + eR;
    double lateL[5];
    double lateR[5];
    for (std::size_t place = 0; place < 5; ++place)
    {
        lateL[place] = lineL.delay(leftCell(5, 0, place), (feedbackL[place] * kFeedbackScale) + gL);
        lateR[place] = lineR.delay(rightCell(5, 0, place), (feedbackR[place] * kFeedbackScale) + gR);
    }

    // h. Layers 2 to 5, each read treated before it is mixed on.
    double* const cascades[3] = {cascade1, cascade2, cascade3};
    for (std::size_t layer = 0; layer < 5; ++layer)
    {
        if (layer < 3)
        {
            lateL[0] = cascade(lateL[0], kCascadeCoefficients[layer], cascades[layer], 0);
            lateR[0] = cascade(lateR[0], kCascadeCoefficients[layer], cascades[layer], 1);
        }
        if (layer > 0)
        {
            const double rawL = lateL[1];
            const double rawR = lateR[1];
            lateL[1] = (rawL + lastLayerL[layer - 1]) * 0.5;
            lateR[1] = (rawR + lastLayerR[layer - 1]) * 0.5;
            lastLayerL[layer - 1] = rawL;
            lastLayerR[layer - 1] = rawR;
        }
        if (layer == 4) break;
        double mixL[5];
        double mixR[5];
        householderMix(lateL, mixL);
        householderMix(lateR, mixR);
        for (std::size_t place = 0; place < 5; ++place)
        {
            lateL[place] = lineL.delay(leftCell(5, layer + 1, place), mixL[place]);
            lateR[place] = lineR.delay(rightCell(5, layer + 1, place), mixR[place]);
        }
    }

    // i. Feedback, crossed in its first two values, and the late sums.
    double hL[5];
    double hR[5];
    householderMix(lateL, hL);
    householderMix(lateR, hR);
    const double sumL = lateL[0] + lateL[1] + lateL[2] + lateL[3] + lateL[4];
    const double sumR = lateR[0] + lateR[1] + lateR[2] + lateR[3] + lateR[4];
    feedbackL[0] = hR[0];
    feedbackL[1] = hR[1];
    feedbackL[2] = hL[2];
    feedbackL[3] = hL[3];
    feedbackL[4] = hL[4];
    feedbackR[0] = hL[0];
    feedbackR[1] = hL[1];
    feedbackR[2] = hR[2];
    feedbackR[3] = hR[3];
    feedbackR[4] = hR[4];

    // j, k. Wet sums under the adaptive output gain.
    double wL = ((sumL * 0.0016) + (earlySumL * 0.2)) * 0.25;
    double wR = ((sumR * 0.0016) + (earlySumR * 0.2)) * 0.25;
    wL = applyOutputGain(wL, outputGainL);
    wR = applyOutputGain(wR, outputGainR);

    // l. Scaled wet value averaged with the previous step's.
    valueL = ((4.0 * wL) + lastWetL) * 0.5;
    valueR = ((4.0 * wR) + lastWetR) * 0.5;
    lastWetL = 4.0 * wL;
    lastWetR = 4.0 * wR;
}

template void dReibykres::processSamples<float>(float**, float**, int32);
template void dReibykres::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::dReibykres
