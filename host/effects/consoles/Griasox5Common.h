// The Griasox5 console: each half accumulates the previous-minus-current difference of
// its input, shaped by a sine or an arcsine, in a leaky integrator that carries a slow
// error correction. The channel sends out the sine of the integrator; the buss works in
// the arcsine domain of its input and sends out the integrator itself. Each half on its
// own inverts the polarity of the changes in its input; both in a row give it back.
#pragma once

#include "ConsoleCurves.h"
#include "InertiaGain.h"
#include "host/StereoPair.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <limits>

namespace taviromnivar
{
enum
{
    kGriasox5Input,
    kGriasox5ParamCount
};

inline constexpr EffectParam kGriasox5Params[] = {numberParam("Input", "", 1.0f)};

// Its own constant, slightly above pi/2.
inline constexpr double kGriasox5SineLimit = 1.57079633;

struct Griasox5Rates
{
    double carryLeak = 0.005;
    double driftBleed = 1e-7;
    double driftFeed = 5e-7; // the share of the drift fed into the integrator
};

// The leak and the bleed are shares per sample scaled by 44.1 kHz over the rate, so that
// they act alike per second at every rate. How fast what the drift holds runs out goes
// as the drift's feed over the leak per sample, and so, with a feed per sample, as the
// square of the rate per second: at 22.05 kHz a quarter as fast as at 44.1 kHz, and after
// full-scale noise the buss fell 9.9 dB a second where 44.1 kHz falls 40.6 (-50 dBFS a
// second after the input, where 48 kHz gives -109). Below 44.1 kHz the feed is raised by
// the square of 44.1 kHz over the rate, so that the drift runs out as it does at 44.1 kHz;
// from 44.1 kHz up it is as it was, and runs out the faster the higher the rate.
inline Griasox5Rates griasox5Rates(float sampleRate)
{
    const double scale = overallScale(sampleRate);
    const double belowReference = std::min(scale, 1.0);
    return {0.005 / scale, 1e-7 / scale, 5e-7 / (belowReference * belowReference)};
}

// One channel's integrator.
struct Griasox5Integrator
{
    double last = 0.0;  // the previous input (channel) or its arcsine (buss)
    double carry = 0.0; // carried into the next sample
    double drift = 0.0; // accumulated error between the input and the integrator

    // s: this sample's shaped difference plus the carry; reference: what s tracks.
    void settle(double s, double reference, const Griasox5Rates& rates)
    {
        drift = reference - s + drift;
        const double c = clampSample(s, -1.0, 1.0);
        const double k = (1.0 - std::fabs(c)) * (1.0 - std::fabs(c));
        // Two tests in this order: a drift smaller than the bleed is not driven to zero.
        if (drift > 0.0) drift -= rates.driftBleed;
        if (drift < 0.0) drift += rates.driftBleed;
        carry = (1.0 - k * rates.carryLeak) * (drift * rates.driftFeed + c);
        // A non-finite sample would leave the integrator NaN for good.
        if (!std::isfinite(carry) || !std::isfinite(drift) || !std::isfinite(last))
            last = carry = drift = 0.0;
    }
};

// Both channels' integrators side by side, one in each lane, held for a block: settle of
// each lane with the operations of its channel.
struct Griasox5IntegratorPair
{
    StereoPair last;
    StereoPair carry;
    StereoPair drift;

    Griasox5IntegratorPair(const Griasox5Integrator& left, const Griasox5Integrator& right)
        : last(pairOf(left.last, right.last)), carry(pairOf(left.carry, right.carry)),
          drift(pairOf(left.drift, right.drift))
    {
    }

    void store(Griasox5Integrator& left, Griasox5Integrator& right) const
    {
        left = {last[0], carry[0], drift[0]};
        right = {last[1], carry[1], drift[1]};
    }

    void settle(StereoPair s, StereoPair reference, const Griasox5Rates& rates)
    {
        const StereoPair zero = splat<StereoPair>(0.0);
        drift = reference - s + drift;
        const StereoPair c = clampSamplePair(s, -1.0, 1.0);
        const StereoPair k = (1.0 - pairMagnitude(c)) * (1.0 - pairMagnitude(c));
        drift = drift > zero ? drift - rates.driftBleed : drift;
        drift = drift < zero ? drift + rates.driftBleed : drift;
        carry = (1.0 - k * rates.carryLeak) * (drift * rates.driftFeed + c);
        // A lane whose carry, drift or last input is not finite starts again from rest.
        const StereoPair largest = splat<StereoPair>(std::numeric_limits<double>::max());
        const auto finite = (pairMagnitude(carry) <= largest) & (pairMagnitude(drift) <= largest) &
                            (pairMagnitude(last) <= largest);
        last = finite ? last : zero;
        carry = finite ? carry : zero;
        drift = finite ? drift : zero;
    }
};

// The frame loop of both halves: both channels side by side from the guard to the dither
// in the AVX forms where the processor has them, the integrators held in pairs for the
// block, each lane with the operations of one channel. A settled gain gives every frame of
// the block the same gain, without its steps.
template <typename T, class Channels>
inline void runGriasox5Frames(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL, uint32& seedR,
                              InertiaGain& inputGain, float setting, Griasox5Integrator& left,
                              Griasox5Integrator& right, Channels&& channels)
{
    Griasox5IntegratorPair integrators(left, right);
    const bool settled = inputGain.settled(setting);
    const double heldGain = inputGain.gainSmoothed;
    inWideLanesWherePresent(
        [&]
        {
            // A settled gain of exactly 1 leaves the samples as they are.
            if (settled && heldGain == 1.0)
                processFramePairs<T>(inputs, outputs, sampleFrames, seedL, seedR,
                                     [&](StereoPair& frame) { frame = channels(frame, integrators); });
            else if (settled)
                processFramePairs<T>(inputs, outputs, sampleFrames, seedL, seedR,
                                     [&](StereoPair& frame)
                                     { frame = channels(frame * heldGain, integrators); });
            else
                processFramePairs<T>(inputs, outputs, sampleFrames, seedL, seedR,
                                     [&](StereoPair& frame)
                                     {
                                         inputGain.apply(setting, frame);
                                         frame = channels(frame, integrators);
                                     });
        });
    integrators.store(left, right);
}

// The channel halves: Shape turns the clamped difference into the integrator's step.
template <class Derived, double (*Shape)(double)>
class Griasox5Channel : public ConsoleEffect<Derived, kGriasox5Params>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const float setting = this->param[kGriasox5Input];
        inputGain.startBlock(setting);
        const Griasox5Rates rates = griasox5Rates(this->sampleRate);
        runGriasox5Frames<T>(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR, inputGain,
                             setting, integratorL, integratorR,
                             [&rates](StereoPair x, Griasox5IntegratorPair& n)
                             { return channel(x, n, rates); });
    }

    Griasox5Integrator integratorL; // lastSampleL, carryL, driftL
    Griasox5Integrator integratorR;
    InertiaGain inputGain;

private:
    static StereoPair channel(StereoPair x, Griasox5IntegratorPair& n, const Griasox5Rates& rates)
    {
        const StereoPair d = n.last - x;
        n.last = x;
        const StereoPair c = clampSamplePair(d, -1.0, 1.0);
        const StereoPair s = pairOf(Shape(c[0]), Shape(c[1])) + n.carry;
        n.settle(s, x, rates);
        const StereoPair v = clampSamplePair(s, -kGriasox5SineLimit, kGriasox5SineLimit);
        return pairOf(std::sin(v[0]), std::sin(v[1]));
    }
};
} // namespace taviromnivar
