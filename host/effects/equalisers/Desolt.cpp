/*
 * Smooths each channel with a weighted average of the current sample and up to nine earlier ones.
 * The weights are refilled for each block and shared by both channels, while each channel keeps
 * its own history across blocks.
 */
#include "Desolt.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Desolt
{
using namespace equalisers;

template <typename T> void Desolt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double taps = tapsShown(param[kDesolt]);
    averagingWeights(taps, razodas, 10);
    // Makes the weights sum to 1 for lengths of 1 to 10: 3.5 taps give 1, 1, 1, 0.5, each divided
    // by 3.5.
    const double divisor = std::max(1.0, taps);
    for (int32 k = 0; k < 10; ++k) razodas[k] /= divisor;
    const double dryWet = param[kDryWet];

    auto channel = [&](double in, double(&history)[11])
    {
        double average = razodas[0] * in;
        for (int32 k = 1; k < 10; ++k) average += razodas[k] * history[k - 1];
        // Runs from the oldest end down so that no value is overwritten before it has moved; the
        // average above must read the history first.
        for (int32 k = 9; k > 0; --k) history[k] = history[k - 1];
        history[0] = in;
        const double wet = in - (in - average);
        return dryWet < 1.0 ? (1.0 - dryWet) * in + wet * dryWet : wet;
    };

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& inL, double& inR)
        {
            inL = channel(inL, historyL);
            inR = channel(inR, historyR);
        },
        kStandardFrame);
}

template void Desolt::processSamples<float>(float**, float**, int32);
template void Desolt::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Desolt, kFilterCategory, 280, true, "Desolt is a distinctive sort of lowpass filter.",
                      "2022-11-21", {"Latest"})
} // namespace taviromnivar::Desolt
