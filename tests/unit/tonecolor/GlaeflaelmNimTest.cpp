// The acoustic box: the cycle of network runs and its interpolation, voicing changes, the
// dry path, and the networks against a plain model built from queues.
#include "unit/EffectTestSupport.h"
#include "host/effects/tonecolor/GlaeflaelmNim.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Box = GlaeflaelmNim::GlaeflaelmNim;

// One network as queues: a line of length L gives back what went in L runs earlier.
struct ModelNetwork
{
    // Indexed by line number, the same numbers the stage tables hold. Between passes each queue
    // keeps exactly its length in entries, since pass() adds one and removes one.
    std::array<std::deque<double>, 16> lines;
    // The last stage's outputs after mixing, stored unscaled. The gain is applied when the next
    // run reads them.
    std::array<double, 4> feedback{};

    // Filling the queues with zeros makes the first L passes through a line of length L return 0.
    // The feedback is left as it is, so a network that has to start from rest needs a new
    // ModelNetwork.
    void reset(const int (&lengths)[16])
    {
        for (int k = 0; k < 16; ++k) lines[k] = std::deque<double>(static_cast<std::size_t>(lengths[k]), 0.0);
    }
    double pass(int line, double x)
    {
        // The push comes before the read, so a line of length 3 takes a, then three more inputs,
        // and returns a on the fourth pass. Reading first would fail on an empty queue for a
        // length of 0 and would shorten other lines by nothing but the order of their entries.
        lines[line].push_back(x);
        const double out = lines[line].front();
        lines[line].pop_front();
        return out;
    }
    // Each output is its own input minus the other three: {1, 0, 0, 0} becomes {1, -1, -1, -1}.
    // This doubles the length of the vector, so the four mixes around the loop give a gain of 16.
    // With a feedback factor of at most 0.0336 the loop stays near 0.54 and dies away.
    static std::array<double, 4> mix(const std::array<double, 4>& a)
    {
        const double sum = a[0] + a[1] + a[2] + a[3];
        return {2 * a[0] - sum, 2 * a[1] - sum, 2 * a[2] - sum, 2 * a[3] - sum};
    }
    // One run of four stages of four lines. The tables hold line numbers, so the left and right
    // networks share this code and differ in the order in which they visit the lines.
    double run(const int (&stages)[4][4], double input, double fb)
    {
        std::array<double, 4> v{};
        for (int k = 0; k < 4; ++k) v[k] = pass(stages[0][k], fb * feedback[k] + input);
        for (int s = 1; s < 4; ++s)
        {
            // The mix goes to an array of its own because it needs all four old outputs, while the
            // loop below overwrites v.
            const auto m = mix(v);
            for (int k = 0; k < 4; ++k) v[k] = pass(stages[s][k], m[k]);
        }
        feedback = mix(v);
        // The output is taken from the last stage before its mix; the mixed values go only to the
        // feedback.
        return (v[0] + v[1] + v[2] + v[3]) * 0.125;
    }
};

// Compares the two newest outputs of both networks with the model after 1200 frames. Reading the
// box's state rather than its audio keeps interpolation and the dry mix out of the comparison.
TEST(GlaeflaelmNim, NetworksMatchAPlainQueueModel)
{
    for (const float select : {0.0f, 0.2f, 0.5f, 1.0f})
    {
        SCOPED_TRACE(select);
        // Zero seeds leave the noise as it is, which matters because the model is fed inL and inR
        // directly.
        auto fx = probeAt<Box>(44100.0f, 0u, 0u);
        fx->setParameter(GlaeflaelmNim::kSelect, select);
        fx->setParameter(GlaeflaelmNim::kReso, 0.9f);
        // Truncation picks the voicing: 0.2 gives 3.4 and so 3, 0.5 gives 8.5 and so 8. The factor
        // just under 17 keeps a Select of 1 at 16, the last row.
        const int voicing = static_cast<int>(static_cast<double>(select) * 16.999);
        ModelNetwork right, left;
        right.reset(GlaeflaelmNim::kVoicings[voicing]);
        left.reset(GlaeflaelmNim::kVoicings[voicing]);
        // Starts from 0.9f, not 0.9, to carry the same float rounding as the stored parameter. The
        // gap of 0.1 gives 0.99 * 0.0336, about 0.03326.
        const double resoGap = 1.0 - static_cast<double>(0.9f);
        const double fb = (1.0 - resoGap * resoGap) * 0.0336;

        const std::vector<double> inL = noise(1200, 77u);
        const std::vector<double> inR = noise(1200, 99u);
        Stereo<double> buffers{inL, inR};
        processInBlocks<double>(*fx, buffers, {64});
        // At 44.1 kHz the networks run on frames 0, 2, 4, ... on the sum of two inputs.
        double outL0 = 0, outL1 = 0, outR0 = 0, outR1 = 0;
        double accL = 0, accR = 0;
        for (std::size_t i = 0; i < inL.size(); ++i)
        {
            // Summing comes before the check for a run, so a run includes its own frame: frame 0
            // goes in alone, then frames 1 and 2 together. Frame 1199 stays in the sums and
            // reaches no run.
            accL += inL[i];
            accR += inR[i];
            if (i % 2 == 0)
            {
                // The old output has to move down before the run replaces it.
                outR1 = outR0;
                outL1 = outL0;
                outR0 = right.run(GlaeflaelmNim::kRightStages, accR, fb);
                outL0 = left.run(GlaeflaelmNim::kLeftStages, accL, fb);
                accL = accR = 0;
            }
        }
        EXPECT_NEAR(fx->netOutR0, outR0, 1e-12);
        EXPECT_NEAR(fx->netOutL0, outL0, 1e-12);
        EXPECT_NEAR(fx->netOutR1, outR1, 1e-12);
        EXPECT_NEAR(fx->netOutL1, outL1, 1e-12);
        // Shows that signal has come through all four stages within the 600 runs, so the matches
        // above are not zeros agreeing with zeros.
        EXPECT_NE(outL0, 0.0);
    }
}

TEST(GlaeflaelmNim, CycleLengthFollowsTheRate)
{
    struct Case
    {
        float rate;
        int framesPerRun;
    };
    for (const Case c :
         {Case{22050.0f, 2}, Case{44100.0f, 2}, Case{48000.0f, 2}, Case{96000.0f, 3}, Case{192000.0f, 5}})
    {
        SCOPED_TRACE(c.rate);
        auto fx = probeAt<Box>(c.rate);
        std::vector<double> phases;
        for (int i = 0; i < 12; ++i)
        {
            // One frame per call lets the phase be read after each frame, and also requires the
            // cycle to carry on across calls.
            runMono(*fx, {0.1});
            phases.push_back(fx->cyclePhase);
        }
        // The first frame runs the networks, and then every framesPerRun-th.
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(phases[static_cast<std::size_t>(i)] == 0.0, i % c.framesPerRun == 0) << i;
    }
}

// Sets the three newest outputs by hand and checks a frame on which no network runs, so the result
// depends on the interpolation alone.
TEST(GlaeflaelmNim, OutputInterpolatesBetweenTheLatestNetworkOutputs)
{
    auto fx = probeAt<Box>(44100.0f, 0u, 0u);
    fx->setParameter(GlaeflaelmNim::kDepth, 1.0f);
    fx->netOutL0 = 0.8;
    fx->netOutL1 = 0.4;
    fx->netOutL2 = 0.2;
    // Phase 0 means that the networks have just run. At 44.1 kHz the next run is two frames away,
    // so the measured frame leaves the planted outputs in place.
    fx->cyclePhase = 0.0;
    runEmpty(*fx); // loads the voicing
    // Phase 1 after this frame: no run, f = 0.5.
    const double f = 0.5;
    const double h = 0.5;
    // Weighs the outputs by f * f, 1 + 2 * f * h and h * h, from newest to oldest, which add up to
    // 2. Here that is 0.2 + 0.6 + 0.05 = 0.85, and 0.10625 after the scaling.
    const double expected = ((f * 0.4 + h * 0.2) * h + 0.4 + (h * 0.4 + f * 0.8) * f) * 0.125;
    EXPECT_DOUBLE_EQ(runMono(*fx, {0.0}).front(), expected);
}

TEST(GlaeflaelmNim, DepthZeroOutputsTheGuardedInput)
{
    auto fx = probeAt<Box>(44100.0f);
    fx->setParameter(GlaeflaelmNim::kDepth, 0.0f);
    const std::vector<double> signal = testSignal(200);
    const std::vector<double> out = runMono(*fx, signal);
    for (std::size_t i = 0; i < signal.size(); ++i) EXPECT_EQ(out[i], signal[i]) << i;
    EXPECT_NE(fx->netOutL0, 0.0); // the networks keep running
}

TEST(GlaeflaelmNim, VoicingChangeSilencesTheLinesAndKeepsTheRest)
{
    auto fx = probeAt<Box>(44100.0f);
    runMono(*fx, testSignal(300));
    EXPECT_EQ(fx->currentVoicing, 8);
    // Copies taken before the change, to compare with what the box holds after it.
    const std::array<double, 4> feedback = fx->feedbackL;
    const double out0 = fx->netOutL0;
    fx->setParameter(GlaeflaelmNim::kSelect, 0.0f);
    // A call without frames is enough to apply the new voicing. As no audio runs, any difference
    // in the state comes from the change itself.
    runEmpty(*fx);
    EXPECT_EQ(fx->currentVoicing, 0);
    for (const double v : fx->bank) EXPECT_EQ(v, 0.0);
    for (const int32 p : fx->position) EXPECT_EQ(p, 0);
    EXPECT_EQ(fx->feedbackL, feedback);
    EXPECT_EQ(fx->netOutL0, out0);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(fx->lineLength[static_cast<std::size_t>(k)], GlaeflaelmNim::kVoicings[0][k]);
}

TEST(GlaeflaelmNim, SelectBeyondTheTableKeepsToTheLastVoicing)
{
    auto fx = probeAt<Box>(44100.0f);
    float typed = 0.0f;
    // An assertion that stops the test, since a refused text would leave typed at 0 and select the
    // first voicing.
    ASSERT_TRUE(fx->parameterTextToValue(GlaeflaelmNim::kSelect, "20", &typed));
    fx->setParameter(GlaeflaelmNim::kSelect, typed);
    // Real audio, so that the lines are also used with the limited voicing, not just selected.
    runMono(*fx, testSignal(600));
    EXPECT_EQ(fx->currentVoicing, 16);
    fx->setParameter(GlaeflaelmNim::kSelect, -1.0f);
    runEmpty(*fx);
    EXPECT_EQ(fx->currentVoicing, 0);
}

// The block compiled for AVX and the plain one give the same samples to the bit, in both
// operations and at rates where the networks run on every other frame and less often,
// also through a voicing change and where only one channel meets a sample that is not a
// number or infinite.
TEST(GlaeflaelmNim, WideAndPlainBlocksAgree)
{
    // Gives one complete rendering for a rate, a block kind and a sample type. The value of sample
    // is unused; its type chooses float or double. The noise seeds are fixed, so two calls differ
    // only in their arguments.
    const auto run = [](float rate, bool wide, auto sample)
    {
        using T = decltype(sample);
        wideLanesSwitchedOn = wide;
        auto fx = probeAt<Box>(rate);
        fx->setParameter(GlaeflaelmNim::kReso, 0.95f);
        fx->setParameter(GlaeflaelmNim::kDepth, 0.8f);
        const std::vector<double> l = noise(3000, 11u);
        const std::vector<double> r = noise(3000, 23u);
        Stereo<T> buffers{std::vector<T>(l.begin(), l.end()), std::vector<T>(r.begin(), r.end())};
        buffers.left[700] = std::numeric_limits<T>::quiet_NaN();
        buffers.right[1500] = std::numeric_limits<T>::infinity();
        // The cut at 1800 puts both bad samples before the voicing change, which then meets a box
        // that has already dealt with them.
        Stereo<T> first{std::vector<T>(buffers.left.begin(), buffers.left.begin() + 1800),
                        std::vector<T>(buffers.right.begin(), buffers.right.begin() + 1800)};
        Stereo<T> second{std::vector<T>(buffers.left.begin() + 1800, buffers.left.end()),
                         std::vector<T>(buffers.right.begin() + 1800, buffers.right.end())};
        // Uneven block sizes make block edges fall at different points of the network cycle.
        processInBlocks<T>(*fx, first, {1, 64, 517, 3});
        // Moves from the default voicing 8 to 15, as 0.9 * 16.999 is about 15.3.
        fx->setParameter(GlaeflaelmNim::kSelect, 0.9f);
        processInBlocks<T>(*fx, second, {128, 7});
        // The switch is shared by the whole program, so it is put back for whatever runs next.
        wideLanesSwitchedOn = true;
        first.left.insert(first.left.end(), second.left.begin(), second.left.end());
        first.right.insert(first.right.end(), second.right.begin(), second.right.end());
        return first;
    };
    const auto expectSame = [](const auto& a, const auto& b)
    {
        for (std::size_t i = 0; i < a.size(); ++i)
        {
            // Compares bytes because == would reject two equal NaNs and accept 0.0 against -0.0.
            ASSERT_EQ(std::memcmp(&a.left[i], &b.left[i], sizeof a.left[i]), 0) << i;
            ASSERT_EQ(std::memcmp(&a.right[i], &b.right[i], sizeof a.right[i]), 0) << i;
        }
    };
    // These rates give cycles of 2, 3 and 5 frames.
    for (const float rate : {44100.0f, 96000.0f, 192000.0f})
    {
        SCOPED_TRACE(rate);
        expectSame(run(rate, true, 0.0f), run(rate, false, 0.0f));
        expectSame(run(rate, true, 0.0), run(rate, false, 0.0));
    }
}

TEST(GlaeflaelmNim, FramesSeedsAndFloatDither)
{
    const std::vector<double> signal = testSignal(30);
    expectSeedsStepOncePerFrame<Box>(signal);
    expectFloatIsTheDoubleDithered<Box>(signal, Side::left);
}
} // namespace
} // namespace taviromnivar::testing
