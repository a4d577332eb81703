#include "Robryng.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Robryng
{
TAVIR_REGISTER_EFFECT(Robryng, dynamics::kDynamicsCategory, 205, true,
                      "Robryng is an explosive transient designer.", "2022-11-21", {"Latest"})

namespace
{
struct Rates
{
    double fast;
    double slow;
    double fastDiv;
    double slowDiv;
};

// Both followers of one channel on one sample; the ratio keeps its last value while the
// slow follower is not above zero.
double follow(Robryng::Followers& f, double x, const Rates& r, double& ratio)
{
    const double level = std::fabs(x);
    f.fast = (level / r.fast + f.fast) / r.fastDiv;
    f.slow = (level / r.slow + f.slow) / r.slowDiv;
    if (f.slow > 0.0) ratio = f.fast / f.slow;
    return x * ratio;
}
} // namespace

template <typename T> void Robryng::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double inGain = dynamics::trimDbGain(static_cast<double>(param[kInputTrim]));
    // Typed values beyond the controls' ranges could make a follower's divisor zero or
    // negative, and the followers would then hold a non-number for good: the speed is
    // held at 0 or above and the balance within -1..1.
    const double speed = std::max(0.0, static_cast<double>(param[kReactionSpeed]));
    const double p = std::clamp(dynamics::bipolarShown(static_cast<double>(param[kRobryng])), -1.0, 1.0);
    Rates r{};
    r.fast = 1.0 / std::pow(speed + 0.2, 7.0) / os;
    r.slow = p > 0.0 ? r.fast / (1.001 - p) : (1.001 - std::pow(p * 0.75, 2.0)) * r.fast;
    r.fastDiv = 1.0 / r.fast + 1.0;
    r.slowDiv = 1.0 / r.slow + 1.0;
    double ratio = 0.0;

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            Followers& fL = alternate ? leftA : leftB;
            Followers& fR = alternate ? rightA : rightB;
            sampleL = follow(fL, sampleL * inGain, r, ratio);
            sampleR = follow(fR, sampleR * inGain, r, ratio);
            alternate = !alternate;
        },
        kSilencingFrame);
}

template void Robryng::processSamples<float>(float**, float**, int32);
template void Robryng::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Robryng
