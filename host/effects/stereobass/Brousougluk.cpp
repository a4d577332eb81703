#include "Brousougluk.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar::Brousougluk
{
TAVIR_REGISTER_EFFECT(Brousougluk, stereobass::kBassCategory, 50, true,
                      "Brousougluk is a very steep subsonic filter, built like Goaliriat.", "2022-11-21", {})

namespace
{
// The pole-pair Q values of a tenth-order Butterworth response, in signal order.
constexpr double kSectionQ[5] = {0.50623256, 0.56116312, 0.70710678, 1.10134463, 3.19622661};
} // namespace

template <typename T> void Brousougluk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double corner = 20.0 / static_cast<double>(sampleRate);
    const double k = bilinearK(corner);
    for (int i = 0; i < 5; ++i) sections[i].set(corner, kSectionQ[i], bilinearHighpass(k, kSectionQ[i]));

    // Both channels side by side, one lane each, the histories and the coefficients (in
    // both lanes) held in pairs across the block: lane by lane the direct-form step's
    // operations in the same order. The whole block takes the AVX forms where the
    // processor has them, the histories its own locals there.
    inWideLanesWherePresent([&] { filterBlock(inputs, outputs, sampleFrames); });
}

template <typename T> inline void Brousougluk::filterBlock(T** inputs, T** outputs, int32 sampleFrames)
{
    struct History
    {
        StereoPair x1, x2, y1, y2;
    };
    struct Coefficients
    {
        StereoPair a0, a1, a2, b1, b2;
    };
    History h[5];
    Coefficients k[5];
    for (int i = 0; i < 5; ++i)
    {
        const auto& l = sections[i].history[0];
        const auto& r = sections[i].history[1];
        h[i] = {pairOf(l[0], r[0]), pairOf(l[1], r[1]), pairOf(l[2], r[2]), pairOf(l[3], r[3])};
        const BiquadCoefficients& c = sections[i].c;
        k[i] = {splat<StereoPair>(c.a0), splat<StereoPair>(c.a1), splat<StereoPair>(c.a2),
                splat<StereoPair>(c.b1), splat<StereoPair>(c.b2)};
    }

    auto section = [&](int i, StereoPair x)
    {
        const Coefficients& c = k[i];
        const StereoPair y = c.a0 * x + c.a1 * h[i].x1 + c.a2 * h[i].x2 - c.b1 * h[i].y1 - c.b2 * h[i].y2;
        h[i].x2 = h[i].x1;
        h[i].x1 = x;
        h[i].y2 = h[i].y1;
        h[i].y1 = y;
        return y;
    };
    // One frame through all five sections; a channel whose output is not finite has its
    // histories cleared, as an undefined sample would stay in them for ever.
    auto frame = [&](StereoPair x)
    {
        for (int i = 0; i < 5; ++i) x = section(i, x);
        const double left = x[0];
        const double right = x[1];
        if (!std::isfinite(left) || !std::isfinite(right)) [[unlikely]]
        {
            const StereoPair keep = pairOf(std::isfinite(left) ? 1.0 : 0.0, std::isfinite(right) ? 1.0 : 0.0);
            for (History& s : h)
                for (StereoPair* v : {&s.x1, &s.x2, &s.y1, &s.y2})
                    *v = keep != 0.0 ? *v : StereoPair{0.0, 0.0};
        }
        return x;
    };

    // A chunk of frames goes through the sections staggered (section i on frame n at turn
    // n + i), each section taking the chunk's frames in order: every section sees the same
    // inputs in the same order as frame by frame, but a section need not wait for the
    // later sections of the frame before, and the five work side by side. Each turn names
    // its sections by constant numbers, so that their histories can stay in registers.
    // Only a chunk whose outputs are all finite may be taken so (no clearing can have
    // come between); any other chunk is run again frame by frame from its start.
    // The frames are read, guarded and dithered as pairs.
    processFramePairChunks<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                              [&](StereoPair* x, int32 count)
                              {
                                  History start[5];
                                  StereoPair in[kFrameChunk];
                                  for (int i = 0; i < 5; ++i) start[i] = h[i];
                                  for (int32 n = 0; n < count; ++n) in[n] = x[n];
                                  staggeredTurns(5, count,
                                                 [&](int32 first, int32 last, int32 turn)
                                                 {
                                                     if (first == 0 && last == 4)
                                                         for (int i = 0; i < 5; ++i)
                                                             x[turn - i] = section(i, x[turn - i]);
                                                     else
                                                         for (int i = 0; i < 5; ++i)
                                                             if (i >= first && i <= last)
                                                                 x[turn - i] = section(i, x[turn - i]);
                                                 });
                                  bool finite = true;
                                  for (int32 n = 0; n < count; ++n)
                                      finite = finite && std::isfinite(x[n][0]) && std::isfinite(x[n][1]);
                                  if (!finite) [[unlikely]]
                                  {
                                      for (int i = 0; i < 5; ++i) h[i] = start[i];
                                      for (int32 n = 0; n < count; ++n) x[n] = frame(in[n]);
                                  }
                              });

    for (int i = 0; i < 5; ++i)
    {
        auto& l = sections[i].history[0];
        auto& r = sections[i].history[1];
        l[0] = h[i].x1[0];
        r[0] = h[i].x1[1];
        l[1] = h[i].x2[0];
        r[1] = h[i].x2[1];
        l[2] = h[i].y1[0];
        r[2] = h[i].y1[1];
        l[3] = h[i].y2[0];
        r[3] = h[i].y2[1];
    }
}

template void Brousougluk::processSamples<float>(float**, float**, int32);
template void Brousougluk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Brousougluk
