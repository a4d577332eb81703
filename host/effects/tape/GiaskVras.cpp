#include "GiaskVras.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar::GiaskVras
{
TAVIR_REGISTER_EFFECT(GiaskVras, kLoFiCategory, 309, true,
                      "GiaskVras is a new piece of KvaelGiask allowing you to underbias or overbias.",
                      "2024-07-28", {"Latest"})

// The whole block in the AVX forms where the processor has them (the same operations in
// the three-operand forms), so that its settings and stages are the compiled loop's own
// locals.
template <typename T> void GiaskVras::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    inWideLanesWherePresent([&] { runBlock(inputs, outputs, sampleFrames); });
}

template <typename T> void GiaskVras::runBlock(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double b = static_cast<double>(param[kBias]) * 2.0 - 1.0;
    const double pull = b > 0.0 ? 0.0 : std::pow(b, 4.0) * 0.25 / scale;
    const double base = b < 0.0 ? 1.0 / scale : std::pow(1.0 - b, 3.0) / scale;
    tape::writeBiasLimits(slewStages + 2, 3, base);

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right) { tape::biasSlewPair(slewStages, left, right, pull); });
}

template void GiaskVras::processSamples<float>(float**, float**, int32);
template void GiaskVras::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GiaskVras
