// A jump of the drive that scales the signal before what the effect holds: on quiet noise,
// what the held state took in at the old drive comes out at the level it went in, not
// read back through the new one (a saturator at its highest drive holds a full swing of
// its curve; at no drive that swing would come out at full scale).
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace taviromnivar::testing
{
namespace
{
struct DriveJump
{
    const char* effect;
    float from;
    float to;
    float others; // every other control
};

constexpr int32 kBlock = 512;
constexpr double kQuietNoise = 0.1; // -20 dBFS
constexpr double kBoundDb = 12.0;

// The peak (dBFS) from the jump on, of control 0 going from `from` to `to` half a second
// into quiet noise at 44.1 kHz, followed for half a second.
double peakDbAfter(const DriveJump& j)
{
    constexpr float rate = 44100.0f;
    constexpr int32 jumpAt = 22016; // a whole number of blocks
    constexpr int32 frames = jumpAt + 22050;
    const TavirRegistry::tqReg* record = recordOf(j.effect);
    if (record == nullptr) return HUGE_VAL;
    globalSampleRate = rate;
    std::unique_ptr<TavirOmnivarBase> fx = record->factory();
    fx->sampleRate = rate;
    for (int32 i = 1; i < record->paramCount; ++i) fx->setParameter(i, j.others);
    fx->setParameter(0, j.from);
    Stereo<double> buffers{noise(frames, 0x2545f491u), noise(frames, 0x9e3779b9u)};
    for (std::size_t n = 0; n < buffers.size(); ++n)
    {
        buffers.left[n] *= kQuietNoise;
        buffers.right[n] *= kQuietNoise;
    }
    double peak = 0.0;
    for (int32 done = 0; done < frames; done += kBlock)
    {
        if (done >= jumpAt) fx->setParameter(0, j.to);
        const int32 length = std::min(kBlock, frames - done);
        double* channels[2] = {buffers.left.data() + done, buffers.right.data() + done};
        fx->processDoubleReplacing(channels, channels, length);
        if (done < jumpAt) continue;
        for (int32 n = done; n < done + length; ++n)
            peak = std::max({peak, std::fabs(buffers.left[static_cast<std::size_t>(n)]),
                             std::fabs(buffers.right[static_cast<std::size_t>(n)])});
    }
    return 20.0 * std::log10(peak + 1e-30);
}

const DriveJump kJumps[] = {
    // Saturate, with Cheapness 0 and fully wet, and with everything at 0.5.
    {"Propyr2", 1.0f, 0.0f, 0.0f},
    {"Propyr2", 0.0f, 1.0f, 0.0f},
    {"Propyr2", 1.0f, 0.0f, 0.5f},
    // More: the pressure scale and the drive at once.
    {"Fliboudror", 1.0f, 0.0f, 0.5f},
    {"Fliboudror", 0.0f, 1.0f, 0.5f},
};

TEST(DriveScaleJumps, AreHeardAsMovesOnQuietNoise)
{
    const float rateBefore = globalSampleRate;
    for (const DriveJump& j : kJumps)
    {
        SCOPED_TRACE(std::string(j.effect) + " from " + std::to_string(j.from) + " to " +
                     std::to_string(j.to));
        const double moved = peakDbAfter(j);
        const double heldFrom = peakDbAfter({j.effect, j.from, j.from, j.others});
        const double heldTo = peakDbAfter({j.effect, j.to, j.to, j.others});
        EXPECT_LE(moved, std::max(heldFrom, heldTo) + kBoundDb)
            << "held from the start the output peaks at " << heldFrom << " and " << heldTo << " dBFS";
    }
    globalSampleRate = rateBefore;
}
} // namespace
} // namespace taviromnivar::testing
