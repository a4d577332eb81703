// What the three Svaelt colourings share: the integrator stage that rebuilds a channel
// from its own sine-limited steps in a slowly leaking sum, takes back a level-dependent
// share of the previous step and saturates the result through a sine; and the envelope
// drive stage that two of them put in front of it, a waveshaper that moves from a sine
// curve through the plain input to a one-minus-cosine curve as a moving sum of the
// rectified input rises.
#pragma once

#include "SubtletyFrame.h"
#include "host/LibraryMath.h"
#include "host/StereoPair.h"
#include "host/effects/shared/RatesAbove48k.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace taviromnivar::subtlety
{
// The constants of one effect's integrator stage.
struct IntegratorConstants
{
    double stepScale;   // k1, per unit of the rate factor
    double cancelScale; // k2, per unit of the rate factor
    double gain;        // k3, the saturator's gain
};

// The stage's values for one block.
struct IntegratorBlock
{
    double leak, keep, stepScale, cancelScale, gain;

    // The step limiter's scale grows with the rate factor, so that it bends steps of a
    // given speed alike at every rate; but from 48 kHz up full-scale noise, whose steps do
    // not shrink with the rate, is bent ever harder, and what the limiter takes off each
    // step stays in the leaky sum, which wandered far from the input (to 70 times full
    // scale at 384 kHz): the saturator then held the output near its ceiling, some 20 dB
    // louder than at 48 kHz, and the sum took seconds to drain once the input stopped.
    // From 48 kHz up the limiter keeps the scale it has at 48 kHz.
    IntegratorBlock(double os, const IntegratorConstants& k)
        : leak(0.0001 / os), keep(1.0 - 0.0001 / os), stepScale(std::min(os, kRateFactorAt48k) * k.stepScale),
          cancelScale(os * k.cancelScale), gain(k.gain)
    {
    }
};

// The integrator stage of one channel.
struct IntegratorChannel
{
    double lastSample = 0.0;
    double accumulator = 0.0; // the leaky sum of limited steps
    double lastStep = 0.0;    // the limited step of the previous sample

    // The stage's output for input v and level term w.
    double run(double v, double w, const IntegratorBlock& b)
    {
        const double d = v - lastSample;
        lastSample = v;
        const double step = boundedSine(d * b.stepScale) / b.stepScale;
        accumulator = b.keep * accumulator + v * b.leak + step;
        // A non-finite sample would leave the leaky sum NaN for good.
        restartIfNotFinite(accumulator);
        const double t = (accumulator - std::min(1.0, std::fabs(w)) * lastStep * b.cancelScale) * b.gain;
        lastStep = step;
        return boundedSine(t) / b.gain;
    }
};

// The integrator stages of both channels side by side, one in each lane of a register
// pair, held there for a block: each lane runs as IntegratorChannel::run runs its
// channel, the sines per lane.
struct PairedIntegrator
{
    StereoPair lastSample, accumulator, lastStep;

    explicit PairedIntegrator(const IntegratorChannel (&stage)[2])
        : lastSample(pairOf(stage[0].lastSample, stage[1].lastSample)),
          accumulator(pairOf(stage[0].accumulator, stage[1].accumulator)),
          lastStep(pairOf(stage[0].lastStep, stage[1].lastStep))
    {
    }

    // The sine is of the lane's magnitude, so for a centred sound or one whose channels are
    // each other's negative the right lane's sine is the left's, under its own sign.
    static StereoPair boundedSines(StereoPair v)
    {
        const double sizeL = std::fabs(v[0]);
        const double sizeR = std::fabs(v[1]);
        const double magnitudeL = sizeL > kQuarterTurn ? 1.0 : std::sin(sizeL);
        const double magnitudeR = sizeR > kQuarterTurn ? 1.0 : sineSharingArgument(sizeR, sizeL, magnitudeL);
        return pairOf(signedUnless(magnitudeL, v[0]), signedUnless(magnitudeR, v[1]));
    }

    StereoPair run(StereoPair v, StereoPair w, const IntegratorBlock& b)
    {
        const StereoPair d = v - lastSample;
        lastSample = v;
        const StereoPair step = boundedSines(d * b.stepScale) / b.stepScale;
        accumulator = b.keep * accumulator + v * b.leak + step;
        // A non-finite sample would leave the leaky sum NaN for good.
        const auto finite =
            pairMagnitude(accumulator) <= splat<StereoPair>(std::numeric_limits<double>::max());
        accumulator = finite ? accumulator : splat<StereoPair>(0.0);
        // std::min(1.0, |w|), a NaN giving 1.
        const StereoPair size = pairMagnitude(w);
        const StereoPair one = splat<StereoPair>(1.0);
        const StereoPair share = size < one ? size : one;
        const StereoPair t = (accumulator - share * lastStep * b.cancelScale) * b.gain;
        lastStep = step;
        return boundedSines(t) / b.gain;
    }

    void storeTo(IntegratorChannel (&stage)[2]) const
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            stage[ch].lastSample = lastSample[ch];
            stage[ch].accumulator = accumulator[ch];
            stage[ch].lastStep = lastStep[ch];
        }
    }
};

// The constants of one effect's envelope drive stage.
struct EnvelopeConstants
{
    int windowMultiplier; // m
    int windowLimit;      // wmax
    int topPosition;      // P, also the mirror distance in the ring
    double envelopeScale; // e
};

// The moving-sum window for a block: the rate factor times m, truncated, kept to 1..wmax.
inline int envelopeWindow(double os, const EnvelopeConstants& k)
{
    int window = truncateToInt(os * static_cast<double>(k.windowMultiplier));
    if (window < 1)
        window = 1;
    else if (window > k.windowLimit)
        window = k.windowLimit;
    return window;
}

// The envelope drive stage of one channel, with its ring of scaled rectified inputs.
// Each value is written at g and at g + P, so a read at g + window never wraps.
template <int RingSize> struct EnvelopeChannel
{
    double envelopeRing[RingSize] = {};
    double envelopeSum = 0.0; // the running envelope, kept between 0 and 1

    // The shaped sample for input x at ring position g.
    double drive(double x, int g, int window, const EnvelopeConstants& k)
    {
        const double windowD = static_cast<double>(window);
        const double r = std::fabs(x) * k.envelopeScale;
        envelopeRing[g] = r;
        envelopeRing[g + k.topPosition] = r;
        envelopeSum = envelopeSum + r / windowD - envelopeRing[g + window] / windowD - 1e-6;
        // A non-finite sample would hold the envelope at NaN for good.
        restartIfNotFinite(envelopeSum);
        double drive = 1.0;
        if (envelopeSum < 0.0) envelopeSum = 0.0;
        if (envelopeSum > 1.0)
        {
            drive = 1.0 - (envelopeSum - 1.0);
            envelopeSum = 1.0;
        }
        drive = std::max(0.5, drive);
        const double b = (1.0 - envelopeSum) * 2.0 - 1.0;
        const double a = std::min(kQuarterTurn, std::fabs(x));
        const double S = b > 0.0 ? std::sin(a) : 1.0 - std::cos(a);
        if (x > 0.0) return ((1.0 - std::fabs(b)) * x + S * std::fabs(b)) * drive;
        return ((1.0 - std::fabs(b)) * x - S * std::fabs(b)) * drive;
    }
};

// The envelope drive stage in front of the integrator stage, both channels; the whole
// of FlaepyndSvaelt and MialtSvaelt, which differ only in their constants.
template <int RingSize> struct DrivenIntegrator
{
    int32 ringPosition = 0;
    EnvelopeChannel<RingSize> envelope[2];
    IntegratorChannel stage[2];

    template <typename T>
    void process(T** inputs, T** outputs, int32 sampleFrames, float sampleRate, uint32& seedL, uint32& seedR,
                 const EnvelopeConstants& envelopeK, const IntegratorConstants& integratorK)
    {
        static_assert(RingSize > 0);
        const double os = overallScale(sampleRate);
        const IntegratorBlock block(os, integratorK);
        const int window = envelopeWindow(os, envelopeK);
        // The envelopes per channel, then both integrator stages side by side.
        PairedIntegrator paired(stage);
        processFrames<T>(inputs, outputs, sampleFrames, seedL, seedR,
                         [&](double& sampleL, double& sampleR)
                         {
                             if (ringPosition < 0 || ringPosition > envelopeK.topPosition)
                                 ringPosition = envelopeK.topPosition;
                             const int g = ringPosition;
                             const StereoPair y = pairOf(envelope[0].drive(sampleL, g, window, envelopeK),
                                                         envelope[1].drive(sampleR, g, window, envelopeK));
                             const StereoPair out = paired.run(y, y * pairOf(sampleL, sampleR), block);
                             sampleL = out[0];
                             sampleR = out[1];
                             ringPosition -= 1;
                         });
        paired.storeTo(stage);
    }
};
} // namespace taviromnivar::subtlety
