#include "KveimalZheshis.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::KveimalZheshis
{
inline constexpr double kGolden = 0.618033988749894;
inline constexpr double kHoldDecrement = 0.028331119964586;
// The soft clip bends only up to about 1.33 and passes larger values less 1: a pass whose
// tone stack and drive lift by more than that 1 feeds the next a larger value, and over
// up to 16 passes the drive ran away (+102 dBFS on full-scale noise with every control at
// the top). What a pass gives is held within this ceiling (+12 dBFS), which no setting
// that keeps its level reaches.
inline constexpr double kPassCeiling = 4.0;

// A value that is not a number passes, for the restart to see it.
double heldPassResult(double x)
{
    if (x > kPassCeiling) return kPassCeiling;
    if (x < -kPassCeiling) return -kPassCeiling;
    return x;
}

KveimalZheshis::BlockValues KveimalZheshis::blockStart()
{
    const double scale = overallScale(sampleRate);
    const auto p = [this](int index) { return static_cast<double>(param[index]); };
    BlockValues v;
    v.dr = p(kDrive) + kGolden;
    v.passes = cabinets::heldPassCount(v.dr * 10.0, kPassRoom);
    v.d0 = 0.9 / scale;
    cabinets::toneStackGains(bandGain, p(kPresnce), p(kHigh), p(kMid), p(kLow), p(kSub));
    v.speaker.begin(p(kHSpeakr), p(kLSpeakr), scale);
    v.th = std::pow(p(kGate), 3.0) / 3.0 + 0.00018;
    v.th2 = v.th * 1.1;
    v.output = p(kOutput);
    return v;
}

double KveimalZheshis::gateHoldFor(const BlockValues& v, DriveChannel& c, double x)
{
    // 1. The count since the last upward zero crossing: 66 through a positive half-wave,
    // rising by one per frame through a non-positive one, at most 220.
    if (x > 0.0)
    {
        if (c.gateNeg) c.gateCount = 66;
        c.gateNeg = false;
    }
    else
    {
        c.gateCount += 1;
        c.gateNeg = true;
    }
    if (static_cast<double>(c.gateCount) > 220.9) c.gateCount = 220;

    // 2. The hold: a closed gate opens above th, an open one is renewed above th2 by a
    // longer hold only.
    const double m = std::fabs(x);
    const double count = static_cast<double>(c.gateCount);
    if (c.gateLevel == 0.0)
    {
        if (m > v.th && c.gateHold == 0.0)
            c.gateHold = count;
        else
            c.gateHold -= kHoldDecrement;
    }
    else
    {
        if (m > v.th2 && count > c.gateHold)
            c.gateHold = count;
        else
            c.gateHold -= kHoldDecrement;
    }
    if (c.gateHold < 0.0) c.gateHold = 0.0;
    // What step 4 makes of the gate level, which depends on the hold alone.
    const double h = c.gateHold;
    c.gateLevel = h < 1.0 ? h : 1.0;
    return h;
}

double KveimalZheshis::gateFade(double x, double h)
{
    if (h < 1.0)
    {
        const double k = (1.0 - std::cos(std::fabs(x))) * (1.0 - h);
        x = x > 0.0 ? k + h * x : h * x - k;
        if (h == 0.0) x = 0.0;
    }
    return x;
}

double KveimalZheshis::channelSteps(const BlockValues& v, DriveChannel& c, double x) const
{
    // 1. and 2.
    gateHoldFor(v, c, x);

    // 3. The drive passes.
    for (int p = 0; p < v.passes; ++p)
    {
        const double s =
            cabinets::splitAndWeigh(x, v.d0, kGolden, c.splitOut[p], c.splitMem[p], bandGain, bandGain[9]);
        x = heldPassResult(cabinets::cubicSoftClip(s * v.dr));
    }
    // A closed gate would hide a NaN that stays in the passes' state.
    cabinets::restartIfNotFinite(x, c);

    // 4. The gate fades between the driven signal and a quiet expanded shape of it.
    const double h = c.gateHold;
    c.gateLevel = h < 1.0 ? h : 1.0;
    x = gateFade(x, h);

    // 5. and 6.
    x = v.speaker.run(x, c.speaker);
    cabinets::restartIfNotFinite(x, c);
    return x * v.output;
}

// Each pass keeps its state to itself, so the chunk's frames run through the passes
// staggered; the gate decides on the inputs first, its hold being all that step 4
// takes from it. A result that is not finite restarts its channel, which the frames
// after it must see: then the chunk runs again frame by frame.
void KveimalZheshis::chunkSteps(const BlockValues& v, double* left, double* right, int32 count)
{
    const auto staggered = [&](double* l, double* r, int32 n)
    {
        double holdL[kFrameChunk];
        double holdR[kFrameChunk];
        for (int32 k = 0; k < n; ++k)
        {
            holdL[k] = gateHoldFor(v, channelL, l[k]);
            holdR[k] = gateHoldFor(v, channelR, r[k]);
        }
        cabinets::staggeredCascades<kStages, kPassRoom>(
            v.passes, l, r, n, channelL, channelR, v.d0, kGolden, bandGain, bandGain[9],
            [&](int32, double sumL, double sumR, double& xL, double& xR)
            {
                xL = heldPassResult(cabinets::cubicSoftClip(sumL * v.dr));
                xR = heldPassResult(cabinets::cubicSoftClip(sumR * v.dr));
            });
        for (int32 k = 0; k < n; ++k)
            if (!std::isfinite(l[k]) || !std::isfinite(r[k])) return false;
        for (int32 k = 0; k < n; ++k)
        {
            l[k] = gateFade(l[k], holdL[k]);
            r[k] = gateFade(r[k], holdR[k]);
        }
        v.speaker.runChunk(l, r, n, channelL.speaker, channelR.speaker);
        for (int32 k = 0; k < n; ++k)
        {
            if (!std::isfinite(l[k]) || !std::isfinite(r[k])) return false;
            l[k] *= v.output;
            r[k] *= v.output;
        }
        return true;
    };
    chunkOrFrameByFrame(
        left, right, count, staggered,
        [&](double& l, double& r)
        {
            l = channelSteps(v, channelL, l);
            r = channelSteps(v, channelR, r);
        },
        channelL, channelR);
}

TAVIR_REGISTER_EFFECT(KveimalZheshis, cabinets::kAmpSimsCategory, 28, true,
                      "KveimalZheshis is a supremely adaptable instrument amp.", "2025-04-19",
                      {"Basic", "Recommended", "Latest"})
} // namespace taviromnivar::KveimalZheshis
