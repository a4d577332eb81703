// Equalisers with a control jumping while noise plays, and fresh instances set for strong
// resonance: the resonant low-passes glided their gain straight while the damping glided,
// and kept states built at the old damping, so a move into or out of strong resonance (and
// a fresh instance set for it) burst out 15 to 30 dB above either setting held; the tone
// controls' biquads kept their states across a jump of the corner and rang out 20 dB above.
#include "host/effects/shared/Constants.h"
#include "unit/MovedThenSilence.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
struct JumpCase
{
    ControlPath jump;
    double level;
};

void PrintTo(const JumpCase& c, std::ostream* out)
{
    PrintTo(c.jump, out);
    *out << " at " << c.level;
}

const JumpCase kJumps[] = {
    {{"Moanousk", 0.5f, 1, {0.0f, 1.0f}}, 1.0}, // Reso: into strong resonance
    {{"Moanousk", 0.5f, 1, {1.0f, 0.0f}}, 1.0}, // and out of it
    {{"Moanousk", 0.5f, 1, {0.0f, 1.0f}}, 0.1},
    {{"Glouzhialm", 0.5f, 4, {0.0f, 1.0f}}, 1.0}, // BaseRes
    {{"Glouzhialm", 0.5f, 4, {1.0f, 0.0f}}, 1.0},
    {{"Dwoblaerv", 0.5f, 1, {0.0f, 1.0f}}, 1.0}, // Reso
    {{"Dwoblaerv", 0.5f, 1, {1.0f, 0.0f}}, 1.0},
    {{"Glavumoam2", 0.5f, 1, {0.0f, 1.0f}}, 1.0}, // Bass: its corner from the cap down to 556 Hz
    {{"Glavumoam3", 0.5f, 2, {0.0f, 1.0f}}, 0.1}, // Bass
    // The resonant bands and the crossovers carry their states to a new tuning, the bands
    // no further than the signal takes them.
    {{"Sesniro",
      0.0f,
      6,
      {0.0f, 1.0f, 0.0f},
      {0.795099f, 0.209158f, 0.528199f, 0.949298f, 0.0f, 0.437528f, 0.723714f, 0.839951f, 0.14512f, 1.0f}},
     1.0}, // LM Freq
    {{"Sesniro",
      0.0f,
      6,
      {1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f},
      {0.795099f, 0.209158f, 0.528199f, 0.949298f, 0.0f, 0.437528f, 0.723714f, 0.839951f, 0.14512f, 1.0f}},
     1.0}, // LM Freq wobbling
    {{"FlijumBT", 0.0f, 3, {0.0f, 1.0f, 0.0f}, {0.778268f, 0.0913624f, 0.524073f, 0.659873f, 0.114546f}},
     1.0}, // XoverH
    {{"FlijumBT2",
      0.0f,
      7,
      {0.0f, 1.0f, 0.0f},
      {0.726884f, 0.40695f, 0.76918f, 0.931815f, 0.794135f, 0.868023f, 0.0726064f, 1.0f}},
     1.0}, // BassF
};

class EqualiserJumps : public ::testing::TestWithParam<JumpCase>
{
};

TEST_P(EqualiserJumps, AreHeardAsMoves)
{
    expectJumpHeardAsMove(GetParam().jump, GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Jumped, EqualiserJumps, ::testing::ValuesIn(kJumps));

// The tone controls on a low and a high tone: where a jump raises a band's gain and moves
// its corner away, what the carried states still hold for a few samples is lifted by the
// new gain. A treble corner thrown from 2 kHz to the top of the band gave a click 17 dB
// above either setting held. A jump between two steady tones is heard as a fade between
// what the two settings give, within 3 dB of the louder of them (a bass corner thrown down
// to a few hundred hertz still rings 1.4 dB above it through a fade of 64 frames).
struct ToneJump
{
    const char* effect;
    int32 control;
    float from;
    float to;
    std::vector<float> others; // every control's start; the jumping one is set to `from`
};

void PrintTo(const ToneJump& c, std::ostream* out)
{
    *out << c.effect << " #" << c.control << " " << c.from << " -> " << c.to;
}

// 100 Hz and 3 kHz at a peak of 0.5 through the effect at 48 kHz in blocks of `block`
// frames, the control at `from` and, from the block that holds half a second on, at `to`;
// the peak from there to a quarter of a second later.
double peakAfterToneJump(const ToneJump& c, float from, float to, int32 block)
{
    constexpr float kRate = 48000.0f;
    const TavirRegistry::tqReg* record = recordOf(c.effect);
    EXPECT_NE(record, nullptr) << c.effect;
    if (record == nullptr) return HUGE_VAL;
    std::unique_ptr<TavirOmnivarBase> fx = makeEffectAt(*record, kRate);
    for (int32 i = 0; i < record->paramCount; ++i) fx->setParameter(i, c.others[static_cast<std::size_t>(i)]);
    fx->setParameter(c.control, from);
    const auto frames = static_cast<std::size_t>(0.75 * kRate);
    const auto jumpAt = static_cast<std::size_t>(0.5 * kRate) / static_cast<std::size_t>(block) *
                        static_cast<std::size_t>(block);
    Stereo<double> buffers = filled<double>(frames);
    for (std::size_t n = 0; n < frames; ++n)
    {
        const double t = static_cast<double>(n) / kRate;
        buffers.left[n] = buffers.right[n] =
            0.25 * std::sin(kTwoPi * 100.0 * t) + 0.25 * std::sin(kTwoPi * 3000.0 * t);
    }
    for (std::size_t done = 0; done < frames; done += static_cast<std::size_t>(block))
    {
        if (done == jumpAt) fx->setParameter(c.control, to);
        double* channels[2] = {buffers.left.data() + done, buffers.right.data() + done};
        fx->processDoubleReplacing(
            channels, channels, static_cast<int32>(std::min(static_cast<std::size_t>(block), frames - done)));
    }
    return peakDbOf(buffers, jumpAt, frames);
}

const ToneJump kToneJumps[] = {
    {"Glavumoam2", 0, 0.368f, 0.956f, {0.5f, 0.5f}},                                                // Treble
    {"Glavumoam2", 0, 0.0f, 1.0f, {0.5f, 0.5f}},       {"Glavumoam2", 1, 0.0f, 1.0f, {0.5f, 0.5f}}, // Bass
    {"Glavumoam", 0, 0.0f, 1.0f, {0.5f, 0.5f, 0.5f}},  {"Glavumoam", 0, 0.368f, 0.956f, {0.5f, 0.5f, 0.5f}},
    {"Glavumoam3", 1, 0.0f, 1.0f, {0.3f, 0.5f, 0.5f}}, // Treble, at an Input that leaves room
};

class ToneControlJumps : public ::testing::TestWithParam<ToneJump>
{
};

TEST_P(ToneControlJumps, FadeBetweenTheSettings)
{
    const ToneJump& c = GetParam();
    for (const int32 block : {64, 512})
    {
        const double moved = peakAfterToneJump(c, c.from, c.to, block);
        const double held =
            std::max(peakAfterToneJump(c, c.from, c.from, block), peakAfterToneJump(c, c.to, c.to, block));
        EXPECT_LE(moved, held + 3.0) << ::testing::PrintToString(c) << " in blocks of " << block
                                     << ": the jump peaks at " << moved << " dBFS, the louder end held at "
                                     << held;
    }
}

INSTANTIATE_TEST_SUITE_P(Jumped, ToneControlJumps, ::testing::ValuesIn(kToneJumps));

const ControlPath kResonantStarts[] = {
    {"Moanousk", 0.5f, 1, {1.0f}},   // Reso at its top
    {"Moanousk", 1.0f, 1, {1.0f}},   // and everything at the top
    {"Glouzhialm", 0.5f, 4, {1.0f}}, // BaseRes
    {"Dwoblaerv", 0.5f, 1, {1.0f}},  {"Dwoblaerv", 1.0f, 1, {1.0f}},
};

class ResonantFreshStarts : public ::testing::TestWithParam<ControlPath>
{
};

TEST_P(ResonantFreshStarts, AreNoLouderThanWhatFollows)
{
    expectFreshStartNoLouderThanItGoesOn(GetParam(), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Fresh, ResonantFreshStarts, ::testing::ValuesIn(kResonantStarts));

// A fresh resonant low-pass glided its first block from the construction values, a
// half-open filter at full gain, whatever it was set to: at Output 0 Glouzhialm let the
// start of the input through, at -26 dBFS on full-scale noise at 48 kHz, and the shorter
// that block lasts (at high rates) the louder the quarter second it falls in. They start at
// their setting.
TEST(ResonantFreshStart, StartsAtItsSetting)
{
    const ControlPath atAllZero[] = {{"Glouzhialm", 0.0f, 6, {0.0f}}, {"Moanousk", 0.0f, 2, {0.0f}}};
    for (const ControlPath& path : atAllZero)
        for (const float rate : {22050.0f, 48000.0f, 352800.0f})
        {
            const Stereo<double> out = renderPath(path, rate, 1.0, 0.25, 0.0);
            EXPECT_LT(peakDbOf(out, 0, out.left.size()), -80.0)
                << path.effect << " at all 0 (Output 0), " << rate
                << " Hz: a fresh instance lets its input through";
        }
}

// RKiafolt2 at HiCap 1 or LowCap 0 shuts the sound out ahead of its compressor. Its
// highpass memories follow the input exactly at HiCap 1, and turned back down they gave
// their last input back as a step, which the compressor and the section took as a burst
// well above the setting held. And while the compressor heard nothing its gains rose to
// their top, so that full compression, which holds full-scale noise 55 dB and more down,
// let the returning sound through at full scale for some 90 ms. The return is heard as the
// input coming back, no louder than the setting held plus the usual bound.
struct CapReturn
{
    const char* what;
    std::vector<float> controls;
    int32 control;
    std::vector<float> path;
};

void PrintTo(const CapReturn& c, std::ostream* out)
{
    *out << c.what;
}

const std::vector<float> kAllAtTop(10, 1.0f);
const std::vector<float> kHiCapOff = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f};

const CapReturn kCapReturns[] = {
    {"HiCap 0 -> 1 -> 0 at random others",
     {0.810466f, 0.175925f, 0.452907f, 0.229745f, 0.94488f, 0.109814f, 0.0f, 1.0f, 0.0f, 0.20144f},
     6,
     {0.0f, 1.0f, 0.0f}},
    {"HiCap 1 -> 0 at full compression", kAllAtTop, 6, {1.0f, 0.0f}},
    {"HiCap 1 -> 0 -> 1 -> 0 at full compression", kAllAtTop, 6, {1.0f, 0.0f, 1.0f, 0.0f}},
    {"LowCap 0 -> 1 at full compression", kHiCapOff, 5, {0.0f, 1.0f}},
};

class RKiafolt2CapReturns : public ::testing::TestWithParam<CapReturn>
{
};

TEST_P(RKiafolt2CapReturns, ComeBackWithoutABurst)
{
    const CapReturn& c = GetParam();
    for (const float rate : {44100.0f, 96000.0f})
    {
        const Stereo<double> moved =
            renderPath({"RKiafolt2", 0.0f, c.control, c.path, c.controls}, rate, 1.0, 2.0, 0.0);
        const Stereo<double> held =
            renderPath({"RKiafolt2", 0.0f, c.control, {c.path.back()}, c.controls}, rate, 1.0, 2.0, 0.0);
        const std::size_t frames = moved.left.size();
        const std::size_t back = frames * (c.path.size() - 1) / c.path.size();
        const double movedDb = peakDbOf(moved, back, frames);
        const double heldDb = peakDbOf(held, back, frames);
        EXPECT_LE(movedDb, heldDb + 12.0)
            << "RKiafolt2, " << c.what << " at " << rate << " Hz: from the last move the output peaks at "
            << movedDb << " dBFS, held at its end at " << heldDb;
    }
}

INSTANTIATE_TEST_SUITE_P(Moved, RKiafolt2CapReturns, ::testing::ValuesIn(kCapReturns));
} // namespace
} // namespace taviromnivar::testing
