#include "Shubloalt.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/LibraryMath.h"

#include <cmath>

namespace taviromnivar::Shubloalt
{
TAVIR_REGISTER_EFFECT(Shubloalt, saturation::kSaturationCategory, 370, true,
                      "Shubloalt is an experiment in softclipping.", "2026-05-09", {"Latest"})

namespace
{
// 1/3!, 1/5!, ... 1/21!, alternating in sign in the series.
constexpr double kInverseFactorials[10] = {
    0.16666666666666666,   0.008333333333333333,   0.0001984126984126984, 2.7557319223985893e-06,
    2.505210838544172e-08, 1.6059043836821613e-10, 7.647163731819816e-13, 2.8114572543455206e-15,
    8.22063524662433e-18,  1.957294106339126e-20,
};

// The series on x, in place, for a pair (both channels of a frame) or a wide value (two
// frames), each lane with the operations of its sample.
template <class V> [[gnu::always_inline]] inline void sineSeries(V& x)
{
    const V x2 = x * x;
    V power = x;
    V y = x;
    for (int i = 0; i < 10; ++i)
    {
        power = power * x2;
        if (i % 2 == 0)
            y = y - power * kInverseFactorials[i];
        else
            y = y + power * kInverseFactorials[i];
    }
    x = y;
}

// The steps after the input's clamp and gain, on x in place: the series, the output
// level and the dry/wet blend with the clamped input.
template <class V> [[gnu::always_inline]] inline void shape(V& x, double o, double w)
{
    V y = x;
    sineSeries(y);
    if (o != 1.0) y = y * o;
    if (w != 1.0) y = (1.0 - w) * x + y * w;
    x = y;
}

// shape over a chunk's whole pairs of frames, two frames in each wide value; returns
// how many frames it took.
[[gnu::target("avx")]] int32 shapeWide(StereoPair* frames, int32 count, double o, double w)
{
    int32 i = 0;
    for (; i + 2 <= count; i += 2)
    {
        WidePair x = loadWide(frames + i);
        shape(x, o, w);
        storeWide(frames + i, x);
    }
    return i;
}
} // namespace

template <typename T> void Shubloalt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double g = std::pow(static_cast<double>(param[kInput]), 2) * 7.72;
    const double o = static_cast<double>(param[kOutput]);
    const double w = static_cast<double>(param[kDryWet]);

    // Both channels side by side, one in each lane, over chunks of frames: the clamp and
    // the gain, then the series, which no frame waits for from another (two frames at
    // once in the wide lanes where the processor has them).
    const StereoPair one = splat<StereoPair>(1.0);
    processFramePairChunks<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair* frames, int32 count)
        {
            for (int32 i = 0; i < count; ++i)
            {
                StereoPair& x = frames[i];
                x = inlineFmin(inlineFmax(x, -one), one);
                if (g != 1.0) x = x * g;
            }
            int32 i = wideLanes() ? shapeWide(frames, count, o, w) : 0;
            for (; i < count; ++i) shape(frames[i], o, w);
        },
        kSpreadFineFrame);
}

template void Shubloalt::processSamples<float>(float**, float**, int32);
template void Shubloalt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Shubloalt
