#include "unit/EffectTestSupport.h"

#include "host/effects/reverbs1/TweizhoangSnaska.h"
#include "host/effects/reverbs1/TweizhoangSnaskaChamber.h"
#include "host/effects/reverbs1/TweizhoangSnaskaRoom.h"
#include "host/effects/reverbs1/TweizhoangSnaskaTiled.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using namespace taviromnivar::TweizhoangSnaska;

class TweizhoangProbe : public Probe<TweizhoangSnaska::TweizhoangSnaska>
{
public:
    std::vector<int32> lengths() const { return std::vector<int32>(delayLength, delayLength + kLineCount); }
    double gate(int channel) const { return channel == 0 ? gateL : gateR; }
    int32 countdown() const { return resizeCountdown; }
};

enum
{
    kType,
    kSize,
    kGating,
    kDryWet
};

const std::vector<int32> kDefaultLengths = {4357, 4201, 4127, 3974, 3898, 3754, 3442, 3202, 3046,
                                            2819, 2741, 2582, 2531, 2434, 2389, 2293, 2111, 1966,
                                            1871, 1726, 1678, 1583, 1439, 1399, 1234, 1201};
const std::vector<int32> kSmallestLengths = {757, 733, 718, 691, 677, 653, 599, 557, 538, 491, 478, 449, 439,
                                             431, 419, 401, 367, 346, 326, 302, 293, 277, 251, 251, 218, 211};

// Four banks of 236,424 doubles each, all inside the object: about 7.2 MiB.
TEST(TweizhoangSnaska, TheBuffersLiveInsideTheObject)
{
    EXPECT_EQ(kBankSize, 236424);
    const double mebibytes =
        static_cast<double>(sizeof(TweizhoangSnaska::TweizhoangSnaska)) / (1024.0 * 1024.0);
    EXPECT_NEAR(mebibytes, 7.2, 0.05);
    for (int line = 0; line < kLineCount; ++line)
        EXPECT_EQ(kBufferOffset[static_cast<std::size_t>(line)], bufferOffset(line)) << line;
}

TEST(TweizhoangSnaska, EachCallResizesOneLineFromZToA)
{
    auto fx = makeAt<TweizhoangProbe>(44100.0f);
    EXPECT_EQ(fx->lengths(), std::vector<int32>(kLineCount, 4));
    for (int call = 1; call <= kLineCount; ++call)
    {
        runEmpty(*fx);
        const std::vector<int32> lengths = fx->lengths();
        for (int line = 0; line < kLineCount; ++line)
        {
            const bool reached = line >= kLineCount - call;
            EXPECT_EQ(lengths[line], reached ? kDefaultLengths[line] : 4)
                << "call " << call << " line " << line;
        }
    }
    EXPECT_EQ(fx->countdown(), 0);
    // With Size unchanged no further step runs.
    runEmpty(*fx);
    EXPECT_EQ(fx->lengths(), kDefaultLengths);
}

struct SizeCase
{
    float size;
    std::vector<int32> lengths;
};

TEST(TweizhoangSnaska, SizeSetsTheLengthsPastEverySmallDivisor)
{
    std::vector<int32> bases(kBaseLength, kBaseLength + kLineCount);
    const SizeCase cases[] = {
        {0.5f, kDefaultLengths}, {0.0f, kSmallestLengths}, {1.0f, bases}, {0.7f, bases}};
    for (const SizeCase& c : cases)
    {
        auto fx = makeAt<TweizhoangProbe>(44100.0f, {{kSize, c.size}});
        for (int call = 0; call < kLineCount; ++call) runEmpty(*fx);
        EXPECT_EQ(fx->lengths(), c.lengths) << c.size;
    }
}

TEST(TweizhoangSnaska, AChangeOfSizeDuringAResizeStartsAgainAtZ)
{
    auto fx = makeAt<TweizhoangProbe>(44100.0f);
    for (int call = 0; call < 10; ++call) runEmpty(*fx);
    fx->setParameter(kSize, 0.0f);
    runEmpty(*fx);
    const std::vector<int32> lengths = fx->lengths();
    EXPECT_EQ(lengths[Z], kSmallestLengths[Z]);
    EXPECT_EQ(lengths[Y], kDefaultLengths[Y]);
    EXPECT_EQ(lengths[P], 4);
    EXPECT_EQ(fx->countdown(), kLineCount - 1);
}

struct TypeWordCase
{
    float value;
    const char* word;
};

TEST(TweizhoangSnaska, TheTypeShowsItsRoomWord)
{
    const TypeWordCase cases[] = {
        {0.0f, "Chamber"}, {0.1666f, "Chamber"}, {0.1667f, "Spring"}, {0.4f, "Tiled"},
        {0.55f, "Room"},   {0.7f, "Stretch"},    {1.0f, "Zurudod"},
    };
    auto fx = makeAt<TweizhoangProbe>(44100.0f);
    for (const TypeWordCase& c : cases) EXPECT_EQ(displayOf(*fx, kType, c.value), c.word) << c.value;
    // Outside the six words nothing is written.
    for (float value : {-0.5f, 1.5f}) EXPECT_EQ(displayOf(*fx, kType, value), "untouched") << value;
}

TEST(TweizhoangSnaska, AnAllpassStageDelaysByItsLength)
{
    double buffer[8] = {};
    int32 position = 1;
    const double expected[] = {kAllpassGain, 0.0, 0.0, kAllpassGain};
    for (int n = 0; n < 4; ++n)
    {
        const double y = allpassStep(buffer, position, 3, n == 0 ? 1.0 : 0.0);
        EXPECT_NEAR(y, n == 3 ? 1.0 - kAllpassGain * kAllpassGain : expected[n], 1e-15) << n;
    }
    // A position beyond a shortened length is written once more, then folded back.
    position = 6;
    allpassStep(buffer, position, 3, 0.5);
    EXPECT_EQ(buffer[6], 0.5 - kAllpassGain * buffer[3]);
    EXPECT_EQ(position, 3);
}

// Short lines settle fast; every stage and hand-over passes a constant unchanged.
struct NetworkCase
{
    int type;
    double gain; // of a settled constant
};

std::unique_ptr<Channel> channelAfter(int type, double shaped, double dry, int samples, const int32* lengths,
                                      double* last)
{
    auto channel = std::make_unique<Channel>();
    for (int n = 0; n < samples; ++n)
    {
        const NetworkInputs in{lengths, shaped, dry, 0.5, 0.5};
        switch (type)
        {
        case kRoom:
            *last = runRoomNetwork(*channel, in);
            break;
        case kTiled:
        case kStretch:
            *last = runTwoMeanNetwork(type, *channel, in);
            break;
        default:
            *last = runThreeMeanNetwork(type, *channel, in);
            break;
        }
    }
    return channel;
}

TEST(TweizhoangSnaska, ASettledConstantComesOutScaledByEachRoom)
{
    std::vector<int32> lengths(kLineCount);
    for (int line = 0; line < kLineCount; ++line) lengths[line] = 3 + line % 4;
    // Room weighs lines B and C by 0.5, D to Y by 1, Z by 0.5 and divides by 28.
    const NetworkCase cases[] = {
        {kChamber, 3.0}, {kSpring, 2.0},  {kZurudod, 3.0},
        {kTiled, 2.0},   {kStretch, 1.0}, {kRoom, 47.0 / 28.0},
    };
    for (const NetworkCase& c : cases)
    {
        double result = 0.0;
        channelAfter(c.type, 0.3, 0.3, 20000, lengths.data(), &result);
        EXPECT_NEAR(result, 0.3 * c.gain, 1e-9) << c.type;
        channelAfter(c.type, 0.0, 0.0, 50, lengths.data(), &result);
        EXPECT_EQ(result, 0.0) << c.type;
    }
}

// "Spring" takes the last stage's outputs of the two samples before, so a sample's
// result does not depend on its own input; the other rooms answer at once.
TEST(TweizhoangSnaska, OnlySpringWaitsASampleBeforeAnswering)
{
    std::vector<int32> lengths(kLineCount, 5);
    for (int type : {kChamber, kSpring, kTiled, kRoom, kStretch, kZurudod})
    {
        double results[2] = {};
        for (int run = 0; run < 2; ++run)
        {
            auto channel = std::make_unique<Channel>();
            const NetworkInputs in{lengths.data(), run == 0 ? 0.0 : 0.7, run == 0 ? 0.0 : 0.7, 0.5, 0.5};
            if (type == kRoom)
                results[run] = runRoomNetwork(*channel, in);
            else if (type == kTiled || type == kStretch)
                results[run] = runTwoMeanNetwork(type, *channel, in);
            else
                results[run] = runThreeMeanNetwork(type, *channel, in);
        }
        if (type == kSpring)
            EXPECT_EQ(results[1], results[0]) << type;
        else
            EXPECT_NE(results[1], results[0]) << type;
    }
}

// Both channels run in one pass give each channel what it gets on its own, to the bit,
// for every room that runs them so, with unequal inputs and lines that wrap often.
TEST(TweizhoangSnaska, BothChannelsAtOnceMatchEachChannelAlone)
{
    std::vector<int32> lengths(kLineCount);
    for (int line = 0; line < kLineCount; ++line) lengths[line] = 3 + (line * 7) % 23;
    const std::vector<double> soundL = noise(3000, 21u);
    const std::vector<double> soundR = noise(3000, 22u);
    for (int type : {kChamber, kSpring, kZurudod, kTiled, kStretch})
    {
        const bool twoMean = type == kTiled || type == kStretch;
        auto pairL = std::make_unique<Channel>();
        auto pairR = std::make_unique<Channel>();
        auto aloneL = std::make_unique<Channel>();
        auto aloneR = std::make_unique<Channel>();
        for (std::size_t n = 0; n < soundL.size(); ++n)
        {
            const NetworkInputs inL{lengths.data(), soundL[n], soundL[n], 0.5, 0.5};
            const NetworkInputs inR{lengths.data(), soundR[n], soundR[n], 0.5, 0.5};
            double outL = 0.0;
            double outR = 0.0;
            if (twoMean)
                runTwoMeanNetworks(type, *pairL, *pairR, inL, inR, outL, outR);
            else
                runThreeMeanNetworks(type, *pairL, *pairR, inL, inR, outL, outR);
            const double expectedL =
                twoMean ? runTwoMeanNetwork(type, *aloneL, inL) : runThreeMeanNetwork(type, *aloneL, inL);
            const double expectedR =
                twoMean ? runTwoMeanNetwork(type, *aloneR, inR) : runThreeMeanNetwork(type, *aloneR, inR);
            ASSERT_EQ(outL, expectedL) << type << " sample " << n;
            ASSERT_EQ(outR, expectedR) << type << " sample " << n;
        }
    }
}

// The room types differ where their descriptions say: from the same state "Chamber" and
// "Tiled" tap the first stage's newest output, "Zurudod" brings stage Z back into B.
TEST(TweizhoangSnaska, ZurudodFeedsTheLastStageBackIntoTheSecond)
{
    std::vector<int32> lengths(kLineCount, 5);
    auto chamber = std::make_unique<Channel>();
    auto zurudod = std::make_unique<Channel>();
    chamber->history[Z][3] = 0.9;
    zurudod->history[Z][3] = 0.9;
    const NetworkInputs in{lengths.data(), 0.0, 0.0, 0.5, 0.5};
    runThreeMeanNetwork(kSpring, *chamber, in);
    runThreeMeanNetwork(kZurudod, *zurudod, in);
    // Stage 1B's input: a third of 1Z's output of three samples ago, which the stage
    // writes into its buffer at its old position.
    EXPECT_EQ(chamber->bank1[bufferOffset(B) + 1], 0.0);
    EXPECT_NEAR(zurudod->buffer1(B)[1], 0.3, 1e-15);
}

TEST(TweizhoangSnaska, TheChannelsNeverMix)
{
    for (float type : {0.0f, 0.2f, 0.4f, 0.55f, 0.7f, 1.0f})
    {
        const std::vector<double> right = noise(6000, 8u);
        std::vector<double> outputs[2];
        for (int run = 0; run < 2; ++run)
        {
            // Gating 0 keeps the right gate, and so the gated wet, apart from the left.
            auto fx = makeAt<TweizhoangProbe>(44100.0f, {{kType, type}, {kSize, 0.0f}, {kDryWet, 1.0f}});
            fx->setSeeds(kSeedL, kSeedR);
            for (int call = 0; call < kLineCount; ++call) runEmpty(*fx);
            Stereo<double> buffers = filled<double>(right.size(), kQuiet);
            buffers.right = right;
            if (run == 1) buffers.left = noise(right.size(), 9u);
            processInPlace(*fx, buffers);
            outputs[run] = buffers.right;
        }
        EXPECT_EQ(outputs[0], outputs[1]) << type;
    }
}

// Gating 1: a gate falls by 0.00008 per sample until twice the input exceeds it; an input
// of magnitude 0.5 or more opens it fully. Gating 0 holds both gates at 1.
TEST(TweizhoangSnaska, TheGateFallsInSilenceAndOpensOnLevel)
{
    auto fx = makeAt<TweizhoangProbe>(44100.0f, {{kGating, 1.0f}});
    Stereo<double> silence = filled<double>(1000, kQuiet);
    processInPlace(*fx, silence);
    EXPECT_NEAR(fx->gate(0), 1.0 - 1000 * 0.00008, 1e-12);
    EXPECT_NEAR(fx->gate(1), 1.0 - 1000 * 0.00008, 1e-12);

    Stereo<double> loud = filled<double>(1, 0.5);
    loud.right[0] = 0.49;
    processInPlace(*fx, loud);
    EXPECT_EQ(fx->gate(0), 1.0);
    EXPECT_NEAR(fx->gate(1), 0.98, 1e-15);

    fx->setParameter(kGating, 0.0f);
    runEmpty(*fx);
    EXPECT_EQ(fx->gate(1), 1.0);
}

// A change of room type clears nothing: the new room starts on what the previous one
// left in the buffers, positions and history.
TEST(TweizhoangSnaska, ANewRoomTypeContinuesOnTheSameBuffers)
{
    const std::vector<double> sound = noise(4000, 12u);
    auto switched = makeAt<TweizhoangProbe>(44100.0f, {{kType, 0.0f}, {kSize, 0.0f}, {kDryWet, 1.0f}});
    auto fresh = makeAt<TweizhoangProbe>(44100.0f, {{kType, 0.7f}, {kSize, 0.0f}, {kDryWet, 1.0f}});
    for (auto* fx : {switched.get(), fresh.get()})
    {
        fx->setSeeds(kSeedL, kSeedR);
        for (int call = 0; call < kLineCount; ++call) runEmpty(*fx);
    }
    runDouble(*switched, sound);
    runDouble(*fresh, std::vector<double>(sound.size(), 0.0));
    switched->setParameter(kType, 0.7f);
    // The fresh one has seen near silence: it is quiet, the switched one still rings.
    const Stereo<double> fromSwitched = runDouble(*switched, std::vector<double>(2000, 0.0));
    const Stereo<double> fromFresh = runDouble(*fresh, std::vector<double>(2000, 0.0));
    double ringing = 0.0, quiet = 0.0;
    for (std::size_t i = 0; i < 2000; ++i)
    {
        ringing = std::max(ringing, std::fabs(fromSwitched.left[i]));
        quiet = std::max(quiet, std::fabs(fromFresh.left[i]));
    }
    EXPECT_GT(ringing, 1e-3);
    EXPECT_LT(quiet, 1e-6);
}

// Dry/Wet 0 passes the guarded input while every room keeps running on its buffers.
TEST(TweizhoangSnaska, DryWetZeroPassesTheInputWhileTheRoomRuns)
{
    for (float type : {0.0f, 0.2f, 0.4f, 0.55f, 0.7f, 1.0f})
    {
        auto fx = makeAt<TweizhoangProbe>(44100.0f, {{kType, type}, {kDryWet, 0.0f}});
        const std::vector<double> input = noise(3000, 4u);
        const Stereo<double> out = runDouble(*fx, input);
        EXPECT_EQ(out.left, input) << type;
        EXPECT_EQ(out.right, input) << type;
    }
}
} // namespace
} // namespace taviromnivar::testing
