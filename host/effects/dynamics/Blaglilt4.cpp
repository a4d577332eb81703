#include "Blaglilt4.h"

#include "host/LibraryMath.h"
#include "host/TavirRegistry.h"
#include "host/FrameChunks.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Blaglilt4
{
TAVIR_REGISTER_EFFECT(Blaglilt4, dynamics::kDynamicsCategory, 211, false,
                      "Blaglilt4 is a compressor adjustable between vari-mu and \u2018new york\u2019 "
                      "peak-retaining behaviors.",
                      "2022-11-21", {})

template <typename T> void Blaglilt4::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double t = 1.0 - static_cast<double>(param[kPressure]) * 0.95;
    const double makeup = 1.0 / t;
    const double r =
        std::pow(1.28 - static_cast<double>(param[kSpeed]), 5) * 32768.0 / overallScale(sampleRate);
    const double f = std::sqrt(r);
    const double m = static_cast<double>(param[kMewiness]) * 2.0 - 1.0;
    const double bend = std::fabs(m);
    const bool upward = m >= 0.0;
    const double g0 = static_cast<double>(param[kOutputGain]);
    dynamics::startLinkedBlock(
        carried, inputs, sampleFrames, makeup, t,
        [&](double v) { return dynamics::bentGain(v, bend, upward); }, setA, setB);

    // The frames are read, guarded and dithered as pairs, both channels' makeup, gain and
    // output gain side by side, a chunk at a time: the chunk's gains first, then its sine
    // saturator, whose library calls then keep little else alive. The whole loop in the
    // AVX forms where the processor has them.
    bool turnA = useSetA;
    inWideLanesWherePresent(
        [&]
        {
            processFramePairChunks<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&, makeup, t, r, f, bend, upward, g0](StereoPair* frames, int32 count)
                {
                    // The controls copied in, and the turn and both gain sets in locals:
                    // the stores of the frames would otherwise have them read again every
                    // frame.
                    bool turn = turnA;
                    dynamics::GainPair gainsA = setA;
                    dynamics::GainPair gainsB = setB;
                    for (int32 i = 0; i < count; ++i)
                    {
                        StereoPair frame = frames[i] * makeup;
                        const StereoPair level = pairMagnitude(frame);
                        const double s = std::max(level[0], level[1]);
                        const double v = turn ? dynamics::gainComputerStep(gainsA, s, t, r, f)
                                              : dynamics::gainComputerStep(gainsB, s, t, r, f);
                        const double gain = dynamics::bentGain(v, bend, upward);
                        frame *= gain;
                        if (g0 != 1.0) frame *= g0;
                        turn = !turn;
                        frames[i] = frame;
                    }
                    turnA = turn;
                    setA = gainsA;
                    setB = gainsB;
                    for (int32 i = 0; i < count; ++i)
                    {
                        const StereoPair x = frames[i];
                        const double aL = std::fabs(x[0]);
                        const double aR = std::fabs(x[1]);
                        // Both channels at the same level (a centred sound, or one the other's
                        // negative) have the same sine.
                        const double sineL = aL <= 1.57079633 ? std::sin(aL) : 1.0;
                        const double sineR = aR <= 1.57079633 ? sineSharingArgument(aR, aL, sineL) : 1.0;
                        frames[i] =
                            pairOf(dynamics::signedLike(sineL, x[0]), dynamics::signedLike(sineR, x[1]));
                    }
                },
                kSilencingFrame);
        });
    useSetA = turnA;
}

template void Blaglilt4::processSamples<float>(float**, float**, int32);
template void Blaglilt4::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Blaglilt4
