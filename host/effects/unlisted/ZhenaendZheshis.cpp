/*
 * Drives each channel through a chain of band-weighted sine saturators, then a gate, a speaker
 * highpass and lowpass, and the output level. blockStart runs once per block and must come before
 * process, because it returns the settings and also refills the bandGain member that process
 * reads. Filter, gate and saturator memories live in the Channel and carry over from block to
 * block.
 */
#include "ZhenaendZheshis.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::ZhenaendZheshis
{
BlockSettings ZhenaendZheshis::blockStart()
{
    BlockSettings s;
    const double overallscale = overallScale(sampleRate);

    const auto gainOf = [this](int index)
    {
        const double value = static_cast<double>(param[index]);
        return std::sqrt(2.0 * (value > 0.0 ? value : 0.0));
    };
    const double gP = gainOf(kPresnce), gH = gainOf(kHigh), gM = gainOf(kMid), gL = gainOf(kLow),
                 gS = gainOf(kSub);
    // Nine band weights and a tenth for the remainder. Odd entries average their neighbours:
    // Presnce 0.1 and High 0.8 give gains of 0.447 and 1.265, so the entry between them is 0.856.
    const double gains[10] = {
        gP, (gP + gH) * 0.5, gH, (gH + gM) * 0.5, gM, (gM + gL) * 0.5, gL, (gL + gS) * 0.5, gS, gS};
    for (int j = 0; j < 10; ++j) bandGain[j] = gains[j];

    // Typed drives outside 0..1 keep to the stages there are.
    s.k = static_cast<double>(param[kDrive]) + kGolden;
    // Drive sets both the gain into each stage and their number: 0 gives 6 stages, 0.7 gives 13
    // and 1 gives 16.
    s.stages = std::clamp(truncateToInt(s.k * 10.0), 0, kMostStages);

    // Below 39690 Hz the first coefficient would pass 1, and beyond the golden ratio its
    // elements diverge: it is held at 1 at most.
    s.c[0] = std::min(1.0, 0.9 / overallscale);
    for (int j = 1; j < kStageElements; ++j) s.c[j] = s.c[j - 1] * kGolden;

    // The speaker coefficients are held within 0..1, which keeps each filter within its 35
    // elements (and a negative base from a power without a real value).
    s.hc = std::pow(unitRange(param[kLSpeakr]), overallscale + 3.0);
    s.hn = s.hc * 32.0 + 3.0;
    s.highElements = elementsOf(s.hn);
    s.lc = std::pow(unitRange(param[kHSpeakr]), overallscale);
    s.lowElements = elementsOf(s.lc * 32.0 + 3.0);

    const double gate = static_cast<double>(param[kGate]);
    // At Gate 0 the thresholds are still above zero, 0.00018 and 0.000198.
    s.closedThreshold = gate * gate * gate / 3.0 + 0.00018;
    s.openThreshold = s.closedThreshold * 1.1;
    s.output = static_cast<double>(param[kOutput]);
    return s;
}

double ZhenaendZheshis::process(Channel& ch, double x, const BlockSettings& s) const
{
    // The gate is timed on the input before the stages change its level, and applied only after
    // them.
    ch.gate.countCrossings(x);
    ch.gate.countDown(x, s.closedThreshold, s.openThreshold);

    for (int stage = 0; stage < s.stages; ++stage)
    {
        double y[kStageElements];
        double previous = x;
        for (int j = 0; j < kStageElements; ++j)
        {
            y[j] = filterElement(previous, s.c[j], ch.stageFilterA[stage][j], ch.stageFilterB[stage][j]);
            previous = y[j];
        }
        // The bands are the differences between successive elements; with equal weights of 1 they
        // and the remainder add back up to x.
        double sum = (x - y[0]) * bandGain[0];
        for (int j = 1; j < kStageElements; ++j) sum += (y[j - 1] - y[j]) * bandGain[j];
        sum += y[kStageElements - 1] * bandGain[9];
        const double v = sum * s.k;
        const double shaped = sineTaylor21(limitTo(v, kHalfPi));
        x = shaped * curvatureFactor(v, shaped, ch.stageHistory[stage]);
    }

    x = ch.gate.apply(x);

    double element = x;
    double outputs = 0.0;
    for (int i = 0; i < s.highElements; ++i)
    {
        element = filterElement(element, s.hc, ch.speakerHighA[i], ch.speakerHighB[i]);
        outputs += element;
    }
    // Subtracts roughly the mean of the cascade's outputs. The divisor is the fractional order,
    // not the element count: an hn of 5.5 runs six elements but divides by 5.5. It is at least 3,
    // so never zero.
    x = x - (1.0 / s.hn) * outputs;

    for (int i = 0; i < s.lowElements; ++i) x = filterElement(x, s.lc, ch.speakerLowA[i], ch.speakerLowB[i]);

    return x * s.output;
}

template <typename T> void ZhenaendZheshis::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const BlockSettings s = blockStart();

    T* in1 = inputs[0];
    T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    for (int32 i = 0; i < sampleFrames; ++i)
    {
        const double left =
            process(channel[0], guardDenormal(finiteOrSilence(static_cast<double>(in1[i])), ditherSeedL), s);
        const double right =
            process(channel[1], guardDenormal(finiteOrSilence(static_cast<double>(in2[i])), ditherSeedR), s);
        writeSeparated<T>(left, right, ditherSeedL, ditherSeedR, out1 + i, out2 + i);
    }
}

template void ZhenaendZheshis::processSamples<float>(float**, float**, int32);
template void ZhenaendZheshis::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(ZhenaendZheshis, kUnclassifiedCategory, -1, true, "", "2026-08-16", {})
} // namespace taviromnivar::ZhenaendZheshis
