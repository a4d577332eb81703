#include "LehakKvameind.h"

#include "host/FrameChunks.h"
#include "host/LibraryMath.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace taviromnivar::LehakKvameind
{
TAVIR_REGISTER_EFFECT(LehakKvameind, subtlety::kSubtletyCategory, 410, true,
                      "LehakKvameind is a phase rotator/allpass filter.", "2022-11-21", {"Latest"})

namespace
{
constexpr double kGolden = 0.6180339887498949;
constexpr int32 kLongestGlide = 1500;
} // namespace

template <typename T> void LehakKvameind::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // A typed control outside 0..1 would ask for a length beyond the buffers.
    const int32 target =
        std::clamp(truncateToInt(std::pow(static_cast<double>(param[kRotation]), 3) * kLongest), 0, kLongest);
    const double wet = static_cast<double>(param[kDryWet]);

    // Both channels side by side, one in each lane (the buffers are the channels' own),
    // the length and position held in locals for the block and the frames read, guarded
    // and dithered as pairs, in the AVX forms where the processor has them; the library
    // calls lane by lane. Their arguments are magnitudes, so for a centred sound
    // or one whose channels are each other's negative the right lane's is the left's, and
    // so is its result.
    const StereoPair zero = splat<StereoPair>(0.0);
    const auto toSineDomain = [&](StereoPair x)
    {
        const StereoPair q = x * 0.25;
        const double sizeL = std::fabs(q[0]);
        const double sineL = std::sin(sizeL);
        const StereoPair magnitude = pairOf(sineL, sineSharingArgument(std::fabs(q[1]), sizeL, sineL));
        return q > zero ? magnitude : -magnitude; // signedUnless in each lane
    };
    const auto fromSineDomain = [&](StereoPair y)
    {
        const double sizeL = std::fabs(y[0]);
        const double cosineL = std::cos(sizeL);
        const StereoPair c = pairOf(cosineL, cosineSharingArgument(std::fabs(y[1]), sizeL, cosineL));
        y = y > zero ? y - (1.0 - c) : y + (1.0 - c);
        return y * 4.0;
    };
    int32 length = allpassLength;
    int32 position = allpassPos;

    processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                    [&](StereoPair& frame)
                                    {
                                        const StereoPair dry = frame;
                                        const StereoPair s = toSineDomain(frame);

                                        if (std::abs(length - target) > kLongestGlide)
                                            length = target;
                                        else if (length < target)
                                        {
                                            const int32 n = ++length;
                                            allpassL[n] = (allpassL[n - 1] + allpassL[0]) * 0.5;
                                            allpassR[n] = (allpassR[n - 1] + allpassR[0]) * 0.5;
                                        }
                                        else if (length > target)
                                        {
                                            const int32 n = --length;
                                            allpassL[n] = (allpassL[n] + allpassL[0]) * 0.5;
                                            allpassR[n] = (allpassR[n] + allpassR[0]) * 0.5;
                                        }

                                        const int32 n = length;
                                        int32 p = position;
                                        int32 r = p - 1;
                                        if (r < 0 || r > n) r = n;
                                        const StereoPair v = s - pairOf(allpassL[r], allpassR[r]) * kGolden;
                                        // A non-finite value would circle in the feedback for good; the
                                        // buffer keeps silence in its place.
                                        const StereoPair kept = pairFiniteOrZero(v);
                                        allpassL[p] = kept[0];
                                        allpassR[p] = kept[1];
                                        p = p - 1;
                                        if (p < 0 || p > n) p = n;
                                        position = p;
                                        StereoPair y =
                                            fromSineDomain(v * kGolden + pairOf(allpassL[p], allpassR[p]));

                                        if (wet < 1.0) y = (1.0 - wet) * dry + y * wet;
                                        frame = y;
                                    });

    allpassLength = length;
    allpassPos = position;
}

template void LehakKvameind::processSamples<float>(float**, float**, int32);
template void LehakKvameind::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::LehakKvameind
