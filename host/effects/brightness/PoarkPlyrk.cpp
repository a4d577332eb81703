#include "PoarkPlyrk.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::PoarkPlyrk
{
TAVIR_REGISTER_EFFECT(PoarkPlyrk, brightness::kBrightnessCategory, 65, true,
                      "PoarkPlyrk is an improved PoarkTwu, with perfect rejection of non-ess audio.",
                      "2022-11-21", {"Recommended", "Latest"})

namespace
{
// Past 40 the history would run beyond its slots; a typed "Sharp" above 1 stops there.
constexpr double kSharpest = 40.0;
} // namespace

void PoarkPlyrk::getParameterLabel(int32 index, char* text)
{
    if (index == kSense)
        copyText(text, static_cast<double>(param[kSense]) > 0.499999 ? "Vox" : "Ess", 32);
    else
        EffectFrame::getParameterLabel(index, text);
}

double PoarkPlyrk::process(Channel& c, double x, const Settings& s, bool blockStart) const
{
    double* h = c.inHistory;
    double* sp = c.slopeProduct;
    // The products read the history as it stands once x has entered and moved along
    // with it; they are taken before it moves, since reading it back straight after the
    // move would wait for the move.
    const int length = s.historyLength;
    const auto moved = [h, x, length](int k) {
        return k == 0 || (k == 1 && length >= 1) ? x : k <= length ? h[k - 1] : h[k];
    };
    // Within a block the history moves by one slot a frame, so from the third on each
    // product is the one below it a frame before, the same operations on the same
    // values; the first frame of a block, whose history length may have changed, works
    // them all out.
    if (blockStart)
        for (int k = s.productCount; k >= 3; --k)
            sp[k] = ((moved(k - 1) - moved(k)) / 1.3) * (moved(k) - moved(k + 1));
    else
        for (int k = s.productCount; k >= 3; --k) sp[k] = sp[k - 1];
    if (s.productCount >= 2) sp[2] = ((moved(1) - moved(2)) / 1.3) * (moved(2) - moved(3));
    sp[1] = (moved(1) - moved(2)) * ((moved(1) - moved(2)) / 1.3);
    h[0] = x;
    for (int k = s.historyLength; k >= 1; --k) h[k] = h[k - 1];
    auto T = [&](int k) { return std::fabs(sp[k] - sp[k + 1]) * s.sharpness * s.sharpness; };
    double sense = T(1);
    for (int k = s.productCount; k >= 1; --k)
    {
        const double t = T(k);
        if (t < 1.0) sense *= t;
    }
    const double rise = std::min(s.intensity, s.intensity * s.intensity * sense + 1.0) * s.step;
    double& reduction = alternate ? c.reductionA : c.reductionB;
    double& lowBand = alternate ? c.lowBandA : c.lowBandB;
    reduction = (1.0 - s.step) * reduction + rise;
    onePoleToward(lowBand, x, s.lowCoeff);
    if (reduction > s.maxReduction) reduction = s.maxReduction;
    if (reduction > 1.0) x = (x - lowBand) / reduction + lowBand;
    // A non-finite sample would hold this set's state for good; it starts afresh.
    if (!std::isfinite(reduction) || !std::isfinite(lowBand))
    {
        reduction = 1.0;
        lowBand = 0.0;
    }
    return x;
}

template <typename T> void PoarkPlyrk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    Settings s{};
    s.intensity = std::pow(static_cast<double>(param[kIntense]), 5.0) * (8192.0 / overallScale(sampleRate));
    s.maxReduction = 1.0 / (static_cast<double>(param[kDepth]) + 0.0001);
    s.sharpness = static_cast<double>(param[kSharp]) * 40.0;
    if (!(s.sharpness > 2.0)) s.sharpness = 2.0;
    if (s.sharpness > kSharpest) s.sharpness = kSharpest;
    s.step = 0.1 / s.sharpness;
    s.productCount = static_cast<int>(s.sharpness - 1.0);
    s.historyLength = static_cast<int>(s.sharpness);
    s.lowCoeff = static_cast<double>(param[kFilter]);
    const bool removedOnly = static_cast<double>(param[kSense]) > 0.49999;
    bool blockStart = true;

    brightness::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR, double rawL, double rawR)
                                 {
                                     const double xL = process(left, sampleL, s, blockStart);
                                     const double xR = process(right, sampleR, s, blockStart);
                                     blockStart = false;
                                     alternate = !alternate;
                                     sampleL = removedOnly ? rawL - xL : xL;
                                     sampleR = removedOnly ? rawR - xR : xR;
                                 });
}

template void PoarkPlyrk::processSamples<float>(float**, float**, int32);
template void PoarkPlyrk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PoarkPlyrk
