// The fixed cascades of low-pass sections above the audio band: each member names its
// sections' frequencies and Q values, and the cascade runs them in order on each
// channel, with coefficients designed once per block.
#pragma once

#include "BrightnessCommon.h"
#include "BrightnessFrame.h"
#include "host/FrameChunks.h"
#include "host/StereoPair.h"

#include <algorithm>
#include <array>
#include <cstddef>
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

// The direct-form (I) sections of a cascade for one block, both channels side by side,
// one lane each: per section the coefficients and the previous two inputs and outputs.
template <std::size_t N> struct DirectFormCascade
{
    StereoPair a0[N], a1[N], a2[N], b1[N], b2[N], x1[N], x2[N], y1[N], y2[N];

    // Section i's step on v, its output handed on in v.
    void section(int32 i, StereoPair& v)
    {
        const StereoPair x = v;
        const StereoPair y = a0[i] * x + a1[i] * x1[i] + a2[i] * x2[i] - b1[i] * y1[i] - b2[i] * y2[i];
        x2[i] = x1[i];
        x1[i] = x;
        y2[i] = y1[i];
        y1[i] = y;
        v = y;
    }

    // One frame through every section. A lane whose section output (now its y1) is not
    // finite clears that section's histories to +0; see lastSectionFinite.
    void frame(StereoPair& x)
    {
        for (std::size_t i = 0; i < N; ++i) section(static_cast<int32>(i), x);
        if (!lastSectionFinite(x)) [[unlikely]]
            for (std::size_t i = 0; i < N; ++i) restartNonFinite(y1[i], x1[i], x2[i], y1[i], y2[i]);
    }

    // The turns from `from` to before `to` of staggeredTurns, where every section has a
    // frame: section s on frame turn - s, sections 2j and 2j + 1 together in the wide
    // lanes (the first in the low half), a last odd one alone, each lane its section's
    // operations. The values between the sections stay in registers from one turn to the
    // next: out[s] is the output of section s of the turn before.
    [[gnu::target("avx")]] void wideFullTurns(StereoPair* v, int32 from, int32 to)
    {
        constexpr std::size_t kGroups = N / 2;
        constexpr int32 kLast = static_cast<int32>(N) - 1;
        WidePair wa0[kGroups], wa1[kGroups], wa2[kGroups], wb1[kGroups], wb2[kGroups];
        WidePair wx1[kGroups], wx2[kGroups], wy1[kGroups], wy2[kGroups];
        for (std::size_t j = 0; j < kGroups; ++j)
        {
            wa0[j] = wideOf(a0[2 * j], a0[2 * j + 1]);
            wa1[j] = wideOf(a1[2 * j], a1[2 * j + 1]);
            wa2[j] = wideOf(a2[2 * j], a2[2 * j + 1]);
            wb1[j] = wideOf(b1[2 * j], b1[2 * j + 1]);
            wb2[j] = wideOf(b2[2 * j], b2[2 * j + 1]);
            wx1[j] = wideOf(x1[2 * j], x1[2 * j + 1]);
            wx2[j] = wideOf(x2[2 * j], x2[2 * j + 1]);
            wy1[j] = wideOf(y1[2 * j], y1[2 * j + 1]);
            wy2[j] = wideOf(y2[2 * j], y2[2 * j + 1]);
        }
        StereoPair out[N];
        for (int32 s = 0; s < kLast; ++s) out[s] = v[from - 1 - s];
        for (int32 t = from; t < to; ++t)
        {
            if constexpr (N % 2 == 1)
            {
                StereoPair last = kLast == 0 ? v[t] : out[kLast - 1];
                section(kLast, last);
                v[t - kLast] = last;
            }
            for (std::size_t j = kGroups; j-- > 0;)
            {
                const WidePair x = wideOf(j == 0 ? v[t] : out[2 * j - 1], out[2 * j]);
                const WidePair y =
                    wa0[j] * x + wa1[j] * wx1[j] + wa2[j] * wx2[j] - wb1[j] * wy1[j] - wb2[j] * wy2[j];
                wx2[j] = wx1[j];
                wx1[j] = x;
                wy2[j] = wy1[j];
                wy1[j] = y;
                out[2 * j] = lowHalf(y);
                if (static_cast<int32>(2 * j + 1) == kLast)
                    v[t - kLast] = highHalf(y);
                else
                    out[2 * j + 1] = highHalf(y);
            }
        }
        for (int32 s = 0; s < kLast; ++s) v[to - 1 - s] = out[s];
        for (std::size_t j = 0; j < kGroups; ++j)
        {
            x1[2 * j] = lowHalf(wx1[j]);
            x1[2 * j + 1] = highHalf(wx1[j]);
            x2[2 * j] = lowHalf(wx2[j]);
            x2[2 * j + 1] = highHalf(wx2[j]);
            y1[2 * j] = lowHalf(wy1[j]);
            y1[2 * j + 1] = highHalf(wy1[j]);
            y2[2 * j] = lowHalf(wy2[j]);
            y2[2 * j + 1] = highHalf(wy2[j]);
        }
    }
};

// Designs every section for the rate (frequencies held below half of it), then runs the
// frames through them in order. The effects call it in the AVX forms where the processor
// has them (inWideLanesWherePresent), so that the coefficients and states are the compiled
// loop's own locals.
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
        DirectFormCascade<N> cascade;
        for (std::size_t i = 0; i < N; ++i)
        {
            const Section& s = sections[i];
            cascade.a0[i] = splat<StereoPair>(s[kBiqA0]);
            cascade.a1[i] = splat<StereoPair>(s[kBiqA1]);
            cascade.a2[i] = splat<StereoPair>(s[kBiqA2]);
            cascade.b1[i] = splat<StereoPair>(s[kBiqB1]);
            cascade.b2[i] = splat<StereoPair>(s[kBiqB2]);
            cascade.x1[i] = pairOf(s[7], s[11]);
            cascade.x2[i] = pairOf(s[8], s[12]);
            cascade.y1[i] = pairOf(s[9], s[13]);
            cascade.y2[i] = pairOf(s[10], s[14]);
        }
        if constexpr (N < 3)
        {
            // Too few sections to gain from staggering them: frame by frame.
            processFramePairs<T>(
                inputs, outputs, sampleFrames, seedL, seedR, [&](StereoPair& x) { cascade.frame(x); }, style);
        }
        else
        {
            // A chunk of frames goes through the sections staggered: each section takes the
            // chunk's frames in order and each frame the sections in order, as frame by frame,
            // but a section need not wait for the later sections of the frame before. No
            // section restarts on the way: when a frame's last output is not finite (see
            // lastSectionFinite), the chunk runs again from its inputs frame by frame, with the
            // restarts.
            processFramePairChunks<T>(
                inputs, outputs, sampleFrames, seedL, seedR,
                [&](StereoPair* v, int32 count)
                {
                    const DirectFormCascade<N> saved = cascade;
                    StereoPair in[kFrameChunk];
                    std::copy(v, v + count, in);
                    staggeredTurnsWithFull(
                        static_cast<int32>(N), count,
                        [&](int32 first, int32 last, int32 turn)
                        {
                            for (int32 p = first; p <= last; ++p) cascade.section(p, v[turn - p]);
                        },
                        [&](int32 from, int32 to)
                        {
                            if (wideLanes())
                                cascade.wideFullTurns(v, from, to);
                            else
                                for (int32 t = from; t < to; ++t)
                                    for (int32 p = 0; p < static_cast<int32>(N); ++p)
                                        cascade.section(p, v[t - p]);
                        });
                    // x - x is +0 for a finite x and not a number otherwise, and a sum with a
                    // non-number in it stays one.
                    StereoPair spread = splat<StereoPair>(0.0);
                    for (int32 n = 0; n < count; ++n) spread += v[n] - v[n];
                    if (!lastSectionFinite(spread)) [[unlikely]]
                    {
                        cascade = saved;
                        for (int32 n = 0; n < count; ++n)
                        {
                            v[n] = in[n];
                            cascade.frame(v[n]);
                        }
                    }
                },
                style);
        }
        for (std::size_t i = 0; i < N; ++i)
        {
            Section& s = sections[i];
            s[7] = cascade.x1[i][0];
            s[11] = cascade.x1[i][1];
            s[8] = cascade.x2[i][0];
            s[12] = cascade.x2[i][1];
            s[9] = cascade.y1[i][0];
            s[13] = cascade.y1[i][1];
            s[10] = cascade.y2[i][0];
            s[14] = cascade.y2[i][1];
        }
    }
}
} // namespace taviromnivar::brightness
