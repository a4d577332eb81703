// The fixed cascades of low-pass sections above the audio band: each member names its
// sections' frequencies and Q values, and the cascade runs them in order on each
// channel, with coefficients designed once per block.
#pragma once

#include "BrightnessCommon.h"
#include "BrightnessFrame.h"
#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/effects/shared/WideLanes.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace taviromnivar::brightness
{
// One section of a cascade: its frequency in hertz and its Q.
struct SectionDesign
{
    double hertz;
    double q;
};

// Whether both lanes of the last section's output are finite. A section whose output
// is not finite hands it on as the next section's input, and its first term, a0 times
// that input, is not finite either (zero times an infinity is not a number), so neither
// is the sum it starts: while the last output is finite in a lane, so was every
// section's in that lane.
inline bool lastSectionFinite(StereoPair y)
{
    return _mm_movemask_pd(reinterpret_cast<__m128d>((y - y) == splat<StereoPair>(0.0))) == 3;
}

// In a lane where the section's output y is not finite (y - y is not 0), each of the
// section's states starts again at +0.
template <class... States> inline void restartNonFinite(StereoPair y, States&... states)
{
    const auto finite = (y - y) == splat<StereoPair>(0.0);
    using Mask = decltype(finite);
    ((states = reinterpret_cast<StereoPair>(finite & reinterpret_cast<Mask>(states))), ...);
}

// Designs every section for the rate (frequencies held below half of it), then runs the
// frames through them in order.
template <typename T, class Section, std::size_t N>
inline void runLowpassCascade(std::array<Section, N>& sections, const std::array<SectionDesign, N>& designs,
                              float sampleRate, T** inputs, T** outputs, int32 sampleFrames, uint32& seedL,
                              uint32& seedR, const FrameStyle& style)
{
    for (std::size_t i = 0; i < N; ++i)
        designLpSection(sections[i], sectionFrequency(designs[i].hertz, sampleRate), designs[i].q);

    if constexpr (std::is_same_v<Section, BiquadStage>)
    {
        // Both channels of a section share its coefficients: each step runs on the pair
        // of them at once, lane by lane the same operations on the same values as one
        // channel's step, with the states held in locals for the block.
        StereoPair a0[N], a1[N], a2[N], b1[N], b2[N], s1[N], s2[N];
        for (std::size_t i = 0; i < N; ++i)
        {
            const BiquadStage& s = sections[i];
            a0[i] = splat<StereoPair>(s[kBiqA0]);
            a1[i] = splat<StereoPair>(s[kBiqA1]);
            a2[i] = splat<StereoPair>(s[kBiqA2]);
            b1[i] = splat<StereoPair>(s[kBiqB1]);
            b2[i] = splat<StereoPair>(s[kBiqB2]);
            s1[i] = pairOf(s[kBiqS1L], s[kBiqS1R]);
            s2[i] = pairOf(s[kBiqS2L], s[kBiqS2R]);
        }
        processFramePairs<T>(
            inputs, outputs, sampleFrames, seedL, seedR,
            [&](StereoPair& x)
            {
                StereoPair sectionOut[N];
                for (std::size_t i = 0; i < N; ++i)
                {
                    const StereoPair y = a0[i] * x + s1[i];
                    s1[i] = a1[i] * x - b1[i] * y + s2[i];
                    s2[i] = a2[i] * x - b2[i] * y;
                    sectionOut[i] = y;
                    x = y;
                }
                // A lane whose section output is not finite restarts that section's
                // states at +0, as the single channel's step does; see
                // lastSectionFinite for why the last output tells for all of them.
                if (!lastSectionFinite(x)) [[unlikely]]
                    for (std::size_t i = 0; i < N; ++i) restartNonFinite(sectionOut[i], s1[i], s2[i]);
            },
            style);
        for (std::size_t i = 0; i < N; ++i)
        {
            BiquadStage& s = sections[i];
            s[kBiqS1L] = s1[i][0];
            s[kBiqS1R] = s1[i][1];
            s[kBiqS2L] = s2[i][0];
            s[kBiqS2R] = s2[i][1];
        }
    }
    else
    {
        // The same pairing for direct form I: per section the previous two inputs and
        // outputs of both channels.
        StereoPair a0[N], a1[N], a2[N], b1[N], b2[N], x1[N], x2[N], y1[N], y2[N];
        for (std::size_t i = 0; i < N; ++i)
        {
            const Section& s = sections[i];
            a0[i] = splat<StereoPair>(s[kBiqA0]);
            a1[i] = splat<StereoPair>(s[kBiqA1]);
            a2[i] = splat<StereoPair>(s[kBiqA2]);
            b1[i] = splat<StereoPair>(s[kBiqB1]);
            b2[i] = splat<StereoPair>(s[kBiqB2]);
            x1[i] = pairOf(s[7], s[11]);
            x2[i] = pairOf(s[8], s[12]);
            y1[i] = pairOf(s[9], s[13]);
            y2[i] = pairOf(s[10], s[14]);
        }
        // A section's input is the output of the one before, so while the steps alone have
        // filled the histories, each later section's input history is the one before's
        // output history, bit for bit: the frames then keep only the first section's inputs
        // and every section's outputs. A restart clears one section's histories alone and
        // can leave them apart; the frames then keep all four until they agree again.
        const auto shareHistories = [&]
        {
            bool same = true;
            for (std::size_t i = 1; i < N; ++i)
                same = same && std::memcmp(&x1[i], &y1[i - 1], sizeof(StereoPair)) == 0 &&
                       std::memcmp(&x2[i], &y2[i - 1], sizeof(StereoPair)) == 0;
            return same;
        };
        const auto fillInputHistories = [&]
        {
            for (std::size_t i = 1; i < N; ++i)
            {
                x1[i] = y1[i - 1];
                x2[i] = y2[i - 1];
            }
        };
        bool shared = shareHistories();
        // In the AVX forms where the processor has them: the three-operand forms leave out
        // the copies of the histories' moves.
        inWideLanesWherePresent(
            [&]
            {
                processFramePairs<T>(
                    inputs, outputs, sampleFrames, seedL, seedR,
                    [&](StereoPair& x)
                    {
                        if (shared) [[likely]]
                        {
                            StereoPair in1 = x1[0];
                            StereoPair in2 = x2[0];
                            x2[0] = x1[0];
                            x1[0] = x;
                            for (std::size_t i = 0; i < N; ++i)
                            {
                                const StereoPair y =
                                    a0[i] * x + a1[i] * in1 + a2[i] * in2 - b1[i] * y1[i] - b2[i] * y2[i];
                                // The next section's input history as it was before this frame.
                                in1 = y1[i];
                                in2 = y2[i];
                                y2[i] = y1[i];
                                y1[i] = y;
                                x = y;
                            }
                        }
                        else
                            for (std::size_t i = 0; i < N; ++i)
                            {
                                const StereoPair y =
                                    a0[i] * x + a1[i] * x1[i] + a2[i] * x2[i] - b1[i] * y1[i] - b2[i] * y2[i];
                                x2[i] = x1[i];
                                x1[i] = x;
                                y2[i] = y1[i];
                                y1[i] = y;
                                x = y;
                            }
                        // A lane whose section output (now its y1) is not finite clears that
                        // section's history to +0; see lastSectionFinite.
                        if (!lastSectionFinite(x)) [[unlikely]]
                        {
                            if (shared) fillInputHistories();
                            for (std::size_t i = 0; i < N; ++i)
                                restartNonFinite(y1[i], x1[i], x2[i], y1[i], y2[i]);
                            shared = shareHistories();
                        }
                    },
                    style);
            });
        if (shared) fillInputHistories();
        for (std::size_t i = 0; i < N; ++i)
        {
            Section& s = sections[i];
            s[7] = x1[i][0];
            s[11] = x1[i][1];
            s[8] = x2[i][0];
            s[12] = x2[i][1];
            s[9] = y1[i][0];
            s[13] = y1[i][1];
            s[10] = y2[i][0];
            s[14] = y2[i][1];
        }
    }
}
} // namespace taviromnivar::brightness
