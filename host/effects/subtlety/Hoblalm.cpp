/*
 * Subtracts a smoothed and scaled square of each sample from the sample itself. Each block takes
 * the chain length from the sample rate and the scale from the control; the channel lambda then
 * runs once per side in each frame. The stage histories are members, so the smoothing continues
 * across block borders.
 */
#include "Hoblalm.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Hoblalm
{
TAVIR_REGISTER_EFFECT(Hoblalm, subtlety::kSubtletyCategory, 405, true,
                      "Hoblalm is where you can find super-clean second harmonic.", "2023-08-19",
                      {"Basic", "Recommended", "Latest"})

namespace
{
// 2 to the power -level for the levels -1 to 11; any other level leaves the square as it is.
double scaleFor(int32 level)
{
    if (level < -1 || level > 11) return 1.0;
    return std::ldexp(1.0, -level);
}
} // namespace

template <typename T> void Hoblalm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const int stages = std::clamp(floorToInt(overallScale(sampleRate)), 1, kMostStages);
    // A control of 0 gives level 10 and a scale of 1/1024, 0.5 gives level 5 and 1/32, and 1 gives
    // level 0 and a scale of 1.
    const int32 level = truncateToInt(10.0 - std::floor(static_cast<double>(param[kHoblalm]) * 10.0));
    const double scale = scaleFor(level);

    const auto channel = [&](double* pre, double* post, double x)
    {
        double s = x;
        for (int i = 0; i < stages; ++i)
        {
            const double t = (s + pre[i]) * 0.5;
            // A stage remembers its input, not its mean, so this store has to come before s is
            // overwritten.
            pre[i] = s;
            s = t;
        }
        double q = s * s * scale;
        for (int i = 0; i < stages; ++i)
        {
            const double t = (q + post[i]) * 0.5;
            post[i] = q;
            q = t;
        }
        // The unsmoothed input is kept here: a steady 0.5 at level 5 settles at q = 0.25 / 32 =
        // 0.0078125 and leaves as 0.4921875.
        return x - q;
    };
    subtlety::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                               [&](double& sampleL, double& sampleR)
                               {
                                   sampleL = channel(preSquareStagesL, postSquareStagesL, sampleL);
                                   sampleR = channel(preSquareStagesR, postSquareStagesR, sampleR);
                               });
}

template void Hoblalm::processSamples<float>(float**, float**, int32);
template void Hoblalm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Hoblalm
