// The biquad filters and the resonant lowpasses retuned while they play. What a section
// holds is carried to the new tuning as where it stands within what the input gives it, and
// a glide of the frequency passes through the sections between the two settings: a jump of
// "Freq" between the ends of its range is heard as a move, not as a ring up to the wrap's
// limit or far beyond full scale.
#include "unit/SettingJumps.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
const SettingJump kRetunes[] = {
    // Stepped at each block, one to three sections inside the sine wrap.
    {"Jesoult", 1, 1.0f, 0.0f, true},
    {"JesoultBranat", 1, 1.0f, 0.0f, true},
    {"JesoultKoumuzz", 1, 1.0f, 0.0f, true},
    {"JesoultBlerTelm", 1, 1.0f, 0.0f, true},
    // Gliding across each block.
    {"JesoultSylt", 1, 1.0f, 0.0f, true},
    {"JesoultGynGreik", 1, 1.0f, 0.0f, true},
    {"JesoultGynGreik", 1, 0.5f, 1.0f, true},
    // The type of the sweepable one, which does not glide.
    {"Jesoult2", 0, 1.0f, 0.0f, true},
    // The steep split's three sections in direct form.
    {"Keflork", 0, 1.0f, 0.0f, true},
    // The level-and-trend stages of the bass lowpasses.
    {"Tang", 0, 1.0f, 0.0f, false},
    {"Tang2", 0, 1.0f, 0.0f, false},
    {"Tang2", 0, 1.0f, 0.0f, true},
};

TEST(BiquadRetunes, JumpsAreHeardAsMoves)
{
    for (const SettingJump& jump : kRetunes) expectSettingJumpHeardAsMove(jump);
}

TEST(BiquadRetunes, TheSignalFollowingLowpassStaysWithinItsResonanceNearHalfTheRate)
{
    // JesoultGynGreik's lowpass at the top of Freq, Q and NonLin, held and jumped to from the
    // bandpass: its direct gain follows the signal, and left at its designed weight the
    // middle term no longer matched the outer two, whose cancellation near half the rate the
    // resonance then lifted by some 90 dB (+83 dBFS on noise held, and a jump from the
    // bandpass rang up to +168 dBFS). Now the lowpass stays within its resonance (+30 dB at Q
    // 30) of the input, held and jumped to.
    const std::vector<float> lowpass = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    const std::vector<float> bandpass = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    for (const float rate : {48000.0f, 96000.0f})
    {
        SCOPED_TRACE(rate);
        const int32 jumpAt = static_cast<int32>(rate * 0.5f) / kSettingBlock * kSettingBlock;
        const int32 frames = jumpAt + static_cast<int32>(rate * 0.5f);
        const double held = peakOfSettingRun("JesoultGynGreik", lowpass, -1, 0.0f, 0, rate, 1.0, 0, frames);
        const double jumped =
            peakOfSettingRun("JesoultGynGreik", bandpass, 0, 0.0f, jumpAt, rate, 1.0, jumpAt, frames);
        EXPECT_LT(held, 30.0);
        EXPECT_LT(jumped, held + kSettingBoundDb);
    }
}

// A jump of one control at 0.5 s on full-scale noise from the given settings.
struct HeldEndsCase
{
    const char* effect;
    std::vector<float> from;
    int32 control;
    float to;
    double boundDb; // above the louder end held
};

const HeldEndsCase kHeldEndsCases[] = {
    // JesoultGynGreik from the lowpass to the bandpass at Q 0.01, NonLin 0.94 and Inv/Wet 0.1:
    // carried from the lowpass's spread to the bandpass's, the lift the signal-following gain
    // leaves in the lowpass's slow pole filled the bandpass's far beyond what it takes in (+23
    // dBFS where either type held peaks at +5). Both types share their feedback, and the
    // states now ring on as they were.
    {"JesoultGynGreik", {0.0f, 0.303376f, 0.0f, 0.937017f, 0.103168f}, 0, 1.0f, 6.0},
    // JesoultPledol's three resonant sections at every control at 1: Freq jumping from the top
    // to the bottom glided their coefficients in straight lines, through sections of neither
    // setting, and their states rang up to +91.5 dBFS where either end held peaks at +30. Now
    // the band glides through the sections between.
    {"JesoultPledol", {1.0f, 1.0f, 1.0f}, 0, 0.0f, kSettingBoundDb},
};

TEST(BiquadRetunes, AJumpPeaksNoHigherThanEitherEndHeld)
{
    for (const HeldEndsCase& c : kHeldEndsCases)
        expectJumpFromSettingsHeardAsMove(c.effect, c.from, c.control, c.to, 1.0, 0.5f, c.boundDb);
}

TEST(BiquadRetunes, ATypeJumpOfTheSweepableOneCarriesTheOutputLevel)
{
    // The lowpass and highpass take the output down by the square root of Q and the notch
    // does not; the level glides, the type comes at once. From the notch to the lowpass at
    // Q 50 the notch's level stayed on for the first milliseconds and the lowpass's peak rang
    // up to the arcsine's limit (0 dBFS on noise at -20 dBFS, where the lowpass held peaks at
    // -17 dBFS and the notch lets nothing through).
    for (const float rate : {48000.0f, 96000.0f})
    {
        SCOPED_TRACE(rate);
        const std::vector<float> notch = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
        const std::vector<float> lowpass = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
        const int32 jumpAt = static_cast<int32>(rate * 0.5f) / kSettingBlock * kSettingBlock;
        const int32 frames = jumpAt + static_cast<int32>(rate * 0.5f);
        const double moved =
            peakOfSettingRun("Jesoult2", notch, 0, 0.0f, jumpAt, rate, kQuietNoise, jumpAt, frames);
        const double heldNotch =
            peakOfSettingRun("Jesoult2", notch, -1, 0.0f, 0, rate, kQuietNoise, jumpAt, frames);
        const double heldLowpass =
            peakOfSettingRun("Jesoult2", lowpass, -1, 0.0f, 0, rate, kQuietNoise, jumpAt, frames);
        EXPECT_LE(moved, std::max(heldNotch, heldLowpass) + 6.0)
            << "held from the start the output peaks at " << heldNotch << " and " << heldLowpass << " dBFS";
    }
}
} // namespace
} // namespace taviromnivar::testing
