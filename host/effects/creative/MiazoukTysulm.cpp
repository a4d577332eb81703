#include "MiazoukTysulm.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/AlternatingPairFilter.h"
#include "host/effects/shared/DelayRing.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace taviromnivar::MiazoukTysulm
{
TAVIR_REGISTER_EFFECT(MiazoukTysulm, creative::kEffectsCategory, 231, true,
                      "MiazoukTysulm is a really gnarly, raw-sounding pitch shifter with a dose of insanity!",
                      "2022-11-21", {"Recommended", "Latest"})

void noteDisplay(float value, char* text)
{
    std::snprintf(text, 32, "%d", truncateToInt(static_cast<double>(value) * kNoteFactor) - 12);
}

double noteFromText(double number)
{
    return std::clamp((std::round(number) + 0.1 + 12.0) / 24.9999, 0.0, 1.0);
}

double trimDisplay(double v)
{
    return v * 2.0 - 1.0;
}

double trimFromText(double x)
{
    return (x + 1.0) * 0.5;
}

namespace
{
// Words beyond the 32-bit range (far past full scale, or runaway feedback) saturate.
int32 saturate(int64_t v)
{
    return static_cast<int32>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The emphasis of the fastest changes that joins the input on its way into the ring.
double highBand(ShifterChannel& ch, double x, bool phase, double leak)
{
    const double d = ch.hfLastIn - x;
    double a = 0.0;
    double b = 0.0;
    double h = 0.0;
    if (phase)
    {
        a = ch.hfSumA + d;
        b = ch.hfSumB - d;
        h = a;
    }
    else
    {
        a = ch.hfSumA - d;
        b = ch.hfSumB + d;
        h = b;
    }
    ch.hfLastIn = x;
    ch.hfSumB = (b - (b - a) / 256.0) / leak;
    ch.hfSumA = (a - (a - ch.hfSumB) / 256.0) / leak;
    // An undefined sample would otherwise stay in the sums for ever.
    if (!std::isfinite(ch.hfSumA) || !std::isfinite(ch.hfSumB) || !std::isfinite(ch.hfLastIn))
    {
        ch.hfSumA = ch.hfSumB = ch.hfLastIn = 0.0;
        h = 0.0;
    }
    return h;
}

// The last output word as the feedback takes it back into the ring: within full scale.
// An output word beyond it (an extrapolation past full scale) would otherwise come back
// through the ring beyond full scale again and be extrapolated to itself, so that with
// any feedback the output stayed pinned at its limit after the input stopped.
double fedBack(int32 word)
{
    return static_cast<double>(std::clamp(word, -kWordScale, kWordScale));
}

void recordCrossing(ShifterChannel& ch, int32 w, int32 writeIndex, int32 prevIndex, int32 prev2Index)
{
    const int32 prev = ch.ring[prevIndex];
    if (!((prev > 0 && w < 0) || (prev < 0 && w > 0))) return;
    ++ch.crossSlot;
    ++ch.crossTotal;
    if (ch.crossSlot > 256) ch.crossSlot = 0;
    if (ch.crossTotal > 256) ch.crossTotal = 256;
    ch.crossPos[ch.crossSlot] = writeIndex;
    ch.crossNow[ch.crossSlot] = w;
    ch.crossPrev[ch.crossSlot] = prev;
    ch.crossPrev2[ch.crossSlot] = ch.ring[prev2Index];
}

// The recorded crossing whose words best match the latest output words.
int32 bestCrossing(const ShifterChannel& ch, double preference)
{
    double bestScore = 99999999.0;
    int32 best = 0;
    const int64_t recent = static_cast<int64_t>(ch.outWord) + ch.outHist1 + ch.outHist2 + ch.outHist3;
    for (int32 k = ch.crossTotal - 1; k >= 0; --k)
    {
        int32 slot = ch.crossSlot + k;
        if (slot > 256) slot -= 256;
        const int64_t sum = recent - ch.crossNow[slot] - ch.crossPrev[slot] - ch.crossPrev2[slot];
        const double score = static_cast<double>(sum) - static_cast<double>(k) * preference;
        if (score < bestScore)
        {
            bestScore = score;
            best = slot;
        }
    }
    return best;
}

void jump(ShifterChannel& ch, double fallback, double preference)
{
    if (ch.crossTotal <= 0)
        ch.readDelay += fallback;
    else
        ch.readDelay = static_cast<double>(ch.crossPos[bestCrossing(ch, preference)] - ch.sinceOutputCross);
    ch.spliceJustMade = true;
    ch.crossSlot = 0;
    ch.crossTotal = 0;
}

void moveRead(ShifterChannel& ch, double s, int32 width, double preference)
{
    ch.readDelay -= s;
    if (ch.readDelay > static_cast<double>(width)) jump(ch, -static_cast<double>(width), preference);
    if (ch.readDelay < 0.0) jump(ch, static_cast<double>(width), preference);
}

void readWord(ShifterChannel& ch, int32 writeIndex, int32 width)
{
    const double whole = std::floor(ch.readDelay);
    int32 r = writeIndex - truncateToInt(whole);
    while (r < 0) r += width;
    while (r > width) r -= width;
    const double f = ch.readDelay - whole;
    const int64_t a = ch.ring[r];
    const int64_t b = ch.ring[r + 1];
    const int64_t c = ch.ring[r + 2];
    int64_t v = static_cast<int64_t>((1.0 - f) * static_cast<double>(a)) + b +
                static_cast<int64_t>(f * static_cast<double>(c));
    v = (v - (a - 2 * b + c) / 50) / 2;
    // A word past full scale is replaced by the line through the last two output words,
    // held within full scale: the high band lifts noise near the top of the band some
    // 20 dB, so words past full scale come in runs, and each run's line, taken on from the
    // last, ran out to the output's limit (+12 dBFS from -30 dBFS noise).
    const int64_t extrapolated =
        std::clamp<int64_t>(2 * static_cast<int64_t>(ch.outHist1) - ch.outHist2, -kWordScale, kWordScale);
    if (v > kWordScale || v < -kWordScale) v = extrapolated;
    advanceRingPosition(ch.sinceOutputCross, width);
    if (ch.spliceJustMade)
    {
        ch.spliceJustMade = false;
        v = (extrapolated + v) / 2;
    }
    if ((ch.outHist1 > 0 && v < 0) || (ch.outHist1 < 0 && v > 0)) ch.sinceOutputCross = 0;
    ch.outWord = saturate(v);
}

double finish(ShifterChannel& ch, double x, double wet, double dry)
{
    ch.outHist3 = ch.outHist2;
    ch.outHist2 = ch.outHist1;
    ch.outHist1 = ch.outWord;
    const double y = static_cast<double>(ch.outWord) / static_cast<double>(kWordScale) * wet + dry * x;
    return std::clamp(y, -4.0, 4.0);
}
} // namespace

template <typename T> void MiazoukTysulm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const int32 noteSteps = truncateToInt(static_cast<double>(param[kNote]) * kNoteFactor) - 12;
    double s = static_cast<double>(noteSteps) / 12.0 + (static_cast<double>(param[kTrim]) * 2.0 - 1.0);
    if (s < 0.0) s *= 0.5;
    const double tighten = static_cast<double>(param[kTighten]);
    // The ring's width is counted in frames; below 44.1 kHz it spans the time it spans at
    // 44.1 kHz, which its replay and its feedback's repeats last: at 22.05 kHz they lasted
    // twice as long, and two seconds after full-scale noise the tail still sounded 37 dB
    // above 44.1 kHz's.
    // A value typed past the range could ask for a ring longer than the one held.
    double span = 65536.0 - (1.0 - std::pow(1.0 - tighten, 2.0)) * 65530.0;
    const double scale = overallScale(sampleRate);
    if (scale < 1.0) span *= scale;
    const int32 width = std::clamp(truncateToInt(span), 6, kLargestWidth);
    const double preference = std::pow(tighten, 3.0);
    const double g = static_cast<double>(param[kFeedbck]) / 1.5;
    const double wet = static_cast<double>(param[kDryWet]);
    const double dry = 1.0 - wet;
    // The high band settles as the alternating pair filter does: below 44.1 kHz as fast, in
    // seconds, as at 44.1 kHz.
    const double leak = alternatingPairLeakAt(sampleRate);

    // In the AVX forms the floor of the read delay is one rounding instruction.
    inWideLanesWherePresent(
        [&]
        {
            processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                             [&](double& left, double& right)
                             {
                                 const double hL = highBand(channelL, left, hfPhase, leak);
                                 const double hR = highBand(channelR, right, hfPhase, leak);
                                 hfPhase = !hfPhase;
                                 if (width != trackedWidth)
                                 {
                                     channelL.crossSlot = channelL.crossTotal = 0;
                                     channelR.crossSlot = channelR.crossTotal = 0;
                                     trackedWidth = width;
                                 }
                                 advanceRingPosition(writeIndex, width);
                                 int32 prevIndex = writeIndex - 1;
                                 while (prevIndex < 0) prevIndex += width;
                                 int32 prev2Index = writeIndex - 2;
                                 while (prev2Index < 0) prev2Index += width;

                                 const int32 wL =
                                     truncateToInt(fedBack(channelL.outHist1) * g +
                                                   (left + hL) * static_cast<double>(kWordScale));
                                 const int32 wR =
                                     truncateToInt(fedBack(channelR.outHist1) * g +
                                                   (right + hR) * static_cast<double>(kWordScale));
                                 channelL.ring[writeIndex] = channelL.ring[writeIndex + width] = wL;
                                 channelR.ring[writeIndex] = channelR.ring[writeIndex + width] = wR;
                                 recordCrossing(channelL, wL, writeIndex, prevIndex, prev2Index);
                                 recordCrossing(channelR, wR, writeIndex, prevIndex, prev2Index);

                                 moveRead(channelL, s, width, preference);
                                 moveRead(channelR, s, width, preference);
                                 readWord(channelL, writeIndex, width);
                                 readWord(channelR, writeIndex, width);
                                 left = finish(channelL, left, wet, dry);
                                 right = finish(channelR, right, wet, dry);
                             });
        });
}

template void MiazoukTysulm::processSamples<float>(float**, float**, int32);
template void MiazoukTysulm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::MiazoukTysulm
