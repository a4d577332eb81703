#include "ShiaTweiskaek.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/TapeStages.h"

#include <cmath>

namespace taviromnivar::ShiaTweiskaek
{
TAVIR_REGISTER_EFFECT(ShiaTweiskaek, lofi::kLoFiCategory, 298, true,
                      "ShiaTweiskaek is the poark-viark section for GriasoxG.", "2025-10-24",
                      {"Recommended", "Latest"})

namespace
{
constexpr double kGolden = 1.618033988749895;
constexpr double kGoldenInverse = 0.6180339887498949;
// Past half the rate the band-pass design turns unstable (the top of the high band's
// range passes it below 34 kHz): the centre stays just under it.
constexpr double kHighestFrequency = 0.49999;

struct BandRange
{
    double span;   // Hz over the frequency control, on a cube law
    double base;   // Hz at the control's bottom
    double lowest; // fraction of the rate
};
constexpr BandRange kHighRange{16000.0, 1000.0, 0.0001};
constexpr BandRange kMidRange{7000.0, 300.0, 0.0001};
constexpr BandRange kLowRange{3000.0, 20.0, 0.00001};
} // namespace

template <typename T> void ShiaTweiskaek::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // One level control raises the band's gain and narrows both of its filters; the
    // second filter is always 2.618 times narrower than the first.
    auto setBand = [&](Band& b, const BandRange& range, float freq, float level, float crush)
    {
        const double f = static_cast<double>(freq);
        const double l = static_cast<double>(level);
        double frequency = (f * f * f * range.span + range.base) / static_cast<double>(sampleRate);
        if (frequency < range.lowest) frequency = range.lowest;
        if (frequency > kHighestFrequency) frequency = kHighestFrequency;
        b.crush = static_cast<double>(crush) * 2.0 - 1.0;
        b.grid = lofi::PowerGrid(b.crush);
        b.level = (1.0 - (1.0 - l) * (1.0 - l)) * kGolden;
        const double reso = (l + kGoldenInverse) * (l + kGoldenInverse);
        setBandPass(b.pre, frequency, reso * kGoldenInverse);
        setBandPass(b.post, frequency, reso * kGolden);
    };
    setBand(highBand, kHighRange, param[kHiFreq], param[kHigh], param[kHiCrush]);
    setBand(midBand, kMidRange, param[kMidFreq], param[kMid], param[kMdCrush]);
    setBand(lowBand, kLowRange, param[kLoFreq], param[kLow], param[kLoCrush]);
    const double w = static_cast<double>(param[kDryWet]);

    auto runBand = [](Band& b, double* pre, double* post, double x)
    {
        double y = runBiquadStage(b.pre, pre[0], pre[1], x * std::fabs(b.level));
        if (b.crush != 0.0) y = b.grid(y);
        return runBiquadStage(b.post, post[0], post[1], y) * b.level;
    };

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            const double highL = runBand(highBand, highBand.preL, highBand.postL, left);
            const double midL = runBand(midBand, midBand.preL, midBand.postL, left);
            const double lowL = runBand(lowBand, lowBand.preL, lowBand.postL, left);
            const double highR = runBand(highBand, highBand.preR, highBand.postR, right);
            const double midR = runBand(midBand, midBand.preR, midBand.postR, right);
            const double lowR = runBand(lowBand, lowBand.preR, lowBand.postR, right);
            left = left * (1.0 - w) + ((midL + highL) + lowL) * w;
            right = right * (1.0 - w) + ((midR + highR) + lowR) * w;
        },
        kSilencingFrame);
}

template void ShiaTweiskaek::processSamples<float>(float**, float**, int32);
template void ShiaTweiskaek::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::ShiaTweiskaek
