// A control that jumps while loud noise plays is heard as a move: the filter's output after
// the jump stays near what the settings before and after it give when held.

#include "FilterTestSupport.h"

#include "engine/Filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace vorla;
using namespace vorlatest;

namespace
{
constexpr double kFs = 96000.0;
constexpr int kSegment = 48000;

// Peak of a model at 664 Hz and resonance 0.5 fed full-scale noise, the drive at `from` for
// one segment and at `to` for the next, measured over the second.
double drivePeak(int ftype, double from, double to)
{
    auto f = createFilter(ftype);
    f->setMode(0);
    f->setDrive(from);
    f->reset(0.0);
    f->setRampLength(1200);
    std::uint32_t seed = 0x1234567u;
    double peak = 0.0;
    for (int n = 0; n < 2 * kSegment; ++n)
    {
        if (n == kSegment) f->setDrive(to);
        f->updateCoefficients(kFs, 664.0, 0.5);
        const double y = f->processSample(whiteNoise(seed));
        f->tickRamps();
        if (n >= kSegment) peak = std::max(peak, std::abs(y));
    }
    return peak;
}

class DriveFall : public testing::TestWithParam<int>
{
};

TEST_P(DriveFall, LeavesNoStateTheRaisedOutputGainLifts)
{
    const int ftype = GetParam();
    const double held = std::max(drivePeak(ftype, 0.0, 0.0), drivePeak(ftype, 1.0, 1.0));
    const double moved = drivePeak(ftype, 1.0, 0.0);
    EXPECT_LE(toDb(moved), toDb(held) + 3.0) << "ftype " << ftype;
}

// "Linear 12", "Linear 24", "MS-20": the models whose state grows with the drive.
INSTANTIATE_TEST_SUITE_P(Models, DriveFall, testing::Values(0, 1, 6));
} // namespace
