#include "MapriVrourv.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::MapriVrourv
{
TAVIR_REGISTER_EFFECT(MapriVrourv, stereobass::kBassCategory, 51, true,
                      "MapriVrourv is a way of supplementing extreme bass that\xE2\x80\x99s not just EQ.",
                      "2022-11-21", {})

namespace
{
struct Settings
{
    double rate;
    double makeUp;
    double pull;
    double rootNote;
    double subOctave;
    double wet;
    double dry;
};

template <class Channel> double channelStep(Channel& ch, double x, const Settings& s)
{
    ch.octave.step(x);
    onePoleToward(ch.subSource, x, s.rate);
    const double sub =
        ch.octave.positive ? s.subOctave * std::fabs(ch.subSource) : -std::fabs(ch.subSource) * s.subOctave;
    double v = (s.rootNote * x + sub) * s.rate + ch.bass;
    v = v - v * v * v * s.rate;
    if (v > 0.0)
        v = v - s.pull;
    else
        v = v + s.pull;
    ch.bass = v;
    ch.outStageA = (1.0 - s.rate) * ch.outStageA + v * s.makeUp * s.rate;
    onePoleToward(ch.outStageB, ch.outStageA, s.rate);
    const double out = ch.outStageB * s.wet + x * s.dry;
    // The cubic limit holds the integrator for any usual level, but a huge or undefined
    // sample would throw it out of bounds for good; such a channel starts afresh.
    if (!std::isfinite(out) || !(std::fabs(ch.bass) < 1e6)) ch = Channel{};
    return out;
}
} // namespace

template <typename T> void MapriVrourv::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double f = static_cast<double>(param[kFrequency]);
    Settings s{};
    s.rate = f * f * f * f / static_cast<double>(sampleRate) * 32000.0 + 0.01;
    s.makeUp = 0.01 / s.rate + 1.0;
    s.pull = s.rate / 320.0;
    s.rootNote = static_cast<double>(param[kRootNote]);
    s.subOctave = static_cast<double>(param[kSubOctave]);
    const double dryWet = static_cast<double>(param[kDryWet]);
    s.wet = std::min(1.0, dryWet * 2.0);
    s.dry = std::min(1.0, 2.0 - dryWet * 2.0);

    stereobass::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            left = channelStep(channelL, left, s);
            right = channelStep(channelR, right, s);
        },
        kGuardOnlyFrame);
}

template void MapriVrourv::processSamples<float>(float**, float**, int32);
template void MapriVrourv::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::MapriVrourv
