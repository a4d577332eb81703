#include "Robryng.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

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
// slow follower is not above zero. Once every input sample has stayed below -140 dBFS
// (kSilentSample) for kRatioAtRestSeconds, the ratio is 1, so what passes stays below
// -140 dBFS: the slower of the two followers still held some of what it heard while the
// other had reached the faint noise that stands in for silence, and their ratio,
// unlimited, lifted that noise for seconds (with Robryng at 0 at 176.4 kHz, to -82 dBFS
// nearly two seconds after the input). Nothing the followers hold is let go, and while
// sound plays nothing changes.
constexpr double kRatioAtRestSeconds = 0.005;
double follow(Robryng::Followers& f, double x, const Rates& r, double& ratio, bool silent)
{
    const double level = std::fabs(x);
    f.fast = (level / r.fast + f.fast) / r.fastDiv;
    f.slow = (level / r.slow + f.slow) / r.slowDiv;
    if (f.slow > 0.0) ratio = silent ? 1.0 : f.fast / f.slow;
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
    const int stillAfter = StillRun::lengthAt(sampleRate, kRatioAtRestSeconds);
    // The followers read the trimmed input, so a move of Input Trim would reach them as a
    // step in level: an attack their ratio lifts by up to 60 dB (a jump from -12 to +12 dB
    // peaked 21 dB above what either end held gives). Their ratio does not depend on the
    // level, so what they hold is brought to the new trim instead, and the move reads as
    // no attack; at a trim held from the start nothing changes.
    if (followedGain != inGain)
    {
        if (followedGain > 0.0 && std::isfinite(inGain / followedGain))
        {
            const double toNewTrim = inGain / followedGain;
            for (Followers* f : {&leftA, &leftB, &rightA, &rightB})
            {
                f->fast *= toNewTrim;
                f->slow *= toNewTrim;
            }
        }
        followedGain = inGain;
    }

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            Followers& fL = alternate ? leftA : leftB;
            Followers& fR = alternate ? rightA : rightB;
            const bool silent = still.step(
                std::fabs(sampleL) < kSilentSample && std::fabs(sampleR) < kSilentSample, stillAfter);
            sampleL = follow(fL, sampleL * inGain, r, ratio, silent);
            sampleR = follow(fR, sampleR * inGain, r, ratio, silent);
            alternate = !alternate;
        },
        kSilencingFrame);
}

template void Robryng::processSamples<float>(float**, float**, int32);
template void Robryng::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Robryng
