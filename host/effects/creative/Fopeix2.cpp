#include "Fopeix2.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar::Fopeix2
{
TAVIR_REGISTER_EFFECT(Fopeix2, creative::kEffectsCategory, 223, true,
                      "Fopeix2 is a Chebyshev filter, that adds harmonics, and fits in the VCV Rack port.",
                      "2023-03-11", {"Latest"})

namespace
{
// Scale and sign of each order's coefficient, orders 2 to 10.
constexpr double kScale[9] = {1.0, 0.6, 0.6, 0.45, 0.45, 0.38, 0.38, 0.35, 0.35};
constexpr double kSign[9] = {1.0, -1.0, -1.0, 1.0, 1.0, -1.0, -1.0, 1.0, 1.0};

// The harmonic sum of one sample: T2 to T10 without the even orders' constant terms.
// Written once for a double and for both channels side by side in a pair, with the same
// operations lane by lane.
template <typename Value> Value harmonics(Value x, const double (&c)[9])
{
    const Value x2 = x * x;
    const Value x3 = x2 * x;
    const Value x4 = x3 * x;
    const Value x5 = x4 * x;
    const Value x6 = x5 * x;
    const Value x7 = x6 * x;
    const Value x8 = x7 * x;
    const Value x9 = x8 * x;
    const Value x10 = x9 * x;
    Value h{};
    if (c[0] != 0.0) h += 2.0 * x2 * c[0];
    if (c[1] != 0.0) h += (4.0 * x3 - 3.0 * x) * c[1];
    if (c[2] != 0.0) h += (8.0 * x4 - 8.0 * x2) * c[2];
    if (c[3] != 0.0) h += (16.0 * x5 - 20.0 * x3 + 5.0 * x) * c[3];
    if (c[4] != 0.0) h += (32.0 * x6 - 48.0 * x4 + 18.0 * x2) * c[4];
    if (c[5] != 0.0) h += (64.0 * x7 - 112.0 * x5 + 56.0 * x3 - 7.0 * x) * c[5];
    if (c[6] != 0.0) h += (128.0 * x8 - 256.0 * x6 + 160.0 * x4 - 32.0 * x2) * c[6];
    if (c[7] != 0.0) h += (256.0 * x9 - 576.0 * x7 + 432.0 * x5 - 120.0 * x3 + 9.0 * x) * c[7];
    if (c[8] != 0.0) h += (512.0 * x10 - 1280.0 * x8 + 1120.0 * x6 - 400.0 * x4 + 50.0 * x2) * c[8];
    return h;
}
} // namespace

void Fopeix2::getParameterLabel(int32, char* text)
{
    copyText(text, "", 32);
}

template <typename T> void Fopeix2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    double c[9];
    for (int i = 0; i < 9; ++i)
    {
        const double y = (static_cast<double>(param[kSecond + i]) * 2.0 - 1.0) * kScale[i];
        c[i] = std::fabs(y) * y * kSign[i];
    }
    const double s = static_cast<double>(param[kInvWet]) * 2.0 - 1.0;
    const double amount = std::fabs(s) * s;

    // Both channels side by side, in the AVX forms where the processor has them.
    processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                    [&](StereoPair& frame) { frame = frame + harmonics(frame, c) * amount; });
}

template void Fopeix2::processSamples<float>(float**, float**, int32);
template void Fopeix2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Fopeix2
