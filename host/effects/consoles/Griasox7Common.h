// The pieces of the Griasox7 console: a gain that glides towards its target more
// slowly the more the target has been moving, a fixed 20 kHz low-pass stage, and the
// five-stage channel body that two of the channel effects share.
#pragma once

#include "ConsoleCurves.h"
#include "host/effects/shared/ConsoleFilters.h"
#include "host/effects/shared/WideLanes.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace taviromnivar
{
struct GainGlide
{
    double glideGain = -1.0;    // negative: no block processed yet
    double glideInertia = 64.0; // share of the old value that each step keeps

    // Once per processing call, also for a call of no frames.
    void startGainGlide(double target, int32 sampleFrames)
    {
        if (!(glideGain == target)) glideInertia = glideInertia + glideInertia;
        if (glideInertia > static_cast<double>(sampleFrames))
            glideInertia = static_cast<double>(sampleFrames);
        // The first block starts at its target without a glide. A gain that a non-finite
        // target once made NaN restarts the same way instead of staying NaN for good.
        if (!(glideGain >= 0.0)) glideGain = target;
    }

    // Once per sample.
    void stepGainGlide(double target)
    {
        glideInertia = glideInertia * 0.9999 - 0.01;
        if (glideInertia < 64.0) glideInertia = 64.0;
        glideGain = (glideInertia * glideGain + target) / (glideInertia + 1.0);
    }

    // True when a step would leave the inertia and the gain bit for bit as they are: then
    // every step of the block does, and each sample takes glideGain as it stands.
    bool settled(double target) const
    {
        GainGlide next = *this;
        next.stepGainGlide(target);
        return std::bit_cast<std::uint64_t>(next.glideInertia) ==
                   std::bit_cast<std::uint64_t>(glideInertia) &&
               std::bit_cast<std::uint64_t>(next.glideGain) == std::bit_cast<std::uint64_t>(glideGain);
    }
};

// The 20 kHz stage is a low-pass only while its corner lies below the Nyquist frequency;
// at 40000 Hz and below the tangent reaches its pole and beyond it the stage would be
// unstable. There the stage is left out (it would have nothing to remove anyway) and
// its history waits untouched, as the higher-rate stages of the other consoles do.
inline constexpr double kGriasox7Corner = 20000.0;
inline constexpr double kGriasox7HighestFraction = 0.49999;

// Sets up the stage for this call; true when it is to run on this call's samples.
inline bool setGriasox7Stage(FilterStage& stage, float sampleRate, double q)
{
    setFilterStage(stage, kGriasox7Corner / static_cast<double>(sampleRate), q);
    return stage[0] < kGriasox7HighestFraction;
}

// Five filter stages in a row, each followed by the same gain and the sine transfer
// function; the effects differ only in the Q of each stage.
template <class Derived, const auto& Params, const auto& StageQ>
class FiveStageChannel : public ConsoleEffect<Derived, Params>
{
public:
    static constexpr int kStages = 5;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double p = static_cast<double>(this->param[0]);
        const double target = 1.0 - (1.0 - p) * (1.0 - p);
        glide.startGainGlide(target, sampleFrames);
        bool active = false;
        for (int s = 0; s < kStages; ++s)
            active = setGriasox7Stage(filters[s], this->sampleRate, StageQ[static_cast<std::size_t>(s)]);
        // Both channels side by side, one lane each, the filters' histories in pairs held for
        // the block. A chunk of frames takes one stage at a time, each frame's filter step
        // followed by its gain and sines: the sines of one frame wait for nothing but its
        // own filter output, and overlap the next frame's step. Each sample still sees the
        // stages in order. A settled glide gives every frame the same gain, without its
        // steps.
        PairedFilterStage stages[kStages] = {PairedFilterStage(filters[0]), PairedFilterStage(filters[1]),
                                             PairedFilterStage(filters[2]), PairedFilterStage(filters[3]),
                                             PairedFilterStage(filters[4])};
        const bool settled = glide.settled(target);
        inWideLanesWherePresent(
            [&]
            {
                processFramePairChunks<T>(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                                          [&](StereoPair* frames, int32 count)
                                          {
                                              // Each frame's gain is stepped as the first
                                              // stage reaches the frame, where the glide's
                                              // chain of steps overlaps the sines rather
                                              // than hold back the chunk's start.
                                              double stageGain[kFrameChunk];
                                              const auto stepGain = [&](int32 i)
                                              {
                                                  if (!settled) glide.stepGainGlide(target);
                                                  stageGain[i] = glide.glideGain * 0.62 + glide.glideGain;
                                              };
                                              // The frames two at a time: each takes its
                                              // filter step in turn, then both their gains
                                              // and curves at once in four lanes.
                                              const int32 evenCount = count & ~1;
                                              for (int s = 0; s < kStages; ++s)
                                              {
                                                  for (int32 i = 0; i < evenCount; i += 2)
                                                  {
                                                      if (s == 0)
                                                      {
                                                          stepGain(i);
                                                          stepGain(i + 1);
                                                      }
                                                      StereoPair first = frames[i];
                                                      StereoPair second = frames[i + 1];
                                                      if (active)
                                                      {
                                                          first = stages[s].step(first);
                                                          second = stages[s].step(second);
                                                      }
                                                      const WidePair gain = {stageGain[i], stageGain[i],
                                                                             stageGain[i + 1],
                                                                             stageGain[i + 1]};
                                                      WidePair x = {first[0], first[1], second[0], second[1]};
                                                      x = gain != 1.0 ? x * gain : x;
                                                      sineTransferTwoFrames(x);
                                                      frames[i] = pairOf(x[0], x[1]);
                                                      frames[i + 1] = pairOf(x[2], x[3]);
                                                  }
                                                  if (evenCount < count)
                                                  {
                                                      if (s == 0) stepGain(evenCount);
                                                      StereoPair x = frames[evenCount];
                                                      if (active) x = stages[s].step(x);
                                                      if (stageGain[evenCount] != 1.0)
                                                          x *= stageGain[evenCount];
                                                      frames[evenCount] = sineTransferPair(x);
                                                  }
                                              }
                                              for (int32 i = 0; i < count; ++i)
                                                  if (stageGain[i] > 1.0) frames[i] /= stageGain[i];
                                          });
            });
        for (int s = 0; s < kStages; ++s) stages[s].storeTo(filters[s]);
    }

    GainGlide glide;
    FilterStage filters[kStages] = {}; // filterA to filterE, in processing order

private:
    // sineTransferPair of two frames side by side, each lane with the operations of its
    // channel: the clamp, magnitude and blend in four lanes, the library calls one after
    // the other.
    [[gnu::always_inline]] static void sineTransferTwoFrames(WidePair& x)
    {
        const WidePair hi = {1.097, 1.097, 1.097, 1.097};
        const WidePair lo = -hi;
        const WidePair zero = {};
        const WidePair one = zero + 1.0;
        // min(hi, x) and then max(lo, x) as the processor's packed forms give them, a
        // lane that is not a number staying one.
        x = hi < x ? hi : x;
        x = lo > x ? lo : x;
        using WideBits = long long __attribute__((vector_size(32)));
        const WideBits noSign = ~WideBits{} ^ (WideBits{} + std::numeric_limits<long long>::min());
        const WidePair magnitude = reinterpret_cast<WidePair>(reinterpret_cast<WideBits>(x) & noSign);
        const WidePair d = magnitude == zero ? one : magnitude;
        const WidePair folded = x * magnitude;
        // The arguments laid out in memory and the results taken back there, so that the
        // library calls follow each other with no lanes to move or keep across them.
        alignas(32) double arguments[8];
        alignas(32) double sines[7];
        __builtin_memcpy(arguments, &folded, sizeof folded);
        __builtin_memcpy(arguments + 4, &x, sizeof x);
        // (The empty statements keep both arrays in memory, where the compiler would
        // otherwise move the lanes through registers around each call.) Each result but
        // the last is stored where it is read as it returns, rather than kept aside and
        // packed; the last is read from its register, not from a store just made.
        asm("" : "+m"(arguments));
        for (int k = 0; k < 7; ++k)
        {
            sines[k] = std::sin(arguments[k]);
            asm("" : "+m"(sines[k]));
        }
        const double last = std::sin(arguments[7]);
        WidePair curved;
        __builtin_memcpy(&curved, sines, sizeof curved);
        const WidePair plain = {sines[4], sines[5], sines[6], last};
        x = (curved / d) * 0.8 + plain * 0.2;
    }
};
} // namespace taviromnivar
