/*
 * Feeds noise and constant signals through the effect and checks the output limit, the stage
 * rotation and the effect of parameter 0. A derived class exposes the rotation state, which moves
 * on as frames are processed, so the exact frame counts matter.
 */
#include "host/effects/dynamics/PufeirShoujyl.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace taviromnivar::testing
{
namespace
{
class PufeirState : public Seeded<PufeirShoujyl::PufeirShoujyl>
{
public:
    using Seeded::Seeded;
    int32 counter() const { return turns.rotatingStage; }
    bool first() const { return turns.alternatingFirst; }
};

TEST(PufeirShoujyl, OutputStaysWithinTheLimitWithAndWithoutTheDryBlend)
{
    for (const float wet : {1.0f, 0.3f})
        for (const float pound : {0.0f, 1.0f})
        {
            SCOPED_TRACE(pound);
            PufeirState fx(44100.0f);
            fx.setParameter(0, pound);
            fx.setParameter(1, wet);
            std::vector<double> in = noise(4000, 111);
            for (double& v : in) v *= 4.0;
            for (double v : runDouble(fx, in).left)
            {
                ASSERT_TRUE(std::isfinite(v));
                ASSERT_LE(std::fabs(v), 0.999);
            }
        }
}

TEST(PufeirShoujyl, TheStagesRotateWithPeriodsThreeAndTwo)
{
    // The counter runs 2, 3, 4 and back to 2, while the flag flips every frame: frame 1 gives 2
    // and false, frame 3 gives 4, frame 4 gives 2 and true. Splitting the frames over three calls
    // also shows that both carry over between blocks.
    PufeirState fx(44100.0f);
    runDouble(fx, constant(1, 0.1));
    EXPECT_EQ(fx.counter(), 2);
    EXPECT_FALSE(fx.first());
    runDouble(fx, constant(2, 0.1));
    EXPECT_EQ(fx.counter(), 4);
    runDouble(fx, constant(1, 0.1));
    EXPECT_EQ(fx.counter(), 2);
    EXPECT_TRUE(fx.first());
}

TEST(PufeirShoujyl, AQuietSignalPassesNearlyUnchangedAndPoundChangesIt)
{
    PufeirState fx(44100.0f);
    const Stereo<double> quiet = runDouble(fx, constant(2000, 0.1));
    EXPECT_NEAR(quiet.left.back(), 0.1, 0.02);

    PufeirState pounded(44100.0f);
    pounded.setParameter(0, 1.0f);
    // Same input, with only parameter 0 changed, so the difference comes from that control.
    const Stereo<double> shaped = runDouble(pounded, constant(2000, 0.1));
    EXPECT_GT(std::fabs(shaped.left.back() - quiet.left.back()), 0.01);
}
} // namespace
} // namespace taviromnivar::testing
