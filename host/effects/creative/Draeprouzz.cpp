#include "Draeprouzz.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Draeprouzz
{
TAVIR_REGISTER_EFFECT(Draeprouzz, creative::kEffectsCategory, 232, true,
                      "Draeprouzz is a full-wave rectifier plugin, like a Green Ringer guitar effect.",
                      "2022-11-21", {"Latest"})

namespace
{
double rectify(double x, creative::BiquadStage& pre, creative::BiquadStage& post, double& pre1, double& pre2,
               double& post1, double& post2)
{
    const double y = pre.pass(std::sin(x), pre1, pre2);
    const double out = post.pass(std::fabs(y), post1, post2);
    return std::asin(std::max(-1.0, std::min(1.0, out)));
}
} // namespace

template <typename T> void Draeprouzz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double frequency = 0.025 / overallScale(sampleRate);
    preBand.setBandPass(frequency, 0.001);
    postBand.setBandPass(frequency, 0.001);

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right)
                     {
                         left = rectify(left, preBand, postBand, preBand.left1, preBand.left2, postBand.left1,
                                        postBand.left2);
                         right = rectify(right, preBand, postBand, preBand.right1, preBand.right2,
                                         postBand.right1, postBand.right2);
                         // An undefined sample would stay in the filters for ever.
                         preBand.clearIfNonFinite();
                         postBand.clearIfNonFinite();
                     });
}

template void Draeprouzz::processSamples<float>(float**, float**, int32);
template void Draeprouzz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Draeprouzz
