// Two channels stepped together through processPair give, bit for bit, what each gives
// through processSample alone, for every engine type, whatever the two channels differ in.

#include "engine/filters/TptEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

using namespace vorla;

namespace
{
struct Channel
{
    float cutoff, resonance;
};

std::unique_ptr<TptEngine> makeEngine(int type, int mode, int slope, const Channel& c)
{
    auto e = std::make_unique<TptEngine>();
    e->setType(type);
    e->setMode(mode);
    e->setSlope(slope);
    e->prepare(96000.0);
    e->setCutoff(c.cutoff);
    e->setResonance(c.resonance);
    return e;
}

// Loud enough to drive the saturators, with a non-number and an infinity on the way.
float input(int n, float phase)
{
    if (n == 700) return std::nanf("");
    if (n == 701) return INFINITY;
    return 1.6f * std::sin(0.013f * static_cast<float>(n) + phase) +
           0.3f * std::sin(0.29f * static_cast<float>(n));
}

std::uint32_t bitsOf(float v)
{
    return std::bit_cast<std::uint32_t>(v);
}

// Sample n through each channel's engine alone and through the pair of the other two: the
// pair must give each channel its own bits.
testing::AssertionResult pairGivesEachChannelAsAlone(TptEngine& alone0, TptEngine& alone1, TptEngine& pair0,
                                                     TptEngine& pair1, int n)
{
    const float x0 = input(n, 0.0f), x1 = input(n, 1.0f);
    const float y0 = alone0.processSample(x0), y1 = alone1.processSample(x1);
    float p0 = x0, p1 = x1;
    pair0.processPair(pair1, p0, p1);
    if (bitsOf(p0) != bitsOf(y0))
        return testing::AssertionFailure() << "left " << p0 << " against " << y0 << " alone";
    if (bitsOf(p1) != bitsOf(y1))
        return testing::AssertionFailure() << "right " << p1 << " against " << y1 << " alone";
    return testing::AssertionSuccess();
}

TEST(EnginePair, StepsEachChannelAsAloneForEveryType)
{
    // The channels differ in cutoff and resonance (the second near self-oscillation), and
    // both move part way through.
    const Channel left{700.0f, 0.9f}, right{2500.0f, 9.8f};
    for (int type = 0; type < kNumEngineTypes; ++type)
        for (int slope : {0, 3})
            for (int mode : {0, 1, 2, 3})
            {
                auto alone0 = makeEngine(type, mode, slope, left),
                     alone1 = makeEngine(type, mode, slope, right);
                auto pair0 = makeEngine(type, mode, slope, left),
                     pair1 = makeEngine(type, mode, slope, right);
                for (int n = 0; n < 3000; ++n)
                {
                    if (n == 1500)
                        for (TptEngine* e : {alone0.get(), pair0.get()}) e->setCutoff(5000.0f);
                    if (n == 2000)
                        for (TptEngine* e : {alone1.get(), pair1.get()}) e->setResonance(2.0f);
                    for (TptEngine* e : {alone0.get(), alone1.get(), pair0.get(), pair1.get()}) e->tick();
                    ASSERT_TRUE(pairGivesEachChannelAsAlone(*alone0, *alone1, *pair0, *pair1, n))
                        << "type " << type << " slope " << slope << " mode " << mode << " sample " << n;
                }
            }
}

TEST(EnginePair, StepsEachChannelAsAloneWhenTheSlopesDiffer)
{
    // Chains of different lengths side by side: the longer one runs on alone.
    const Channel left{900.0f, 3.0f}, right{1800.0f, 6.0f};
    for (int type = 0; type < kNumEngineTypes; ++type)
        for (auto [slope0, slope1] : {std::pair{0, 3}, std::pair{3, 1}, std::pair{2, 0}})
            for (int mode : {0, 3})
            {
                auto alone0 = makeEngine(type, mode, slope0, left),
                     alone1 = makeEngine(type, mode, slope1, right);
                auto pair0 = makeEngine(type, mode, slope0, left),
                     pair1 = makeEngine(type, mode, slope1, right);
                for (int n = 0; n < 2000; ++n)
                {
                    if (n == 1000)
                        for (TptEngine* e : {alone1.get(), pair1.get()}) e->setCutoff(300.0f);
                    for (TptEngine* e : {alone0.get(), alone1.get(), pair0.get(), pair1.get()}) e->tick();
                    ASSERT_TRUE(pairGivesEachChannelAsAlone(*alone0, *alone1, *pair0, *pair1, n))
                        << "type " << type << " slopes " << slope0 << "/" << slope1 << " mode " << mode
                        << " sample " << n;
                }
            }
}

// Everything a tick makes, as bits.
std::array<std::uint32_t, 10> tickedState(const TptEngine& e)
{
    return {bitsOf(e.getSmoothedCutoff()),
            bitsOf(e.getSmoothedQ()),
            bitsOf(e.getCutoffCache()),
            bitsOf(e.getG()),
            bitsOf(e.getBigG()),
            bitsOf(e.getR()),
            bitsOf(e.getD()),
            bitsOf(e.getK()),
            bitsOf(e.getLevels()),
            bitsOf(static_cast<float>(e.stateVariable().foldDrive))};
}

bool computesCoefficients(int type)
{
    for (int t : {kSvf, kLadder, kSem, kBitcrush, kMs20, kApPhaser, kWavefolder, kReverb, kCem3320, kSsm2040,
                  kCs80, kJupiter, kEdpWasp})
        if (t == type) return true;
    return false;
}

TEST(EnginePair, TicksEachChannelAsAlone)
{
    // Each case: the two channels' starting controls, and the targets they take part way
    // through; the channels differ, one rests while the other moves, or a lane is a
    // non-number.
    struct Case
    {
        Channel left, right, leftLater, rightLater;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {{700.0f, 0.9f}, {2500.0f, 9.8f}, {5000.0f, 0.9f}, {2500.0f, 2.0f}},
        {{1000.0f, 2.0f}, {1000.0f, 2.0f}, {1000.0f, 2.0f}, {300.0f, 7.0f}},
        {{400.0f, 5.0f}, {400.0f, 5.0f}, {9000.0f, 0.3f}, {400.0f, 5.0f}},
        {{1200.0f, 1.0f}, {800.0f, 3.0f}, {nan, 1.0f}, {800.0f, 3.0f}},
        {{1200.0f, 1.0f}, {800.0f, 3.0f}, {1200.0f, 1.0f}, {800.0f, nan}},
        {{20000.0f, 0.1f}, {20.0f, 10.0f}, {20.0f, 10.0f}, {20000.0f, 0.1f}},
    };
    for (int type = 0; type < kNumEngineTypes; ++type)
        for (int slope : {0, 2})
            for (const Case& c : cases)
            {
                const bool finite =
                    std::isfinite(c.leftLater.cutoff) && std::isfinite(c.leftLater.resonance) &&
                    std::isfinite(c.rightLater.cutoff) && std::isfinite(c.rightLater.resonance);
                // Some types look their coefficients up by the controls: a non-number goes
                // only to the types that compute theirs.
                if (!finite && !computesCoefficients(type)) continue;
                auto alone0 = makeEngine(type, 0, slope, c.left),
                     alone1 = makeEngine(type, 0, slope, c.right);
                auto pair0 = makeEngine(type, 0, slope, c.left), pair1 = makeEngine(type, 0, slope, c.right);
                for (int n = 0; n < 1500; ++n)
                {
                    if (n == 500)
                    {
                        for (TptEngine* e : {alone0.get(), pair0.get()})
                        {
                            e->setCutoff(c.leftLater.cutoff);
                            e->setResonance(c.leftLater.resonance);
                        }
                        for (TptEngine* e : {alone1.get(), pair1.get()})
                        {
                            e->setCutoff(c.rightLater.cutoff);
                            e->setResonance(c.rightLater.resonance);
                        }
                    }
                    alone0->tick();
                    alone1->tick();
                    pair0->tickPair(*pair1);
                    ASSERT_EQ(tickedState(*pair0), tickedState(*alone0))
                        << "type " << type << " slope " << slope << " sample " << n << " left";
                    ASSERT_EQ(tickedState(*pair1), tickedState(*alone1))
                        << "type " << type << " slope " << slope << " sample " << n << " right";
                    // Some types index their lines by the cutoff, so a non-number control
                    // leaves no output to compare: those cases check the coefficients only.
                    if (!finite) continue;
                    ASSERT_TRUE(pairGivesEachChannelAsAlone(*alone0, *alone1, *pair0, *pair1, n))
                        << "type " << type << " slope " << slope << " sample " << n;
                }
            }
}
} // namespace
