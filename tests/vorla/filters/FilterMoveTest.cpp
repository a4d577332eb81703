// A control that jumps while loud noise plays is heard as a move: the filter's output after
// the jump stays near what the settings before and after it give when held.

#include "FilterTestSupport.h"

#include "engine/Filter.h"
#include "engine/filters/TptEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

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

// An engine at resonance 0.8 fed full-scale noise for one segment at `first`, then for one
// at `second` (cutoff in Hz, mode); the peak over the second segment.
struct EngineSetting
{
    float cutoff;
    int mode;
};

double enginePeak(int type, EngineSetting first, EngineSetting second)
{
    auto e = std::make_unique<TptEngine>();
    e->setType(type);
    e->prepare(kFs);
    e->setMode(first.mode);
    std::uint32_t seed = 0x7654321u;
    double peak = 0.0;
    for (int n = 0; n < 2 * kSegment; ++n)
    {
        const EngineSetting& s = n < kSegment ? first : second;
        if (n == kSegment) e->setMode(second.mode);
        e->setCutoff(s.cutoff);
        e->setResonance(0.8f * 9.292893f + 0.70710677f);
        const float y = e->processSample(static_cast<float>(whiteNoise(seed)));
        e->tick();
        if (n >= kSegment) peak = std::max(peak, static_cast<double>(std::abs(y)));
    }
    return peak;
}

struct EngineMove
{
    int type;
    EngineSetting from, to;
};

class EngineMoves : public testing::TestWithParam<EngineMove>
{
};

TEST_P(EngineMoves, TheLevelCompensationDoesNotLiftTheNewSettingByTheOldOnesGain)
{
    const EngineMove& m = GetParam();
    const double held = std::max(enginePeak(m.type, m.from, m.from), enginePeak(m.type, m.to, m.to));
    const double moved = enginePeak(m.type, m.from, m.to);
    EXPECT_LE(toDb(moved), toDb(held) + 12.0)
        << "type " << m.type << ": moved " << toDb(moved) << " dB, held " << toDb(held) << " dB";
}

// The cutoff from near its bottom back to its top, where the compensation had raised the
// quiet low-pass as far as it goes; a mode that opens the path out of a quiet low-pass.
INSTANTIATE_TEST_SUITE_P(CutoffAndMode, EngineMoves,
                         testing::Values(EngineMove{kSem, {28.4f, 0}, {20000.0f, 0}},
                                         EngineMove{kCs80, {28.4f, 0}, {20000.0f, 0}},
                                         EngineMove{kButterworth, {28.4f, 0}, {20000.0f, 0}},
                                         EngineMove{kNyquistAA, {28.4f, 0}, {20000.0f, 0}},
                                         EngineMove{kSsm2040, {664.0f, 0}, {664.0f, 4}},
                                         EngineMove{kEdpWasp, {664.0f, 0}, {664.0f, 4}}));
} // namespace
