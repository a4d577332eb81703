/*
 * Runs each stereo sample through a fixed chain: gate, high-pass, compressor, equaliser, short
 * lag, low-pass and output gain. blockStart turns the controls into coefficients and on/off flags
 * once per call, and processSamples skips the stages that are off, leaving their state as it was.
 * Many filter states exist in several copies, picked by flip and eqPhase, which advance once per
 * sample for both channels together, so blocks must be processed in stream order.
 */
#include "RKiafolt.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

namespace taviromnivar::RKiafolt
{
namespace
{
double fourth(double v)
{
    return v * v * v * v;
}

// The sine-shaped saturation of one band with its excess r.
double shapeBand(double band, double r)
{
    const double h = band * (r + 1.0);
    // Capping at a quarter turn stops the sine from folding back once |h| exceeds 1.
    const double s = std::min(1.57079633, std::fabs(h) * 1.57079633);
    const double shaped = r > 0.0 ? std::sin(s) : 1.0 - std::cos(s);
    // The excess also sets the mix of shaped and straight signal, so r = 0 returns the band
    // unchanged. Band 0.5 with r = 0.5 gives h = 0.75 and a result of 0.375 + 0.5 * 0.924 = 0.837.
    const double share = std::fabs(r);
    return h > 0.0 ? (1.0 - share) * h + share * shaped : (1.0 - share) * h - share * shaped;
}
} // namespace

BlockSettings RKiafolt::blockStart() const
{
    BlockSettings s;
    const double sr = static_cast<double>(sampleRate);
    const double trebleDb = static_cast<double>(param[kTreble]) * 12.0 - 6.0;
    const double midDb = static_cast<double>(param[kMid]) * 12.0 - 6.0;
    const double bassDb = static_cast<double>(param[kBass]) * 12.0 - 6.0;
    s.a = std::pow(10.0, trebleDb / 20.0) - 1.0;
    s.b = std::pow(10.0, midDb / 20.0) - 1.0;
    s.c = std::pow(10.0, bassDb / 20.0) - 1.0;
    // A control at 0.5 is exactly 0 dB; the equaliser is bypassed only when all three are there.
    s.eqActive = !(trebleDb == 0.0 && midDb == 0.0 && bassDb == 0.0);

    const double lowpassKHz = squared(param[kLowpass]) * 15.0 + 1.0;
    s.g = std::min(1.0, lowpassKHz * 0.0188 + 0.7);
    s.lowpassActive = lowpassKHz < 15.99;

    s.e = (squared(param[kTrebFrq]) * 15.0 + 1.0) * 1000.0 / sr;
    s.f = (squared(param[kBassFrq]) * 1570.0 + 30.0) * 10.0 / sr;

    const double hipassHz = squared(param[kHipass]) * 1570.0 + 30.0;
    s.hipassActive = hipassHz > 30.01;
    s.d = hipassHz / sr;

    s.threshold = fourth(static_cast<double>(param[kGate])) / 3.0 + 0.00018;
    s.gateActive = s.threshold > 0.00018;
    s.openThreshold = s.threshold * 1.1;

    // A typed lag beyond 1 would read past the buffers: the lag is at most 700 samples.
    const double timeLag = static_cast<double>(param[kTimeLag]);
    double lag = timeLag * timeLag * timeLag * timeLag * timeLag * 700.0;
    // Only NaN differs from itself, and it must be gone before the conversion to an integer.
    if (!(lag == lag)) lag = 0.0;
    const double magnitude = std::min(std::fabs(lag), kLongestLag);
    s.lagWhole = floorToInt(magnitude);
    s.lagFraction = magnitude - static_cast<double>(s.lagWhole);
    s.lagActive = lag > 0.0;

    s.drive = fourth(static_cast<double>(param[kCompres])) * 35.0 + 1.0;
    // Makeup grows more slowly than drive: a control at 0.5 gives a drive of 3.1875 and a makeup
    // of 2.823, so quiet signals come out about 1.13 times louder once their ratios settle at 1.
    s.makeup = (s.drive - 1.0) / 1.2 + 1.0;
    s.compActive = s.drive > 1.0;
    const double speed = static_cast<double>(param[kCompSpd]);
    s.o = (speed * speed * 0.008 + 0.0004) / (sr * kRateReference);
    s.u = 1.0 - s.o;

    s.outFactor = std::pow(10.0, (static_cast<double>(param[kOutGain]) * 36.0 - 18.0) / 20.0);
    return s;
}

void RKiafolt::highpass(Channel& ch, double& x, int set, double d)
{
    // A flip state sees only every second sample, while the final states follow each one. Every
    // stage subtracts its low-passed part from what the stage before left.
    for (auto& stage : ch.hipassFlip)
    {
        onePoleToward(stage[set], x, d);
        x -= stage[set];
    }
    for (double& stage : ch.hipassFinal)
    {
        onePoleToward(stage, x, d);
        x -= stage;
    }
}

void RKiafolt::compress(Channel& ch, double& sample, int set, const BlockSettings& s)
{
    const double x = sample * s.drive;

    // p is 1 plus a weighted mean of this sample and the previous one, and q below is 1 minus that
    // mean, so the two shares add up to 1. A mean of 0.5 gives p = 1.5, q = 0.5 and shares of 0.75
    // and 0.25.
    const double p = std::max(0.0, ch.compPosPrev * 0.3819660112501051 + x * 0.6180339887498949 + 1.0);
    ch.compPosPrev = x;
    const double posShare = std::min(1.0, p * 0.5);
    ch.compPosAver = p * p * s.o + s.u * ch.compPosAver;

    const double q = std::max(0.0, ch.compNegPrev * 0.3819660112501051 - x * 0.6180339887498949 + 1.0);
    ch.compNegPrev = -x;
    const double negShare = std::min(1.0, q * 0.5);
    ch.compNegAver = q * q * s.o + s.u * ch.compNegAver;

    // A side that has been silent for long has an average of (almost) zero, whose
    // inverse square is infinite: such a ratio keeps its last finite value, so that it
    // never turns the output into NaN for good.
    double& ratio = x > 0.0 ? ch.compRatio[set][0] : ch.compRatio[set][1];
    const double average = x > 0.0 ? ch.compPosAver : ch.compNegAver;
    const double inverse = 1.0 / average;
    // The ratio drifts towards the inverse square of its side's average: silence settles at 1,
    // while an average of 2 leads to 0.25.
    const double updated = s.u * ratio + s.o * (inverse * inverse);
    if (std::isfinite(updated)) ratio = updated;

    sample = x * (negShare * ch.compRatio[set][1] + posShare * ch.compRatio[set][0]) / s.makeup;
}

void RKiafolt::equalise(Channel& ch, double& x, int set, const BlockSettings& s) const
{
    const double diff = ch.prevInput - x;
    double* slew = ch.trebleSlew;
    double slewT = 0.0;
    // Each slot gains the difference on its own turn and loses the next sample's on the turn
    // after. The halving further down must stay behind the reading of slewT.
    switch (eqPhase)
    {
    case 1:
        slew[2] -= diff;
        slew[0] += diff;
        slewT = slew[0];
        break;
    case 2:
        slew[0] -= diff;
        slew[1] += diff;
        slewT = slew[1];
        break;
    default:
        slew[1] -= diff;
        slew[2] += diff;
        slewT = slew[2];
        break;
    }
    ch.trebleSlewTerm = -s.a * slewT;

    // Indexes the three first-stage states, so eqPhase must be 1 to 3; processSamples wraps it
    // before calling.
    const int phase = eqPhase - 1;
    double& t1 = ch.trebleStage1[phase];
    onePoleToward(t1, x, s.e);
    double high = x - t1;
    double& b1 = ch.bassStage1[phase];
    onePoleToward(b1, x, s.f);

    for (int k = 0; k < 3; ++k) slew[k] *= 0.5;
    high += ch.trebleSlewTerm;

    double& t2 = ch.trebleStage2[set];
    onePoleToward(t2, high, s.e);
    high -= t2;
    double& b2 = ch.bassStage2[set];
    onePoleToward(b2, b1, s.f);

    onePoleToward(ch.trebleStage3, high, s.e);
    high -= ch.trebleStage3;
    onePoleToward(ch.bassStage3, b2, s.f);
    const double bass = ch.bassStage3;
    // Mid is the remainder, so the three bands add up to x before shaping, whatever the slew term
    // put into the high band.
    const double mid = x - bass - high;

    x = (shapeBand(mid, s.b) + shapeBand(high, s.a)) + shapeBand(bass, s.c);
}

void RKiafolt::lowpass(Channel& ch, double& x, int set, double g)
{
    for (auto& stage : ch.lowpassFlip)
    {
        onePoleToward(stage[set], x, g);
        x = stage[set];
    }
    onePoleToward(ch.lowpassFinal, x, g);
    // At g = 0.7188, the lowest setting, the output is 28% final stage and 72% the stage before
    // it.
    x = (1.0 - g) * ch.lowpassFinal + g * x;
}

template <typename T> void RKiafolt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const BlockSettings s = blockStart();

    T* in1 = inputs[0];
    T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    for (int32 i = 0; i < sampleFrames; ++i)
    {
        double x[2] = {
            guardDenormal(finiteOrSilence(static_cast<double>(in1[i])), ditherSeedL),
            guardDenormal(finiteOrSilence(static_cast<double>(in2[i])), ditherSeedR),
        };
        for (int c = 0; c < 2; ++c)
        {
            // Recorded before any stage alters x, so equalise measures its difference from the
            // previous sample as it came in.
            channel[c].prevInput = channel[c].lastInput;
            channel[c].lastInput = x[c];
        }

        if (s.gateActive)
        {
            for (int c = 0; c < 2; ++c) channel[c].gate.countCrossings(x[c]);
            for (int c = 0; c < 2; ++c) channel[c].gate.countDown(x[c], s.threshold, s.openThreshold);
            for (int c = 0; c < 2; ++c) x[c] = channel[c].gate.apply(x[c]);
        }

        flip = !flip;
        eqPhase += 1;
        if (eqPhase < 1 || eqPhase > 3) eqPhase = 1;
        const int set = flip ? 0 : 1;

        if (s.hipassActive)
            for (int c = 0; c < 2; ++c) highpass(channel[c], x[c], set, s.d);
        if (s.compActive)
            for (int c = 0; c < 2; ++c) compress(channel[c], x[c], set, s);
        if (s.eqActive)
            for (int c = 0; c < 2; ++c) equalise(channel[c], x[c], set, s);

        if (s.lagActive)
        {
            if (lagPos < 1 || lagPos > kLagSpan) lagPos = kLagSpan;
            for (int c = 0; c < 2; ++c)
            {
                double* buffer = channel[c].lagBuffer;
                buffer[lagPos] = x[c];
                // Storing each sample twice, one span apart, lets the read run past lagPos without
                // wrapping. lagPos moves down, so higher offsets hold older samples: a lag of
                // 21.875 takes 0.125 of offset 21 and 0.875 of offset 22.
                buffer[lagPos + kLagSpan] = x[c];
                x[c] = (1.0 - s.lagFraction) * buffer[lagPos + s.lagWhole] +
                       s.lagFraction * buffer[lagPos + s.lagWhole + 1];
            }
            lagPos -= 1;
        }

        if (s.lowpassActive)
            for (int c = 0; c < 2; ++c) lowpass(channel[c], x[c], set, s.g);

        if (s.outFactor != 1.0)
        {
            x[0] *= s.outFactor;
            x[1] *= s.outFactor;
        }

        writeStandard<T>(x[0], x[1], ditherSeedL, ditherSeedR, out1 + i, out2 + i);
    }
}

template void RKiafolt::processSamples<float>(float**, float**, int32);
template void RKiafolt::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(RKiafolt, kUnclassifiedCategory, -1, true, "RKiafolt is an Tavirro channel strip.",
                      "2023-04-12", {})
} // namespace taviromnivar::RKiafolt
