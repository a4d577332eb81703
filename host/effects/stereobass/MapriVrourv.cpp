#include "MapriVrourv.h"

#include "host/TavirRegistry.h"
#include "host/StereoPair.h"
#include "host/effects/shared/OnePole.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    double runawayBound;
};

// The cubic limit v - v³ × rate holds the integrator only while v, its state with the
// step's input added, stays within the root W of rate × W³ = 2W + drive + pull, the drive
// being the most one step's input adds at full scale ((|Root Note| + |SubOctave|) × rate:
// the sub-octave's low-pass never leaves the input's range). Past W the limit gives back
// more than it took: the state lands beyond W + drive, so the next v passes W again, and
// so on without end. The bound returned is W + drive; a state within it is kept as it is.
double integratorRunawayBound(double rate, double rootNote, double subOctave, double pull)
{
    const double drive = (std::fabs(rootNote) + std::fabs(subOctave)) * rate;
    const double c = drive + pull;
    // Newton's steps from above the root, where the cubic rises and is convex, come down
    // on it without overshooting.
    double w = std::max(std::sqrt(2.0 / rate), std::cbrt(c / rate)) * 2.0;
    for (int i = 0; i < 60; ++i)
    {
        const double step = (rate * w * w * w - 2.0 * w - c) / (3.0 * rate * w * w - 2.0);
        w -= step;
        if (!(step > 1e-12 * w)) break;
    }
    return w + drive;
}

// Both channels' states side by side, one lane each, for a block's run; the octave
// divider's flags as lane masks (all bits set for true).
using LaneMask = long long __attribute__((vector_size(16)));

struct ChannelPair
{
    LaneMask nonPositive;
    LaneMask positive;
    StereoPair bass, outStageA, outStageB, subSource;
};

template <class Channel> ChannelPair loadPair(const Channel& l, const Channel& r)
{
    const auto mask = [](bool a, bool b) { return LaneMask{a ? -1LL : 0LL, b ? -1LL : 0LL}; };
    return {mask(l.octave.nonPositive, r.octave.nonPositive),
            mask(l.octave.positive, r.octave.positive),
            pairOf(l.bass, r.bass),
            pairOf(l.outStageA, r.outStageA),
            pairOf(l.outStageB, r.outStageB),
            pairOf(l.subSource, r.subSource)};
}

template <class Channel> void storeLane(const ChannelPair& p, int lane, Channel& ch)
{
    ch.octave.nonPositive = p.nonPositive[lane] != 0;
    ch.octave.positive = p.positive[lane] != 0;
    ch.bass = p.bass[lane];
    ch.outStageA = p.outStageA[lane];
    ch.outStageB = p.outStageB[lane];
    ch.subSource = p.subSource[lane];
}

StereoPair magnitude(StereoPair v)
{
    return _mm_andnot_pd(_mm_set1_pd(-0.0), v);
}

// A channel's step on both lanes at once: lane by lane the same operations in the same
// order, the divider's and the integrator's branches taken as lane selections.
StereoPair pairStep(ChannelPair& ch, StereoPair x, const Settings& s)
{
    const StereoPair zero = splat<StereoPair>(0.0);
    const LaneMask up = x > zero;
    ch.positive ^= up & ch.nonPositive;
    ch.nonPositive = ~up;
    ch.subSource = (1.0 - s.rate) * ch.subSource + s.rate * x;
    const StereoPair rectified = magnitude(ch.subSource);
    const StereoPair sub = ch.positive ? s.subOctave * rectified : -rectified * s.subOctave;
    StereoPair v = (s.rootNote * x + sub) * s.rate + ch.bass;
    v = v - v * v * v * s.rate;
    v = v > zero ? v - s.pull : v + s.pull;
    // An integrator past its bound would only grow from here: it starts again from rest
    // before its value reaches the output.
    v = magnitude(v) > splat<StereoPair>(s.runawayBound) ? zero : v;
    ch.bass = v;
    ch.outStageA = (1.0 - s.rate) * ch.outStageA + v * s.makeUp * s.rate;
    ch.outStageB = (1.0 - s.rate) * ch.outStageB + s.rate * ch.outStageA;
    const StereoPair out = ch.outStageB * s.wet + x * s.dry;
    // An undefined sample (or one so large that the integrator's bound no longer holds
    // it) would leave the channel out of bounds for good; such a channel starts afresh.
    // Finite is a magnitude no greater than the largest double (a non-number compares
    // false).
    const LaneMask kept = (magnitude(out) <= splat<StereoPair>(std::numeric_limits<double>::max())) &
                          (magnitude(ch.bass) < splat<StereoPair>(1e6));
    if (_mm_movemask_pd(reinterpret_cast<__m128d>(~kept)) != 0) [[unlikely]]
    {
        ch.nonPositive &= kept;
        ch.positive &= kept;
        ch.bass = kept ? ch.bass : zero;
        ch.outStageA = kept ? ch.outStageA : zero;
        ch.outStageB = kept ? ch.outStageB : zero;
        ch.subSource = kept ? ch.subSource : zero;
    }
    return out;
}
} // namespace

constexpr double kLargestRate = 32000.0 / 44100.0 + 0.01;

template <typename T> void MapriVrourv::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double f = static_cast<double>(param[kFrequency]);
    Settings s{};
    // The share is divided by the rate itself, so below 44.1 kHz a high "Frequency" takes it
    // past what its top gives there, up to past 1 below 32 kHz, where the low-passes
    // overshoot and ring at half the rate and the integrator's limit lets it grow far
    // louder. It is held at what the top of the control gives at 44.1 kHz.
    s.rate = std::min(f * f * f * f / static_cast<double>(sampleRate) * 32000.0 + 0.01, kLargestRate);
    s.makeUp = 0.01 / s.rate + 1.0;
    s.pull = s.rate / 320.0;
    s.rootNote = static_cast<double>(param[kRootNote]);
    s.subOctave = static_cast<double>(param[kSubOctave]);
    const double dryWet = static_cast<double>(param[kDryWet]);
    s.wet = std::min(1.0, dryWet * 2.0);
    s.dry = std::min(1.0, 2.0 - dryWet * 2.0);
    s.runawayBound = integratorRunawayBound(s.rate, s.rootNote, s.subOctave, s.pull);

    ChannelPair state = loadPair(channelL, channelR);
    stereobass::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            const StereoPair out = pairStep(state, pairOf(left, right), s);
            left = out[0];
            right = out[1];
        },
        kGuardOnlyFrame);
    storeLane(state, 0, channelL);
    storeLane(state, 1, channelR);
}

template void MapriVrourv::processSamples<float>(float**, float**, int32);
template void MapriVrourv::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::MapriVrourv
