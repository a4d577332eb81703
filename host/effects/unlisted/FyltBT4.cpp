/*
 * Works out band gains, split periods and output scales once per call, then filters both channels
 * sample by sample. Each sample takes the passes in order, the recombined output of one being the
 * input of the next. The split states carry over between calls, so blocks must arrive in stream
 * order.
 */
#include "FyltBT4.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::FyltBT4
{
template <typename T> void FyltBT4::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    const double highGain = bandGain(param[kHigh]);
    const double hMidGain = bandGain(param[kHMid]);
    const double lMidGain = bandGain(param[kLMid]);
    const double bassGain = bandGain(param[kBass]);

    const double highF = static_cast<double>(param[kHighF]) - 0.3;
    const double hMidF = static_cast<double>(param[kHMidF]) - 0.5;
    const double lMidF = static_cast<double>(param[kLMidF]) - 0.7;
    const double bassF = static_cast<double>(param[kBassF]) - 0.9;
    const double hi = highF * 0.25 + 0.75;
    const double bs = bassF * 0.25 + 0.25;
    // The cap matters because a rate above 1 would truncate to a period of 0. With hi = 0.75 and
    // an overall scale of 1, 1.333 truncates to 1.
    const PhaseStep period1 = phaseStepFor(splitPeriod(std::min(1.0, hi / overallscale)));
    // This rate can fall below zero: with the four frequency controls at 0 the sum is 0.025 +
    // 0.675 - 0.5 - 0.7 = -0.5, and splitPeriod returns its longest period.
    const PhaseStep period2 = phaseStepFor(splitPeriod((bs + hi + hMidF + lMidF) * 0.25 / overallscale));
    const PhaseStep period3 = phaseStepFor(splitPeriod(bs / overallscale));
    const double k1 = (hMidF - highF) * 0.1666666 + 0.84;
    const double k2 = (lMidF - hMidF) * 0.1666666 + 0.84;
    const double k3 = (bassF - lMidF) * 0.1666666 + 0.84;

    T* in1 = inputs[0];
    T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    for (int32 i = 0; i < sampleFrames; ++i)
    {
        // A non-finite sample would hold a split for up to three of its periods (which can
        // be 999999 samples long): it enters as silence.
        double xL = guardDenormal(finiteOrSilence(static_cast<double>(in1[i])), ditherSeedL);
        double xR = guardDenormal(finiteOrSilence(static_cast<double>(in2[i])), ditherSeedR);

        for (auto& pass : splits)
        {
            // run overwrites its arguments, so each split works on a copy and the earlier signals
            // remain for the differences.
            double y1L = xL, y1R = xR;
            pass[0].run(y1L, y1R, period1, k1);
            double y2L = y1L, y2R = y1R;
            pass[1].run(y2L, y2R, period2, k2);
            double y3L = y2L, y3R = y2R;
            pass[2].run(y3L, y3R, period3, k3);
            // Gains compound over the passes: a band control at 1 ends up at 1.7917 cubed, about
            // 5.75.
            xL = hMidGain * (y1L - y2L) + highGain * (xL - y1L) + lMidGain * (y2L - y3L) + bassGain * y3L;
            xR = hMidGain * (y1R - y2R) + highGain * (xR - y1R) + lMidGain * (y2R - y3R) + bassGain * y3R;
        }

        writeSeparated<T>(xL, xR, ditherSeedL, ditherSeedR, out1 + i, out2 + i);
    }
}

template void FyltBT4::processSamples<float>(float**, float**, int32);
template void FyltBT4::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(FyltBT4, kUnclassifiedCategory, -1, true, "", "2026-06-20", {})
} // namespace taviromnivar::FyltBT4
