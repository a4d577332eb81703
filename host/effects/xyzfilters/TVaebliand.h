// A distorted digital low-pass: each stage multiplies its filter sum by a drive that
// grows with the square of the frequency, limits it near a quarter turn, feeds back
// the sine of the limited value and passes the limited value on, scaled down.
#pragma once

#include "TFilterCommon.h"

namespace taviromnivar::TVaebliand
{
using namespace xyzfilters;
using namespace xyzfilters::tseries;

inline constexpr const auto& kParams = kTopFreqParams;

class TVaebliand : public TFilter<TVaebliand, kTopFreqParams>
{
public:
    static constexpr const char* effectName = "TVaebliand";
    static constexpr Response kResponse = Response::lowPass;
    static constexpr double kFreqPower = 2.0;
    static constexpr double kLowestFraction = 0.001;

    // The top of Freq, 20 kHz, lies at 0.4535 of the rate at 44.1 kHz. Below that rate it
    // would lie above half the rate, and the frequency was held just below it (0.49 of the
    // rate), where the drive grows past anything 44.1 kHz gives and, kept out of the
    // feedback, lifts each stage's input some six times: at 22.05 and 24 kHz the upper
    // part of Freq came out up to 19 dB louder than the same setting at 48 kHz. So the
    // frequency is held no nearer half the rate than the top of Freq at 44.1 kHz; from
    // 44.1 kHz up it never gets there.
    static double highestFraction(double f) { return tunableFraction(std::fmin(f, 20000.0 / 44100.0)); }

    static double drive(double f, double nuke) { return f * f * nuke * 32.0 + 1.0; }

    // The drive multiplies the stage's whole sum, its feedback too. Near the top of the
    // range, where the stage's poles lie towards half the rate, a strong Nuke would push one
    // of them out past -1: the stage would then ring at half the rate on its own, whatever
    // came in, and never fall silent. So the feedback takes the drive only up to the point
    // where that pole stays at -0.99 (never less than 1), and the rest of the drive acts on
    // the stage's input alone. Below that point the stage is exactly as before.
    static double feedbackDrive(double f, double drive)
    {
        // z² + d·b1·z + d·b2 has a root at -r for d = r² / (r·b1 - b2); where r·b1 does not
        // pass b2 no drive moves a root out that way.
        constexpr double kPoleRadius = 0.99;
        const Coefficients c = resonantCoefficients(kResponse, f, kCascadeQ);
        const double towardsHalfRate = kPoleRadius * c.b1 - c.b2;
        if (towardsHalfRate <= 0.0) return drive;
        return std::fmin(drive, std::fmax(1.0, kPoleRadius * kPoleRadius / towardsHalfRate));
    }

    // The stage's sum takes the drive on what comes in and the feedback's share of it on
    // what is fed back.
    static Coefficients linearPart(const Coefficients& c, const Block& block)
    {
        const double d = block.drive;
        const double fd = std::fmin(block.drive, block.feedbackDrive);
        return {c.a0 * d, c.a1 * d, c.a2 * d, c.b1 * fd, c.b2 * fd};
    }

    // At the bottom of Freq the drive takes the stage's feedback to within a few
    // millionths of unity at DC, and each stage then lifts a steady input some 27 times
    // (at the top of Freq at 352.8 kHz, some 10 times): the faint, always positive stand-in
    // for silence came out of the five stages as an offset held for ever (0.094 at Gain,
    // Nuke and Dry/Wet 1) or a tail that went on where 48 kHz falls silent. Where the drive
    // lifts a stage's gain for a steady input above 2 (a plain low-pass gives 1), the stages
    // take silence in its place wherever the input is digital silence, and what they hold
    // plays out as it would (it falls silent within a second); once nothing of it is left
    // in the audible band they let go of the rest (SilenceLetGo). While sound plays they
    // run as they always did.
    static constexpr bool kLetsGoInSilence = true;
    static bool letsGoInSilence(const Coefficients& c, const Block& block)
    {
        const double fd = std::fmin(block.drive, block.feedbackDrive);
        const double steady = block.drive * (c.a0 + c.a1 + c.a2);
        const double rest = 1.0 + fd * (c.b1 + c.b2);
        return steady > 2.0 * rest;
    }

    // After a retune the values fed back stand for no more than half of full scale out:
    // carried from the clipping stages near the top of Freq to the slow recursion of the
    // bottom, they stood at the limit, which the bottom gives out some 20 dB above what
    // noise drives it to there.
    static double memoryBound(const Block& block) { return std::fmin(1.0, 0.5 * block.scale); }

    static StereoPair stage(DirectPairMemory& m, const Coefficients& c, StereoPair p, const Block& block,
                            std::size_t)
    {
        // Where the drive is more than the feedback may take, the rest drives only what
        // comes in.
        const StereoPair y = block.drive <= block.feedbackDrive ? m.sum(c, p) * block.drive
                                                                : m.sum(c, p) * block.feedbackDrive +
                                                                      (c.a0 * p + c.a1 * m.x1 + c.a2 * m.x2) *
                                                                          (block.drive - block.feedbackDrive);
        const StereoPair z = limitComputedSine(y);
        m.shift(p, laneSine(z));
        return z / block.scale;
    }
};
} // namespace taviromnivar::TVaebliand
