// A control that jumps while loud noise plays is heard as a move: the filter's output after
// the jump stays near what the settings before and after it give when held. A start, of a
// fresh engine or after silence, stays as near what its settings give once settled.

#include "FilterTestSupport.h"

#include "engine/Filter.h"
#include "engine/filters/TptEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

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

// "Linear 12", "Linear 24", "Analog 12", "Analog 24", "MS-20": the models whose state grows
// with the drive.
INSTANTIATE_TEST_SUITE_P(Models, DriveFall, testing::Values(0, 1, 2, 3, 6));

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

// A fresh engine at resonance 1, its cutoff, mode and slope set from the first sample, fed
// white noise of peak `level` after `silence` samples of none: its level compensation starts
// from no lift, and from the first sample the engine glides from 1000 Hz and no resonance.
struct EngineStart
{
    int type;
    float cutoff;
    int mode, slope;
    float level;
    int silence;
};

// How loud (the RMS of the loudest 960 samples, 10 ms) the first segment of noise is, and the
// third, once the compensation has found the level.
std::pair<double, double> startAndSettled(const EngineStart& s)
{
    auto e = std::make_unique<TptEngine>();
    e->setType(s.type);
    e->setSlope(s.slope);
    e->setMode(s.mode);
    e->prepare(kFs);
    std::uint32_t seed = 0x2468aceu;
    std::vector<double> squares;
    for (int n = 0; n < s.silence + 3 * kSegment; ++n)
    {
        e->setCutoff(s.cutoff);
        e->setResonance(9.99999977f);
        const float x = n < s.silence ? 0.0f : s.level * static_cast<float>(whiteNoise(seed));
        const double y = e->processSample(x);
        e->tick();
        if (n >= s.silence) squares.push_back(y * y);
    }
    const auto loudest = [&squares](int from)
    {
        double best = 0.0;
        for (int first = from; first + 960 <= from + kSegment; first += 480)
        {
            double sum = 0.0;
            for (int i = first; i < first + 960; ++i) sum += squares[static_cast<std::size_t>(i)];
            best = std::max(best, std::sqrt(sum / 960.0));
        }
        return best;
    };
    return {loudest(0), loudest(2 * kSegment)};
}

void PrintTo(const EngineStart& s, std::ostream* os)
{
    *os << "type " << s.type << " at " << s.cutoff << " Hz, mode " << s.mode << ", slope " << s.slope
        << ", noise peak " << s.level << (s.silence > 0 ? ", after silence" : "");
}

class EngineStarts : public testing::TestWithParam<EngineStart>
{
};

TEST_P(EngineStarts, AreNoLouderThan12dBAboveTheSettledLevel)
{
    const auto [start, settled] = startAndSettled(GetParam());
    EXPECT_LE(toDb(start), toDb(settled) + 12.0) << "type " << GetParam().type << ": starts at "
                                                 << toDb(start) << " dB RMS, settled " << toDb(settled);
}

// Resonant settings whose level the compensation brings far down ("Elliptic" and "SEM" by
// 20 dB) or, on quiet noise, lifts little; a glide through settings louder still ("Elliptic");
// and the same after silence, where the gain has drifted back to no lift.
INSTANTIATE_TEST_SUITE_P(ResonantSettings, EngineStarts,
                         testing::Values(EngineStart{kElliptic, 20000.0f, 2, 3, 1.0f, 0},
                                         EngineStart{kElliptic, 20000.0f, 2, 3, 1.0f, kSegment},
                                         EngineStart{kSem, 20000.0f, 1, 3, 1.0f, 0},
                                         EngineStart{kChebyshev, 20000.0f, 1, 3, 1.0f, 0},
                                         EngineStart{kWavefolder, 20000.0f, 1, 3, 0.1f, 0},
                                         EngineStart{kWaveguides, 664.0f, 4, 3, 0.1f, 0},
                                         EngineStart{kResonator, 20000.0f, 3, 3, 0.1f, kSegment}));
} // namespace
