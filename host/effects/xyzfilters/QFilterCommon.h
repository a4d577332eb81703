// The texture-varying filters: one resonant biquad between a power-law bend and its
// inverse. Per sample the input is amplified, passed through a fixed 20 kHz low-pass,
// bent by the exponent that "ResEdge" sets, filtered, bent back with the reciprocal
// exponent, scaled by the output level, passed through a second fixed 20 kHz low-pass
// and blended with the dry input. The smoothed members glide the input gain, the
// exponent, the output level and the resonant coefficients across each block; the
// others hold them for the whole block.
#pragma once

#include "XyzFilterCommon.h"
#include "host/effects/shared/TransposedStateCarry.h"

namespace taviromnivar::xyzfilters::qseries
{
enum
{
    kGain,
    kFreq,
    kReson8,
    kResEdge,
    kOutput,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kQParams[] = {
    numberParam("Gain", "", 0.1f),    numberParam("Freq", "", 0.5f),   numberParam("Reson8", "", 0.1f),
    numberParam("ResEdge", "", 0.1f), numberParam("Output", "", 1.0f), numberParam("Dry/Wet", "", 1.0f),
};

inline constexpr double kLowestHz = 15.0;
inline constexpr double kRolloffHz = 20000.0;
inline constexpr double kRolloffQ = 0.7071;
// The Q offsets: the notch may become very wide, the other responses not.
inline constexpr double kResonantQOffset = 0.5571;
inline constexpr double kNotchQOffset = 0.0001;

// Odd-symmetric power-law bend of −1..1 onto itself (clamping beyond): with e below 1
// values are drawn towards zero, above 1 pushed towards ±1; the bend with 1 / e undoes
// the one with e.
inline double textureBend(double x, double e)
{
    if (x > 1.0)
        x = 1.0;
    else if (x > 0.0)
        x = 1.0 - std::pow(1.0 - x, e);
    if (x < -1.0)
        x = -1.0;
    else if (x < 0.0)
        x = std::pow(1.0 + x, e) - 1.0;
    return x;
}

// The glide of the smoothed members: the pairs of the input gain, the exponent and the
// output level, with their starting values.
struct QSmoothing
{
    SmoothingPair exponent{1.0, 1.0};
    SmoothingPair gain{0.1, 0.1};
    SmoothingPair output{1.0, 1.0};
};
struct QNoSmoothing
{
};

// The resonant stage runs between the bend and its inverse, so what it holds stands at the
// level the exponent it was bent with gives the signal. A step of the exponent would read it
// back through the new inverse: from the top of "ResEdge" to the bottom a lowpass's state,
// held near full scale by the steep bend, came out at ten times the level it went in at.
// The state is carried instead as one level: scaled by what the new bend makes of the
// signal level the old one stands for.
//
// That level is the size of the ring the state holds, not the state's value of the moment:
// a resonant stage's state swings through zero on every cycle of its ring, and near zero the
// bends' ratio is at its largest (the ratio of their slopes, up to some twenty from the
// bottom of "ResEdge" to the top). Read there, a ring already near full scale was scaled
// twenty times over and the bend back held it at its ceiling, 13 dB above what either end
// gives. The ring's size is taken from the two next outputs the state gives with no input,
// s1 and s2 - b1 s1, and the poles' radius and angle the coefficients give.
inline double ringLevel(const TransposedMemory& m, const Coefficients& c)
{
    const double now = m.s1;
    const double next = m.s2 - c.b1 * m.s1;
    const double radius = c.b2 > 0.0 ? std::sqrt(c.b2) : 0.0;
    const double cosine = radius > 0.0 ? -c.b1 / (2.0 * radius) : 1.0;
    const double sineSquared = 1.0 - cosine * cosine;
    // Real poles give no ring: the larger of the two outputs stands for the level.
    if (!(sineSquared > 1e-12)) return std::max(std::fabs(now), std::fabs(next));
    const double later = next / radius;
    const double squared = (now * now + later * later - 2.0 * now * later * cosine) / sineSquared;
    return squared > 0.0 ? std::sqrt(squared) : std::fabs(now);
}

inline void carryToBend(TransposedMemory& m, const Coefficients& c, double fromExponent, double toExponent)
{
    if (fromExponent == toExponent || !(fromExponent > 0.0)) return;
    const double level = std::min(ringLevel(m, c), 1.0);
    if (!(level > 0.0)) return;
    const double ratio = textureBend(textureBend(level, 1.0 / fromExponent), toExponent) / level;
    if (!std::isfinite(ratio)) return;
    m.s1 *= ratio;
    m.s2 *= ratio;
}

template <class Derived, Response kResponse, double kQOffset, bool kSmoothed>
class QTextureFilter : public EffectFrame<Derived, kQParams>
{
public:
    using Stage = std::conditional_t<kSmoothed, SmoothedBiquadStage, BiquadStage>;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const float* values = this->param;
        const double sr = static_cast<double>(this->sampleRate);
        // The resonant stage: frequency (never below 15 Hz), Q and coefficients.
        double hz = std::pow(static_cast<double>(values[kFreq]), 3.0) * 20000.0;
        if (hz < kLowestHz) hz = kLowestHz;
        const double fraction = tunableFraction(hz / sr);
        const double reson8 = static_cast<double>(values[kReson8]);
        const double q = reson8 * reson8 * 15.0 + kQOffset;
        const Coefficients c = resonantCoefficients(kResponse, fraction, q);
        const double exponent = std::pow(static_cast<double>(values[kResEdge]) + 0.9, 4.0);
        const double gain = static_cast<double>(values[kGain]) * 10.0;
        const double output = static_cast<double>(values[kOutput]);
        // The resonant stage's states are carried to each new set of coefficients, as where
        // they stand within what the input gives them: read at the old set's weights, a move
        // of "Freq" from the top to the bottom rang up to the clip of the bend.
        bool glides = false;
        GlidingSpread spread;
        if constexpr (kSmoothed)
        {
            smoothing.gain.shift(gain);
            resonantStage.startBlock(fraction, q, c);
            smoothing.exponent.shift(exponent);
            smoothing.output.shift(output);
            glides = !sameCoefficients(resonantStage.previous, resonantStage.current);
            if (glides) spread.startAt(resonantStage.c);
        }
        else
        {
            const TransposedCarry carry = transposedCarryBetween(resonantStage.c, c);
            resonantStage.tune(fraction, q, c);
            for (TransposedMemory& m : resonantStage.channel)
            {
                if (carry.moves) carry.apply(m.s1, m.s2);
                carryToBend(m, resonantStage.c, heldExponent, exponent);
            }
            heldExponent = exponent;
        }
        // Not smoothed in either kind.
        const double mix = static_cast<double>(values[kDryWet]);
        // The two fixed low-passes, retuned every block, their states kept.
        const double rolloff = tunableFraction(kRolloffHz / sr);
        const Coefficients fixed = resonantCoefficients(Response::lowPass, rolloff, kRolloffQ);
        inputRolloffStage.tune(rolloff, kRolloffQ, fixed);
        outputRolloffStage.tune(rolloff, kRolloffQ, fixed);

        runFrames(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                  [&](double& left, double& right, int32 frame)
                  {
                      double g = gain;
                      double e = exponent;
                      double o = output;
                      if constexpr (kSmoothed)
                      {
                          const int32 framesLeft = sampleFrames - 1 - frame;
                          resonantStage.glide(glideFactor(frame, sampleFrames));
                          g = smoothing.gain.at(framesLeft, sampleFrames);
                          e = smoothing.exponent.at(framesLeft, sampleFrames);
                          o = smoothing.output.at(framesLeft, sampleFrames);
                          // The glide carries the state frame by frame, as a step does once.
                          if (glides)
                          {
                              const TransposedCarry carry = spread.carryTo(resonantStage.c);
                              if (carry.moves)
                                  for (TransposedMemory& m : resonantStage.channel) carry.apply(m.s1, m.s2);
                          }
                          if (e != heldExponent)
                          {
                              for (TransposedMemory& m : resonantStage.channel)
                                  carryToBend(m, resonantStage.c, heldExponent, e);
                              heldExponent = e;
                          }
                      }
                      left = channel(left, 0, g, e, o, mix);
                      right = channel(right, 1, g, e, o, mix);
                  });
    }

    Stage resonantStage{};
    [[no_unique_address]] std::conditional_t<kSmoothed, QSmoothing, QNoSmoothing> smoothing{};
    // The exponent the resonant stage's state was last bent with (0 before the first frame).
    double heldExponent = 0.0;
    BiquadStage inputRolloffStage{};
    BiquadStage outputRolloffStage{};

private:
    double channel(double dry, int ch, double g, double e, double o, double mix)
    {
        double x = dry * g;
        x = inputRolloffStage.step(x, ch);
        x = textureBend(x, e);
        x = resonantStage.step(x, ch);
        x = textureBend(x, 1.0 / e);
        x = x * o;
        x = outputRolloffStage.step(x, ch);
        if (mix < 1.0) return dry * (1.0 - mix) + x * mix;
        return x;
    }
};
} // namespace taviromnivar::xyzfilters::qseries
