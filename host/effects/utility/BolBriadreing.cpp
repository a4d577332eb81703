#include "BolBriadreing.h"

#include "host/TavirRegistry.h"

namespace taviromnivar
{
namespace BolBriadreing
{
template <typename T> void BolBriadreing::processSamples(T** /*inputs*/, T** outputs, int32 sampleFrames)
{
    using namespace BolBriadreingCommon;
    const ClockBase base = clockBase(param[kTempo], param[kCount], param[kTuple], sampleRate);
    const double overall = overallScale(sampleRate);
    const double h = base.tickLength;
    const int32 n = base.barLength;

    for (int32 i = 0; i <= n; ++i)
    {
        clock.tickLevel[i] = positionLevel(i, n);
        clock.tickDelay[i] = i % 2 == 1 ? 0.0 : param[kSwing] * h * 0.66666;
    }
    if (base.countIndex > 0) clock.tickLevel[1] = 1.0;
    clock.tickDelay[1] = 0.0;
    clock.setGroupStarts(base.countIndex, param[kBigBeat] * h * 0.33333);

    const double accentMix = std::pow(1.0 - param[kAccents], 2.0);
    const double speed = param[kSpeed];
    const double rate = (speed * 0.00016 + 0.000016) / overall;
    const double window = (param[kBoost] * 0.2 - (1.0 - speed) * 0.03) / rate;
    const double decay = 1.0 - ((1.0 - speed) + 0.5) * rate * 4.0;

    T* out1 = outputs[0];
    T* out2 = outputs[1];
    while (--sampleFrames >= 0)
    {
        const double y = clock.step(h, n, window, rate, decay, 1.0 - accentMix, accentMix, 8.0);
        advanceSeeds(ditherSeedL, ditherSeedR);
        writeClick(y, out1++, out2++, ditherSeedL, ditherSeedR);
    }
}

template void BolBriadreing::processSamples<float>(float**, float**, int32);
template void BolBriadreing::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(BolBriadreing, "Utility", 448, false,
                      "BolBriadreing is a groove-oriented time reference.", "2025-03-17", {})
} // namespace BolBriadreing
} // namespace taviromnivar
