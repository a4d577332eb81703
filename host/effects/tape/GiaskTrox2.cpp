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

// The curve of a chunk's limited values in place, two frames at a time in the wide lanes:
// each lane takes troxCurve's operations on its sample. Returns how many frames it took.
[[gnu::target("avx"), gnu::flatten]] int32 curveWide(StereoPair* values, int32 count)
{
    int32 f = 0;
    for (; f + 2 <= count; f += 2)
    {
        WidePair curve;
        tape::troxCurveInto(loadWide(values + f), curve);
        storeWide(values + f, curve);
    }
    return f;
}

// Both channels side by side, one in each lane of a register pair, over chunks of frames;
// the write position held in a local for the block. No frame's curve waits for another's:
// each chunk takes the averages before the curve and the limited values frame by frame,
// then the curve (two frames at a time where Wide), then the averages after it and the
// mix, the write position counted over the chunk again.
template <bool Wide, typename T>
inline void runFrames(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL, uint32& seedR,
                      tape::PairedAverageCascade& pre, tape::PairedAverageCascade& postAverages,
                      StereoPair& lastAvg, int32& avgPos, const Settings& s)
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
    const auto chunks = [&](auto span)
    {
        processFramePairChunks<T>(
            inputs, outputs, sampleFrames, seedL, seedR,
            [&](StereoPair* frames, int32 count)
            {
                StereoPair weight[kFrameChunk];
                StereoPair shaped[kFrameChunk];
                const int32 start = position;
                for (int32 f = 0; f < count; ++f)
                {
                    if (position > 31) position = 0;
                    const StereoPair d = frames[f] * drive;
                    const StereoPair avg = pre.pass(span, position, d);
                    const StereoPair w = tape::slewWeight(last, d, avg, scale);
                    weight[f] = w;
                    shaped[f] = tape::troxLimited(w * avg + (1.0 - w) * d);
                    ++position;
                }
                int32 f = Wide ? curveWide(shaped, count) : 0;
                for (; f < count; ++f)
                    shaped[f] = Wide ? tape::troxCurveWide(shaped[f]) : tape::troxCurve(shaped[f]);
                position = start;
                for (f = 0; f < count; ++f)
                {
                    if (position > 31) position = 0;
                    const StereoPair w = weight[f];
                    const StereoPair sat = shaped[f];
                    const StereoPair post = postAverages.pass(span, position, sat);
                    frames[f] = ((1.0 - w) * sat + w * post) * outGain * wet + dry * frames[f];
                    ++position;
                }
            });
    };
    // Below 88.2 kHz only the two-entry averages run: their frames take that span as a
    // constant, and the longer stages' tests leave the loop.
    if (s.span < 4)
        chunks(std::integral_constant<int32, 2>{});
    else
        chunks(s.span);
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
