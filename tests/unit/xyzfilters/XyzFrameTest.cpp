// The per-sample frame of every kind of resonant filter: both seeds step once per frame
// in either operation, the float output is the double one dithered, a block of no frames
// writes nothing, and processing in place is safe.
#include "XyzTestSupport.h"

#include "host/effects/xyzfilters/LPremVaebliand.h"
#include "host/effects/xyzfilters/LSnotux.h"
#include "host/effects/xyzfilters/LSnotux2.h"
#include "host/effects/xyzfilters/LZaekias.h"
#include "host/effects/xyzfilters/LZaekias2.h"
#include "host/effects/xyzfilters/QGreinPapulm.h"
#include "host/effects/xyzfilters/QSnotux.h"
#include "host/effects/xyzfilters/TPapulm.h"
#include "host/effects/xyzfilters/TZaekias.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
template <class Effect> class XyzFrame : public ::testing::Test
{
};

using Kinds = ::testing::Types<TPapulm::TPapulm, TZaekias::TZaekias, QSnotux::QSnotux,
                               QGreinPapulm::QGreinPapulm, LSnotux::LSnotux, LSnotux2::LSnotux2,
                               LZaekias::LZaekias, LZaekias2::LZaekias2, LPremVaebliand::LPremVaebliand>;
TYPED_TEST_SUITE(XyzFrame, Kinds);

TYPED_TEST(XyzFrame, SeedsStepOncePerFrame)
{
    expectSeedsStepOncePerFrame<TypeParam>(testSignal(37));
}

TYPED_TEST(XyzFrame, FloatIsTheDoubleDithered)
{
    expectFloatIsTheDoubleDithered<TypeParam>(testSignal(64), Side::left);
    expectFloatIsTheDoubleDithered<TypeParam>(testSignal(64), Side::right);
}

TYPED_TEST(XyzFrame, NoFramesWriteNothing)
{
    expectNoFramesChangeNothing<TypeParam>();
}

TYPED_TEST(XyzFrame, InPlaceMatchesSeparateBuffers)
{
    expectInPlaceMatchesSeparate<TypeParam>(testSignal(128));
}

// The left and right channels keep their own memories: a signal on one side only leaves
// the other side with nothing but its guard values.
TYPED_TEST(XyzFrame, ChannelsAreIndependent)
{
    Seeded<TypeParam> fx;
    const Stereo<double> out = runDouble(fx, testSignal(256), std::vector<double>(256, 0.0));
    EXPECT_GT(peak(out.left), 1e-3);
    EXPECT_LT(peak(out.right), 1e-5);
}
} // namespace
} // namespace taviromnivar::testing
