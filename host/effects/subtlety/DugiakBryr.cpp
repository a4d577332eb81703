#include "DugiakBryr.h"

#include "host/TavirRegistry.h"

#include <type_traits>

namespace taviromnivar::DugiakBryr
{
TAVIR_REGISTER_EFFECT(DugiakBryr, subtlety::kSubtletyCategory, 407, true,
                      "DugiakBryr is a subtle tone shaper and warmth adder.", "2022-11-21", {})

namespace
{
} // namespace

template <typename T> void DugiakBryr::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const bool inverse = modeIndex(param[kPolarity], 1.999) == 1;

    // Bends x if it lies on the chosen side; true when it did.
    const auto bend = [inverse](double& x)
    {
        if (!inverse && x > 0.0)
        {
            x = subtlety::quarterSine(x);
            return true;
        }
        if (inverse && x < 0.0)
        {
            x = -subtlety::quarterSine(-x);
            return true;
        }
        return false;
    };
    // The step that follows each bend: both seeds move; the float operation dithers
    // both current values with them.
    const auto afterBend = [this](double& sampleL, double& sampleR)
    {
        advanceSeeds(ditherSeedL, ditherSeedR);
        if constexpr (std::is_same_v<T, float>)
        {
            sampleL = static_cast<double>(ditherToFloatKeepingSeed(sampleL, ditherSeedL));
            sampleR = static_cast<double>(ditherToFloatKeepingSeed(sampleR, ditherSeedR));
        }
    };
    // The seeds step, and the float operation dithers, only right after a channel is bent.
    subtlety::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            if (bend(sampleL)) afterBend(sampleL, sampleR);
            if (bend(sampleR)) afterBend(sampleL, sampleR);
        },
        kGuardOnlyFrame);
}

template void DugiakBryr::processSamples<float>(float**, float**, int32);
template void DugiakBryr::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::DugiakBryr
