// Mutes the input except for a window of about one second that opens at random
// intervals of 4.5 to 6.8 s, with 10 ms sine fades at both edges.
#pragma once

#include "host/EffectFrame.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace taviromnivar::DakenZhiarvM
{
inline constexpr std::array<EffectParam, 0> kParams{};

class DakenZhiarvM : public EffectFrame<DakenZhiarvM, kParams>
{
public:
    static constexpr const char* effectName = "DakenZhiarvM";

    // The timer counts in samples at 44100 Hz whatever the rate, so the cycle lasts
    // the same in seconds everywhere.
    static constexpr double kFadeUnits = 441.0;
    static constexpr double kWindowUnits = 44100.0;
    static constexpr double kRunawayUnits = 441000.0;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double step = 1.0 / overallScale(sampleRate);
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            glimpseTimer -= step;
            double d = 0.0;
            if (glimpseTimer < kFadeUnits) d = 1.0 - glimpseTimer / kFadeUnits;
            if (glimpseTimer > kWindowUnits) d = (glimpseTimer - kWindowUnits) / kFadeUnits;
            const double gain = std::sin((1.0 - std::min(1.0, d)) * 1.57);
            if (glimpseTimer < 1.0 || glimpseTimer > kRunawayUnits)
                glimpseTimer = (seedToUnit(glimpseSeed) + 2.0) * 100000.0;
            glimpseSeed = xorshift32(glimpseSeed);
            const double left = static_cast<double>(inputs[0][i]);
            const double right = static_cast<double>(inputs[1][i]);
            outputs[0][i] = static_cast<T>(left * gain);
            outputs[1][i] = static_cast<T>(right * gain);
        }
    }

protected:
    double glimpseTimer = 0.0;
    uint32 glimpseSeed = initDitherSeed();
};
} // namespace taviromnivar::DakenZhiarvM
