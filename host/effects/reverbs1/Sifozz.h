// A dual-mono reverb: each channel feeds its own network of twelve delay lines in three
// stages of four, each stage mixed by subtracting the other three lines, the last stage
// fed back, smoothed, into the first, with a leaky integrator on the first line's
// feedback. A one-pole low-pass before and after the network sets the darkness. The two
// channels never exchange signal.
#pragma once

#include "StereoLines.h"

#include "host/effects/shared/ReverbFrame.h"

namespace taviromnivar::Sifozz
{
inline constexpr EffectParam kParams[] = {
    numberParam("Bigness", "", 0.25f),
    numberParam("Longness", "", 0.0f),
    numberParam("Darkness", "", 0.25f),
    numberParam("Wetness", "", 0.25f),
};

class Sifozz : public EffectFrame<Sifozz, kParams>
{
public:
    static constexpr const char* effectName = "Sifozz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kBigness,
        kLongness,
        kDarkness,
        kWetness,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    struct Settings
    {
        double regen;
        double pole;
        double leak;
    };

    struct LineRuns;
    struct Loop;
    // One run of the network on both filtered inputs side by side; gives their outputs.
    // Inlined into the frame loop, so that the loop's state stays in registers across it.
    [[gnu::always_inline]] inline void runNetwork(LineRuns& lines, Loop& state, StereoPair& value,
                                                  const Settings& settings);
    // Smooths a channel's feedback, feeds its stage 1 and leaves its stage-1 inputs.
    // Inlined into the network run, where the feedback stays in registers.
    [[gnu::always_inline]] static inline void
        feedStageOne(StereoPair (&feedback)[4], StereoPair (&feedbackPrev)[4], StereoPair& lowFeedback,
                     StereoPair input, const Settings& settings, StereoPair (&stageOne)[4]);

    // The filters' states, left and right side by side.
    StereoPair inputFilter = {};
    StereoPair outputFilter = {};

    // Stage 1.
    reverbs1::StereoLine<6480> line11;
    reverbs1::StereoLine<3660> line12;
    reverbs1::StereoLine<1720> line13;
    reverbs1::StereoLine<680> line14;
    // Stage 2.
    reverbs1::StereoLine<9700> line21;
    reverbs1::StereoLine<6000> line22;
    reverbs1::StereoLine<2320> line23;
    reverbs1::StereoLine<940> line24;
    // Stage 3.
    reverbs1::StereoLine<15220> line31;
    reverbs1::StereoLine<8460> line32;
    reverbs1::StereoLine<4540> line33;
    reverbs1::StereoLine<3200> line34;

    // The lines' positions held for a block, each beside its line's name.
    struct LineRuns
    {
        reverbs1::StereoLineRun<decltype(line11)> l11;
        reverbs1::StereoLineRun<decltype(line12)> l12;
        reverbs1::StereoLineRun<decltype(line13)> l13;
        reverbs1::StereoLineRun<decltype(line14)> l14;
        reverbs1::StereoLineRun<decltype(line21)> l21;
        reverbs1::StereoLineRun<decltype(line22)> l22;
        reverbs1::StereoLineRun<decltype(line23)> l23;
        reverbs1::StereoLineRun<decltype(line24)> l24;
        reverbs1::StereoLineRun<decltype(line31)> l31;
        reverbs1::StereoLineRun<decltype(line32)> l32;
        reverbs1::StereoLineRun<decltype(line33)> l33;
        reverbs1::StereoLineRun<decltype(line34)> l34;
    };

    // The feedback loop's state, held in locals for a block.
    struct Loop
    {
        StereoPair feedback[4] = {};
        StereoPair feedbackPrev[4] = {};
        StereoPair lowFeedback = {};
    };
    Loop loop;
    UndersamplingCycle<7> cycle;
};
} // namespace taviromnivar::Sifozz
