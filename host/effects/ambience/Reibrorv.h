// Atmosphere and texture from very short delays: each channel mixes its input with a
// near cluster of three taps, added, and a far cluster of three, subtracted. Voicing
// moves both clusters together through a slow glide.
#pragma once

#include "AmbienceFrame.h"

#include <bit>
#include <cstdint>

namespace taviromnivar::Reibrorv
{
enum
{
    kVoicing,
    kIntensity,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Voicing", "", 0.421f),
    numberParam("Intensity", "", 0.5f),
};
static_assert(std::size(kParams) == kParamCount);

class Reibrorv : public EffectFrame<Reibrorv, kParams>
{
public:
    static constexpr const char* effectName = "Reibrorv";
    static constexpr int32 kRingTop = 2000;
    // The oldest input a read can reach (w + 1999 is the last entry of the second copy).
    static constexpr int32 kOldest = 1999;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double scale = overallScale(sampleRate);
        int32 tapSpacing = truncateToInt(scale);
        int32 wideSpacing = truncateToInt(scale * 7.0);
        // At rates the ring was not made for the spacings are held so that a cluster fits.
        if (tapSpacing > kOldest / 2) tapSpacing = kOldest / 2;
        if (wideSpacing > kOldest / 2) wideSpacing = kOldest / 2;
        if (tapSpacing < 0) tapSpacing = 0;
        if (wideSpacing < 0) wideSpacing = 0;
        // A non-number would stay in the glide for ever.
        const double voicing = std::isfinite(param[kVoicing]) ? static_cast<double>(param[kVoicing]) : 0.0;
        const double intensity = param[kIntensity];
        bool glideSettled = false;
        int32 nearDelay = 0;
        int32 farDelay = 0;

        ambience::processFrames(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](double& sampleL, double& sampleR)
            {
                const double inL = sampleL;
                const double inR = sampleR;
                // Once the glide meets its own step's result it stays there for the block,
                // and so do the cluster delays made from it.
                if (!glideSettled)
                {
                    const double next = voicingGlide * 0.9997 + voicing * 0.0003;
                    glideSettled =
                        std::bit_cast<std::uint64_t>(next) == std::bit_cast<std::uint64_t>(voicingGlide);
                    voicingGlide = next;
                    const double g = std::pow(voicingGlide, 2.0);
                    const double a = g * 77.0 + 3.2;
                    // Each cluster is held inside the ring whatever the rate or the voicing.
                    nearDelay = ambience::clampIndex(std::floor(a * scale), kOldest - 2 * tapSpacing);
                    farDelay = ambience::clampIndex(std::floor((a * 3.85 + 41.0) * scale),
                                                    kOldest - 2 * wideSpacing);
                }
                if (writeIndex < 1 || writeIndex > kRingTop) writeIndex = kRingTop;
                const int32 w = writeIndex;
                bufferL[w] = bufferL[w + kRingTop] = inL;
                bufferR[w] = bufferR[w + kRingTop] = inR;
                const int32 n = w + nearDelay;
                const int32 f = w + farDelay;
                const int32 s = tapSpacing;
                const int32 t = wideSpacing;
                const auto wet = [&](const double* b, double in)
                {
                    return ((b[n] * 0.391 + b[n + s] + b[n + 2 * s] * 0.391) * 0.274 + in -
                            (b[f] * 0.918 + b[f + t] + b[f + 2 * t] * 0.918) * 0.629) *
                           0.25;
                };
                const double wetL = wet(bufferL, inL);
                const double wetR = wet(bufferR, inR);
                writeIndex = w - 1;
                if (intensity != 1.0)
                {
                    sampleL = (1.0 - intensity) * inL + wetL * intensity;
                    sampleR = (1.0 - intensity) * inR + wetR * intensity;
                }
                else
                {
                    sampleL = wetL;
                    sampleR = wetR;
                }
            });
    }

private:
    double bufferL[4001] = {};
    double bufferR[4001] = {};
    double voicingGlide = 0.421;
    int32 writeIndex = 0;
};
} // namespace taviromnivar::Reibrorv
