#include "DrenyxBT.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::DrenyxBT
{
using namespace equalisers;

// Controls typed beyond 0 to 1 would ask for more stages than a chain holds (or for a
// count that is not a number); the count stays within 3 to 35.
double stageCount(double coeff)
{
    const double count = coeff * 32.0 + 3.0;
    if (!(count >= 3.0)) return 3.0;
    return std::min(static_cast<double>(kMaxStages), count);
}

ChainResult runChain(double (&state)[16][37], int row, double x, double k, double c)
{
    double* a = state[row];
    double* b = state[row + 1];
    double v = x;
    double w = x * k;
    ChainResult result;
    result.residual = x;
    for (int32 stage = 0; stage < c; ++stage)
    {
        b[stage] = (v - a[stage]) * k + (1.0 - k) * b[stage];
        const double g = (b[stage] * k + a[stage]) * (1.0 - k);
        v = g + w;
        w = v * k;
        a[stage] = g + w;
        result.residual -= (1.0 / c) * v;
    }
    result.last = v;
    return result;
}

template <typename T> void DrenyxBT::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double high = param[kHigh];
    const double mid = param[kMid];
    const double low = param[kLow];
    const double highGain = (2.0 * high) * (2.0 * high);
    const double midGain = (2.0 * mid) * (2.0 * mid);
    const double lowGain = (2.0 * low) * (2.0 * low);
    const double highCoeff = std::pow(static_cast<double>(param[kHiFreq]), scale);
    const double midHighCoeff = std::pow(static_cast<double>(param[kMHiFreq]), scale);
    const double midLowCoeff = std::pow(static_cast<double>(param[kMLoFreq]), scale + 3.0);
    const double lowCoeff = std::pow(static_cast<double>(param[kLoFreq]), scale + 3.0);
    const double highCount = stageCount(highCoeff);
    const double midHighCount = stageCount(midHighCoeff);
    const double midLowCount = stageCount(midLowCoeff);
    const double lowCount = stageCount(lowCoeff);
    const double invWet = param[kInvWet];
    const double wetGain = 2.0 * invWet - 1.0;
    const double dryGain = std::min(1.0, 2.0 - 2.0 * invWet);

    auto channel = [&](double in, int base)
    {
        const double top = runChain(stageState, base, in, highCoeff, highCount).residual;
        const ChainResult split = runChain(stageState, base + 2, in, midLowCoeff, midLowCount);
        const double middle = runChain(stageState, base + 4, split.residual, midHighCoeff, midHighCount).last;
        const double bottom = runChain(stageState, base + 6, split.last, lowCoeff, lowCount).last;
        return ((top * highGain + middle * midGain) + bottom * lowGain) * wetGain + in * dryGain;
    };

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& inL, double& inR)
        {
            inL = channel(inL, 0);
            inR = channel(inR, 8);
        },
        kStandardFrame);
}

template void DrenyxBT::processSamples<float>(float**, float**, int32);
template void DrenyxBT::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(DrenyxBT, kFilterCategory, 258, true, "DrenyxBT is a strange and colorful EQ.",
                      "2025-03-30", {"Latest"})
} // namespace taviromnivar::DrenyxBT
