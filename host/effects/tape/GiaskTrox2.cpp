#include "GiaskTrox2.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace taviromnivar::GiaskTrox2
{
TAVIR_REGISTER_EFFECT(GiaskTrox2, kTapeCategory, 418, true, "GiaskTrox2 brings Tavirro tape to a new level.",
                      "2026-01-18", {"Recommended", "Latest"})

namespace
{
struct Settings
{
    double scale, drive, outGain, wet, dry;
    int32 span;
};

// Both channels side by side, one in each lane of a register pair, from the frame's read
// to its dither; the write position held in a local for the block. Wide takes the
// curve's quotients two pairs at a time.
template <bool Wide, typename T>
[[gnu::always_inline]] inline void runFrames(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL,
                                             uint32& seedR, tape::PairedAverageCascade& pre,
                                             tape::PairedAverageCascade& postAverages, StereoPair& lastAvg,
                                             int32& avgPos, const Settings& s)
{
    // The settings and the last average in locals, which the averages' stores cannot reach,
    // so that they stay in registers.
    int32 position = avgPos;
    StereoPair last = lastAvg;
    const double drive = s.drive;
    const double scale = s.scale;
    const double outGain = s.outGain;
    const double wet = s.wet;
    const double dry = s.dry;
    const auto frames = [&](auto span)
    {
        processFramePairs(inputs, outputs, sampleFrames, seedL, seedR,
                          [&](StereoPair& x)
                          {
                              if (position > 31) position = 0;
                              const StereoPair d = x * drive;
                              const StereoPair avg = pre.pass(span, position, d);
                              const StereoPair w = tape::slewWeight(last, d, avg, scale);
                              const StereoPair limited = tape::troxLimited(w * avg + (1.0 - w) * d);
                              const StereoPair sat =
                                  Wide ? tape::troxCurveWide(limited) : tape::troxCurve(limited);
                              const StereoPair post = postAverages.pass(span, position, sat);
                              x = ((1.0 - w) * sat + w * post) * outGain * wet + dry * x;
                              ++position;
                          });
    };
    // Below 88.2 kHz only the two-entry averages run: their frames take that span as a
    // constant, and the longer stages' tests leave the loop.
    if (s.span < 4)
        frames(std::integral_constant<int32, 2>{});
    else
        frames(s.span);
    avgPos = position;
    lastAvg = last;
}

template <typename T>
[[gnu::flatten]] void pairedFrames(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL, uint32& seedR,
                                   tape::PairedAverageCascade& pre, tape::PairedAverageCascade& postAverages,
                                   StereoPair& lastAvg, int32& avgPos, const Settings& s)
{
    runFrames<false>(inputs, outputs, sampleFrames, seedL, seedR, pre, postAverages, lastAvg, avgPos, s);
}

template <typename T>
[[gnu::target("avx"), gnu::flatten]] void
wideFrames(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL, uint32& seedR,
           tape::PairedAverageCascade& pre, tape::PairedAverageCascade& postAverages, StereoPair& lastAvg,
           int32& avgPos, const Settings& s)
{
    runFrames<true>(inputs, outputs, sampleFrames, seedL, seedR, pre, postAverages, lastAvg, avgPos, s);
}
} // namespace

template <typename T> void GiaskTrox2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    Settings s{};
    s.scale = overallScale(sampleRate);
    avgLength = tape::averageSpan(s.scale);
    s.span = avgLength;
    s.drive = static_cast<double>(param[kInput]) * 10.0;
    s.outGain = static_cast<double>(param[kOutput]) * 0.9239;
    s.wet = static_cast<double>(param[kDryWet]);
    s.dry = 1.0 - s.wet;

    StereoPair lastAvg = pairOf(lastAvgL, lastAvgR);
    if (wideLanes())
        wideFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, pre, postAverages, lastAvg,
                   avgPos, s);
    else
        pairedFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, pre, postAverages, lastAvg,
                     avgPos, s);
    lastAvgL = lastAvg[0];
    lastAvgR = lastAvg[1];
}

template void GiaskTrox2::processSamples<float>(float**, float**, int32);
template void GiaskTrox2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GiaskTrox2
