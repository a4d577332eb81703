#include "DugiakVoun.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::DugiakVoun
{
TAVIR_REGISTER_EFFECT(DugiakVoun, ambience::kAmbienceCategory, 13, true,
                      "DugiakVoun is optimized Tavirro echo with exactly four evenly spaced taps on tap.",
                      "2022-11-21", {"Latest"})

template <typename T> void DugiakVoun::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The levels are held to 0..1, so that the normalisation never divides by zero,
    // and the time too, so that every read stays inside the ring.
    double level[kTaps] = {};
    for (int k = 0; k < kTaps; ++k) level[k] = unitRange(param[kTap1 + k]);
    const double norm = 1.0 / ((((1.0 + level[0]) + level[1]) + level[2]) + level[3]);
    const double writeGain = norm * 0.5;
    const double time = unitRange(param[kTime]);
    const double total = time * time * 0.999 * kRingTop;
    const double distance[kTaps] = {total * 0.25, total * 0.5, total * 0.75, total};
    // Per tap: near, centre and far offsets with their weights.
    int32 offset[kTaps][3] = {};
    double weight[kTaps][3] = {};
    for (int k = 0; k < kTaps; ++k)
    {
        const int32 n = static_cast<int32>(distance[k]);
        const double f = distance[k] - n;
        offset[k][0] = n - 1 > 0 ? n - 1 : 0;
        offset[k][1] = n;
        offset[k][2] = n + 1;
        weight[k][0] = (1.0 - f) * level[k];
        weight[k][1] = level[k];
        weight[k][2] = f * level[k];
    }

    // Both channels side by side, each slot of the ring holding the pair.
    ambience::processFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                            [&](double& sampleL, double& sampleR)
                            {
                                if (writeIndex < 0 || writeIndex > kRingTop) writeIndex = kRingTop;
                                const int32 w = writeIndex;
                                const StereoPair in = pairOf(sampleL, sampleR);
                                buffer[w] = buffer[w + kRingTop] = in * writeGain;
                                // The last tap first, its near and far reads, then the
                                // centre reads, again from the last tap.
                                StereoPair echo = splat<StereoPair>(0.0);
                                for (int k = kTaps - 1; k >= 0; --k)
                                    for (int side : {0, 2})
                                        echo += buffer[w + offset[k][side]] * weight[k][side];
                                for (int k = kTaps - 1; k >= 0; --k)
                                    echo += buffer[w + offset[k][1]] * weight[k][1];
                                const StereoPair out = in * norm + echo;
                                sampleL = out[0];
                                sampleR = out[1];
                                --writeIndex;
                            });
}

template void DugiakVoun::processSamples<float>(float**, float**, int32);
template void DugiakVoun::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::DugiakVoun
