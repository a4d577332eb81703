#include "ZhosPlam.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

namespace taviromnivar::ZhosPlam
{
namespace
{
// The repeated cubic shaper: passes of 0.6 of the drive each, then the rest.
double shape(double v, double drive)
{
    double d = drive;
    while (d > 0.6)
    {
        const double a = std::fabs(v) * 0.6;
        v = (v - a * v * a) * 1.6;
        d = d - 0.6;
    }
    return (v - v * (std::fabs(v) * d) * (std::fabs(v) * d)) * (d + 1.0);
}

double clampUnit(double v)
{
    if (v > 1.0) return 1.0;
    if (v < -1.0) return -1.0;
    return v;
}

// Moves resonator i of the cycle: its input on top of its value, clipped, with a little
// of the other two mixed in. Cycle 0 moves none.
void moveResonator(double (&r)[3], int32 cycle, double input, double clip, double n, double w)
{
    if (cycle < 1 || cycle > 3) return;
    const int i = cycle - 1;
    const double v = input + r[i];
    const double clipped = (v - v * v * v * clip) * (1.0 - n);
    switch (i)
    {
    case 0:
        r[0] = clipped + w * r[1] + w * r[2];
        break;
    case 1:
        r[1] = clipped + w * r[0] + w * r[2];
        break;
    default:
        r[2] = clipped + w * r[1] + w * r[0];
        break;
    }
}
} // namespace

ZhosPlam::BlockValues ZhosPlam::blockValues() const
{
    const double scale = overallScale(sampleRate);
    const double high = param[kHigh];
    const double dub = param[kDub];
    const double sub = param[kSub];
    BlockValues v;
    v.drive = std::fmin(std::pow(high * 3.0, 2.0), kLargestDrive);
    v.k = 0.344 / scale;
    const double g = dub * 1.3;
    v.dubInputGain = g * 0.1;
    v.dubOutputGain = g * 0.2;
    v.dubClip = (v.dubInputGain + 0.0001) / scale;
    const double h = sub * 0.5;
    v.subInputGain = h * 0.1;
    v.subOutputGain = h * 0.3;
    v.subClip = (v.subInputGain + 0.0001) / scale;
    v.dc = 1.4e-6 / scale;
    v.high = high;
    v.dry = param[kDry];
    v.bandsStopped = StoppedMemoryRelease::forCoefficient(v.dubInputGain, sampleRate);
    return v;
}

void ZhosPlam::carryResonators(const BlockValues& v)
{
    const double dubRatio = dubLimit.ratioTo(v.dubClip);
    const double subRatio = subLimit.ratioTo(v.subClip);
    for (BassChannel* c : {&channelL, &channelR})
    {
        if (dubRatio != 1.0)
            for (double& r : c->dubResonator) r *= std::sqrt(1.0 / dubRatio);
        if (subRatio != 1.0)
            for (double& r : c->subResonator) r *= std::sqrt(1.0 / subRatio);
    }
}

double ZhosPlam::channelSteps(const BlockValues& v, BassChannel& c, double x, double n, double w) const
{
    c.lastInput = x;
    // 2. The seven-tap filter; x1 is the most recent of the history.
    double* hist = c.firHistory;
    const double x1 = hist[5], x2 = hist[4], x3 = hist[3], x4 = hist[2], x5 = hist[1], x6 = hist[0];
    const double f = (tap2 * x2 + (x1 + x) + tap3 * x3 + tap4 * x4 + tap5 * x5 + tap6 * x6) * 0.5;
    for (int i = 0; i < 5; ++i) hist[i] = hist[i + 1];
    hist[5] = x;

    // 3. to 8. The crossover of the filtered signal and then of the raw input, through
    // the three states of this sample's phase.
    const int phase = flip ? 0 : 1;
    double& s1 = c.crossover[phase];
    double& s2 = c.crossover[phase + 2];
    double& s3 = c.crossover[phase + 4];
    const double k = v.k;
    onePoleToward(s1, f, k);
    onePoleToward(s2, f - s1, k);
    onePoleToward(s3, f - s1 - s2, k);
    const double lowF = s1 + s2 + s3;
    const double highF = clampUnit(f - lowF);
    c.highShaped = shape(highF, v.drive);
    onePoleToward(s1, x, k);
    onePoleToward(s2, x - s1, k);
    onePoleToward(s3, x - s1 - s2, k);
    const double lowX = s2 + s1 + s3;
    const double shapedX = shape(clampUnit(x - lowX), v.drive);

    // 9. The high band.
    c.highFeedback = highFeedbackGain * c.highBand;
    c.blend = filteredBlend * f + inputBlend * x;
    c.highHalf = (c.highShaped - c.blend) * 0.5;
    c.highBand = ((shapedX - x) * 0.5 + c.highHalf) - c.highFeedback;

    // 10. and 12. The dub resonators on the low signal.
    const double low = lowX + lowF;
    if (v.bandsStopped.releases())
        for (double& r : c.dubResonator) v.bandsStopped.apply(r);
    else
        moveResonator(c.dubResonator, cycle, low * v.dubInputGain, v.dubClip, n, w);
    const double dubSum = c.dubResonator[1] + c.dubResonator[0] + c.dubResonator[2];

    // 13. The octave divider flips at every upward zero crossing of the dub sum.
    if (dubSum <= 0.0)
        c.wasNotPositive = true;
    else
    {
        if (c.wasNotPositive) c.subFlip = !c.subFlip;
        c.wasNotPositive = false;
    }
    const double subSignal = c.subFlip ? std::fabs(dubSum) : -std::fabs(dubSum);

    // 14. The sub resonators.
    if (v.bandsStopped.releases())
        for (double& r : c.subResonator) v.bandsStopped.apply(r);
    else
        moveResonator(c.subResonator, cycle, subSignal * v.subInputGain, v.subClip, n, w);
    const double subSum = c.subResonator[0] + c.subResonator[1] + c.subResonator[2];

    // 16. The mix.
    double out = v.dry * x + dubSum * v.dubOutputGain + subSum * v.subOutputGain + (c.highBand + x) * v.high;

    // 17. DC removal: 26 one-pole stages on the running remainder.
    runOnePoleCascade(c.dcBlock, out, v.dc);
    double total = c.dcBlock[0];
    for (int i = 1; i < 26; ++i) total += c.dcBlock[i];
    out = out - total;
    cabinets::restartIfNotFinite(out, c);
    return out;
}

TAVIR_REGISTER_EFFECT(ZhosPlam, cabinets::kAmpSimsCategory, 41, true,
                      "ZhosPlam is an old plugin with new tweaks, that gives some bass guitar tones.",
                      "2022-11-21", {"Latest"})
} // namespace taviromnivar::ZhosPlam
