#include "ZhosZhak.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::ZhosZhak
{
TAVIR_REGISTER_EFFECT(ZhosZhak, stereobass::kBassCategory, 46, false,
                      "ZhosZhak is centered bass reinforcement with subs fill. Clean and controllable.",
                      "2022-11-21", {"Latest"})

template <typename T> void ZhosZhak::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double f = (static_cast<double>(param[kVoicing]) * 0.1 + 0.02) / scale;
    const double g = 1.0 - f;
    const double m = f / 44.1;
    const double o = 1.0 - m;
    const double driveGain = static_cast<double>(param[kDrive]) * 0.1;
    const double b = 2.0 * static_cast<double>(param[kBassOut]) - 1.0;
    const double bassGain = std::fabs(b) * b;
    const double s = 2.0 * static_cast<double>(param[kSubOut]) - 1.0;
    const double subGain = std::fabs(s) * s * 4.0;

    State& st = state;
    // The mono sum's two low-passes: the lows.
    const auto lowsOf = [&](double left, double right)
    {
        st.monoLow[0] = ((right + left) * 0.5) * f + g * st.monoLow[0];
        st.monoLow[1] = g * st.monoLow[1] + st.monoLow[0] * f;
        return st.monoLow[1];
    };
    // One stage of the steep subsonic high-pass.
    const auto subsonicStage = [&](int i, double z)
    {
        st.filter[i] = o * st.filter[i] + z * m;
        return z - st.filter[i];
    };
    // The rest of the frame from its lows and their high-passed z; false where a result is
    // not finite, which every state must forget.
    const auto rest = [&](double& left, double& right, double lows, double z, uint32 seed)
    {
        const double bleed = stereobass::followLevel(st.lowLevel, std::fabs(lows * 10.0), scale);
        st.octave.step(lows);
        const stereobass::RandomShares shares(seed);
        const double bassIn = z * driveGain;
        double bass = 0.0;
        if (stereobass::isGeneratorSlot(st.slot))
            bass = stereobass::generatorStep(st.bassSlot, st.slot, bassIn, f, shares, bleed);
        st.filter[22] = o * st.filter[22] + m * bass;
        st.filter[23] = o * st.filter[23] + (bass - st.filter[22]) * m;
        const double trimmedBass = bass - st.filter[22] - st.filter[23];
        st.filter[24] = o * st.filter[24] + m * trimmedBass;
        st.subLow[0] = (trimmedBass - st.filter[24]) * f + g * st.subLow[0];
        st.subLow[1] = g * st.subLow[1] + st.subLow[0] * f;
        double rect = std::fabs(st.subLow[1]);
        if (!st.octave.positive) rect = -rect;
        double sub = rect;
        if (stereobass::isGeneratorSlot(st.slot))
            sub = stereobass::generatorStep(st.subSlot, st.slot, rect, f, shares, bleed);
        st.slot = stereobass::nextGeneratorSlot(st.slot);
        st.filter[25] = g * st.filter[25] + sub * f;
        st.subOutLow[0] = o * st.subOutLow[0] + st.filter[25] * m;
        st.subOutLow[1] = o * st.subOutLow[1] + st.subOutLow[0] * m;
        const double subTerm = st.subOutLow[1] * subGain;
        left = bassGain * trimmedBass + left + subTerm;
        right = bassGain * trimmedBass + right + subTerm;
        return std::isfinite(trimmedBass) && std::isfinite(st.subOutLow[1]);
    };

    // The high-pass stages take only their own inputs, so a chunk's frames run through
    // them staggered: stage i takes frame t at turn t + i, and a turn's stages, each on
    // another frame, do not wait for each other. A result that is not finite clears every
    // state, which the later frames must see: such a chunk runs again frame by frame.
    // The whole loop in the AVX forms where the processor has them.
    inWideLanesWherePresent(
        [&]
        {
            processFrameChunks<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double* left, double* right, int32 count, const uint32* seedsL, const uint32*)
                {
                    const auto staggered = [&](double* chunkL, double* chunkR, int32 n)
                    {
                        double lows[kFrameChunk];
                        double z[kFrameChunk];
                        for (int32 t = 0; t < n; ++t) lows[t] = lowsOf(chunkL[t], chunkR[t]);
                        double carried[kSubsonicStages];
                        // The turns stage by stage: those while the stages fill and empty, and all of
                        // them where a chunk is shorter than the stages. The last stage only takes a
                        // frame once the others are full; each stage reads its neighbour's output before
                        // the neighbour moves on.
                        const auto earlierStages = [&](int32 turn)
                        {
                            const int32 first = std::max<int32>(0, turn - n + 1);
                            const int32 last = std::min<int32>(kSubsonicStages - 2, turn);
                            for (int32 i = last; i >= first; --i)
                                carried[i] = subsonicStage(i, i == 0 ? lows[turn] : carried[i - 1]);
                        };
                        const auto lastStage = [&](int32 turn) {
                            z[turn - (kSubsonicStages - 1)] =
                                subsonicStage(kSubsonicStages - 1, carried[kSubsonicStages - 2]);
                        };
                        const int32 full = n >= kSubsonicStages ? n : kSubsonicStages - 1;
                        for (int32 turn = 0; turn < kSubsonicStages - 1; ++turn) earlierStages(turn);
                        if (n >= kSubsonicStages)
                        {
                            // Where every stage has a frame, stages 2j and 2j + 1 share the lanes of
                            // pair j, the first lane a frame ahead of the second, each lane with its
                            // stage's operations; a stage's input is its neighbour's last output.
                            constexpr int kPairs = kSubsonicStages / 2;
                            StereoPair kept[kPairs];
                            StereoPair out[kPairs];
                            for (int j = 0; j < kPairs; ++j)
                            {
                                kept[j] = pairOf(st.filter[2 * j], st.filter[2 * j + 1]);
                                out[j] = pairOf(carried[2 * j], j < kPairs - 1 ? carried[2 * j + 1] : 0.0);
                            }
                            for (int32 turn = kSubsonicStages - 1; turn < full; ++turn)
                            {
#pragma GCC unroll 11
                                for (int j = kPairs - 1; j >= 0; --j)
                                {
                                    const StereoPair in =
                                        j == 0 ? pairOf(lows[turn], out[0][0])
                                               : __builtin_shufflevector(out[j - 1], out[j], 1, 2);
                                    kept[j] = o * kept[j] + in * m;
                                    out[j] = in - kept[j];
                                }
                                z[turn - (kSubsonicStages - 1)] = out[kPairs - 1][1];
                            }
                            for (int j = 0; j < kPairs; ++j)
                            {
                                st.filter[2 * j] = kept[j][0];
                                st.filter[2 * j + 1] = kept[j][1];
                                carried[2 * j] = out[j][0];
                                if (j < kPairs - 1) carried[2 * j + 1] = out[j][1];
                            }
                        }
                        for (int32 turn = full; turn < n + kSubsonicStages - 1; ++turn)
                        {
                            lastStage(turn);
                            earlierStages(turn);
                        }
                        for (int32 t = 0; t < n; ++t)
                            if (!rest(chunkL[t], chunkR[t], lows[t], z[t], seedsL[t])) return false;
                        return true;
                    };
                    int32 next = 0;
                    const auto frame = [&](double& l, double& r)
                    {
                        const double lows = lowsOf(l, r);
                        double z = lows;
                        for (int i = 0; i < kSubsonicStages; ++i) z = subsonicStage(i, z);
                        if (!rest(l, r, lows, z, seedsL[next++])) st = State{};
                    };
                    chunkOrFrameByFrame(left, right, count, staggered, frame, st);
                });
        });
}

template void ZhosZhak::processSamples<float>(float**, float**, int32);
template void ZhosZhak::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::ZhosZhak
