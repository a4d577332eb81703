#include "Fliboudror.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Fliboudror
{
TAVIR_REGISTER_EFFECT(Fliboudror, subtlety::kSubtletyCategory, 399, true,
                      "Fliboudror combines air modeling with tape-style overdrive.", "2025-09-14",
                      {"Recommended", "Latest"})

namespace
{
constexpr double kDriveLimit = 2.305929007734908;
constexpr double kOutputGain = 0.9239;

// The drive and the polynomial on a stage output w, in place, for a pair (both channels
// of a frame) or a wide value (two frames), each lane with the operations of its sample:
// its five divisions by constants taken for all lanes at once.
template <class V> [[gnu::always_inline]] inline void drive(V& w, double c, double o)
{
    const V limit = V{} + kDriveLimit;
    V t = (w / c) * o;
    // std::max(std::min(t, limit), -limit), with its choices for equal values.
    t = limit < t ? limit : t;
    t = t < -limit ? -limit : t;
    const V t2 = t * t;
    const V t3 = t2 * t;
    const V t5 = t3 * t2;
    const V t7 = t5 * t2;
    const V t9 = t7 * t2;
    const V t11 = t9 * t2;
    w = kOutputGain * (((((t - t3 / 6.0) + t5 / 69.0) - t7 / 2530.08) + t9 / 224985.6) - t11 / 9979200.0);
}

// The drive over a chunk's whole pairs of frames, two frames in each wide value; returns
// how many frames it took.
[[gnu::target("avx")]] int32 driveWide(StereoPair* frames, int32 count, double c, double o)
{
    int32 i = 0;
    for (; i + 2 <= count; i += 2)
    {
        WidePair w = loadWide(frames + i);
        drive(w, c, o);
        storeWide(frames + i, w);
    }
    return i;
}
} // namespace

template <typename T> void Fliboudror::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double more = static_cast<double>(param[kMore]);
    const double c = std::max(std::pow(more * 0.42, 3) * overallScale(sampleRate), 1e-5);
    const double o = more * 1.4152481 + 1.2;
    // The ring holds the input at the scale "More" set and is read back divided by it: a
    // new "More" carries what it holds to its own scale, so that a move from the top to
    // the bottom does not read the ring back thousands of times too loud.
    const double ratio = pressureScale.ratioTo(c);
    if (ratio != 1.0)
        for (StereoPair& held : stages.ring) held *= ratio;

    // Both channels side by side, one in each lane, over chunks of frames: the delay
    // stages frame by frame, their pressure and position held in locals for the block,
    // then the drive and the polynomial, which no frame waits for from another, over the
    // whole chunk (two frames at once in the wide lanes where the processor has them).
    StereoPair pressure = stages.pressure;
    int32 position = stages.position;
    processFramePairChunks<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                              [&](StereoPair* frames, int32 count)
                              {
                                  // The chunk's own copies, whose addresses the ring's stores
                                  // cannot reach, so that they stay in registers.
                                  const double scale = c;
                                  StereoPair chunkPressure = pressure;
                                  int32 chunkPosition = position;
                                  for (int32 i = 0; i < count; ++i)
                                      frames[i] =
                                          stages.step(frames[i] * scale, chunkPressure, chunkPosition);
                                  pressure = chunkPressure;
                                  position = chunkPosition;
                                  int32 i = wideLanes() ? driveWide(frames, count, c, o) : 0;
                                  for (; i < count; ++i) drive(frames[i], c, o);
                              });
    stages.pressure = pressure;
    stages.position = position;
}

template void Fliboudror::processSamples<float>(float**, float**, int32);
template void Fliboudror::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Fliboudror
