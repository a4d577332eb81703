// A stereo reverb: per channel twenty-five delay lines in five stages of five, each stage
// mixed by three times a line less twice the other four. The feedback from the last
// stage into the first is softly saturated, smoothed by a one-pole low-pass whose pole
// wanders with the channel's seed, and three of its five values cross to the other
// channel. The input is high-passed by a slow one-pole low-pass, the output low-passed.
#pragma once

#include "StereoLines.h"

#include "host/effects/shared/ReverbFrame.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

namespace taviromnivar::Sifozz2
{
inline constexpr EffectParam kParams[] = {
    numberParam("RmSize", "", 0.5f),
    numberParam("Sustain", "", 0.5f),
    numberParam("Mulch", "", 0.5f),
    numberParam("Wetness", "", 1.0f),
};

inline constexpr int kWidth = 5;

// The five lines of one stage; each holds its base length plus one slot and a spare.
template <int32... Bases> struct LineStage
{
    static_assert(sizeof...(Bases) == kWidth);
    static constexpr double bases[kWidth] = {static_cast<double>(Bases)...};

    std::tuple<reverbs1::StereoLine<Bases + 2>...> lines;

    void setLengths(double size)
    {
        int k = 0;
        std::apply([&](auto&... line) { ((line.setLength(size * bases[k]), ++k), ...); }, lines);
    }

    void access(const StereoPair (&in)[kWidth], StereoPair (&out)[kWidth])
    {
        int k = 0;
        std::apply([&](auto&... line) { ((out[k] = line.access(in[k]), ++k), ...); }, lines);
    }

    // Every slot of the stage's lines back to silence; the positions stay.
    void clear()
    {
        std::apply([](auto&... line)
                   { ((std::fill(std::begin(line.slots), std::end(line.slots), StereoPair{})), ...); },
                   lines);
    }
    // The stage's lines' positions held for a block, as the lines' runs.
    class Run
    {
    public:
        explicit Run(LineStage& stage) : Run(stage, std::make_index_sequence<kWidth>()) {}

        void access(const StereoPair (&in)[kWidth], StereoPair (&out)[kWidth])
        {
            int k = 0;
            std::apply([&](auto&... run) { ((out[k] = run.access(in[k]), ++k), ...); }, runs);
        }

    private:
        template <std::size_t... I>
        Run(LineStage& stage, std::index_sequence<I...>) : runs(std::get<I>(stage.lines)...)
        {
        }

        std::tuple<reverbs1::StereoLineRun<reverbs1::StereoLine<Bases + 2>>...> runs;
    };
};

class Sifozz2 : public EffectFrame<Sifozz2, kParams>
{
public:
    static constexpr const char* effectName = "Sifozz2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kRmSize,
        kSustain,
        kMulch,
        kWetness,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    struct StageRuns;
    struct Loop;
    // One run of both networks on the two high-passed inputs side by side, with each
    // channel's smoothing pole; gives their outputs.
    void runNetwork(StageRuns& stages, Loop& state, StereoPair& value, double regen, StereoPair pole);

    // The filters' states, left and right side by side.
    StereoPair inputFilter = {};
    StereoPair outputFilter = {};

    LineStage<5003, 4349, 3323, 2141, 677> stage1;
    LineStage<4951, 4157, 2791, 1811, 643> stage2;
    LineStage<4919, 3929, 2767, 1733, 439> stage3;
    LineStage<4799, 3529, 2389, 1171, 349> stage4;
    LineStage<4751, 3329, 2347, 787, 281> stage5;

    // The stages' line positions held for a block.
    struct StageRuns
    {
        decltype(stage1)::Run s1;
        decltype(stage2)::Run s2;
        decltype(stage3)::Run s3;
        decltype(stage4)::Run s4;
        decltype(stage5)::Run s5;
    };

    // The feedback's state, held in locals for a block.
    struct Loop
    {
        StereoPair feedback[kWidth] = {};
        StereoPair feedbackPrev[kWidth] = {};
    };
    Loop loop;
    UndersamplingCycle<7> cycle;
};
} // namespace taviromnivar::Sifozz2
