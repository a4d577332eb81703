/*
 * Runs each channel through five low-band stages in series, then a sine saturator, then the
 * dry/wet blend. The first control sets both the low-pass coefficient and the gain of each stage,
 * so at 0, with the states at rest, the stages pass the signal unchanged. The channels share their
 * coefficients but keep separate states, which last from block to block.
 */
#include "Vagroung.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Vagroung
{
TAVIR_REGISTER_EFFECT(Vagroung, stereobass::kBassCategory, 49, true,
                      "Vagroung is fake bottom octave for fun and profit!", "2022-11-21", {"Latest"})

namespace
{
// Two roundings of half pi, about 3e-9 apart; merging them would slightly change the output.
constexpr double kStageHalfPi = 1.5707963267949;
constexpr double kDriveHalfPi = 1.57079633;

// With the first control moved to 0 the coefficient c is 0 and the low-pass states stop
// where they are; held there, each would put an offset into the output for ever. They let
// go instead (StoppedMemory.h); held at 0 from the start they never leave 0.
double stages(double x, double (&state)[5], double c, double d, const StoppedMemoryRelease& release)
{
    for (double& s : state)
    {
        // Louder input moves the low-pass faster: the factor on c is 1/3 at silence, 2/3 at
        // magnitude 1 and 1 from magnitude 2 up.
        const double k =
            std::clamp(0.6666666666666667 - (1.0 - std::fabs(x)) * 0.3333333333333333, 0.0, 1.0) * c;
        stepOrRelease(s, x, k, release);
        double y = s;
        if (s < 0.0) y = -std::sin(-s * kStageHalfPi);
        if (y > 0.0) y = std::sin(y * kStageHalfPi);
        // Only what the sine added to the low band returns, beside the rest of the signal. With x
        // and s both 0.5 and d 1, y is 0.707 and the result 0.207.
        x = ((y - s) + (x - s)) * d;
    }
    // An undefined sample would stay in the states for ever.
    if (!std::isfinite(x))
        for (double& s : state) s = 0.0;
    return x;
}

// Clips to -1..1 even at drive 0, where nothing else happens to the sample. The curve works on the
// magnitude and the sign is put back after, so it is symmetric: at drive 1, 0.5 becomes about
// 0.896 and -0.5 about -0.896.
double driveStage(double x, double drive, double keep)
{
    const double v = std::clamp(x, -1.0, 1.0);
    const double w = std::fabs(v);
    const double s1 = std::sin(w * kDriveHalfPi);
    const double s2 = std::sin(s1 * kDriveHalfPi * drive + w * keep);
    return v > 0.0 ? keep * v + drive * s2 : keep * v - drive * s2;
}
} // namespace

template <typename T> void Vagroung::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double a = std::pow(static_cast<double>(param[kVagroung]), 2.0) * 0.25;
    const double c = std::clamp(2.0 * a / overallScale(sampleRate), 0.0, 1.0);
    const double d = a + 1.0;
    const StoppedMemoryRelease release = StoppedMemoryRelease::forCoefficient(c, sampleRate);
    const double drive = static_cast<double>(param[kDrive]);
    const double keep = 1.0 - drive;
    const double wet = static_cast<double>(param[kDryWet]);

    stereobass::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& left, double& right)
                                 {
                                     const double dryL = left;
                                     const double dryR = right;
                                     left = driveStage(stages(left, stageL, c, d, release), drive, keep);
                                     right = driveStage(stages(right, stageR, c, d, release), drive, keep);
                                     left = stereobass::dryWetBlend(dryL, left, wet);
                                     right = stereobass::dryWetBlend(dryR, right, wet);
                                 });
}

template void Vagroung::processSamples<float>(float**, float**, int32);
template void Vagroung::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Vagroung
