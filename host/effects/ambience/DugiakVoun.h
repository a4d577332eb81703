// A stereo four-tap echo without feedback: taps at exactly a quarter, half, three
// quarters and all of the Time setting, each with its own level, normalised together
// with the dry signal so that raising a tap lowers everything else.
#pragma once

#include "AmbienceFrame.h"

namespace taviromnivar::DugiakVoun
{
inline constexpr EffectParam kParams[] = {
    numberParam("Time", "", 1.0f),  numberParam("Tap 1", "", 1.0f), numberParam("Tap 2", "", 0.0f),
    numberParam("Tap 3", "", 0.0f), numberParam("Tap 4", "", 0.0f),
};

class DugiakVoun : public EffectFrame<DugiakVoun, kParams>
{
public:
    static constexpr const char* effectName = "DugiakVoun";
    static constexpr int32 kRingTop = 32701;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // The levels are held to 0..1, so that the normalisation never divides by zero,
        // and the time too, so that every read stays inside the ring.
        double level[5] = {};
        for (int k = 1; k <= 4; ++k) level[k] = unitRange(param[k]);
        const double norm = 1.0 / ((((1.0 + level[1]) + level[2]) + level[3]) + level[4]);
        const double writeGain = norm * 0.5;
        const double time = unitRange(param[0]);
        const double total = time * time * 0.999 * kRingTop;
        const double distance[5] = {0.0, total * 0.25, total * 0.5, total * 0.75, total};
        // Per tap: near, centre and far offsets with their weights.
        int32 offset[5][3] = {};
        double weight[5][3] = {};
        for (int k = 1; k <= 4; ++k)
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

        ambience::processFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                [&](double& sampleL, double& sampleR)
                                {
                                    if (writeIndex < 0 || writeIndex > kRingTop) writeIndex = kRingTop;
                                    const int32 w = writeIndex;
                                    bufferL[w] = bufferL[w + kRingTop] = sampleL * writeGain;
                                    bufferR[w] = bufferR[w + kRingTop] = sampleR * writeGain;
                                    const auto echo = [&](const double* b)
                                    {
                                        double sum = 0.0;
                                        for (int k = 4; k >= 1; --k)
                                            for (int side : {0, 2})
                                                sum += b[w + offset[k][side]] * weight[k][side];
                                        for (int k = 4; k >= 1; --k)
                                            sum += b[w + offset[k][1]] * weight[k][1];
                                        return sum;
                                    };
                                    const double echoL = echo(bufferL);
                                    const double echoR = echo(bufferR);
                                    sampleL = sampleL * norm + echoL;
                                    sampleR = sampleR * norm + echoR;
                                    --writeIndex;
                                });
    }

private:
    double bufferL[65535] = {};
    double bufferR[65535] = {};
    int32 writeIndex = 0;
};
} // namespace taviromnivar::DugiakVoun
