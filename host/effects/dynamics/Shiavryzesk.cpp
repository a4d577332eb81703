/*
 * Clips each channel with a sine and lets the running sum of what the clipper took off lower the
 * drive of later samples. A block first reduces the parameters to a drive gain, a widest window
 * and a clamp factor; each frame then clips left and right at one shared history index, steps that
 * index down, scales, mixes and dithers. The dither seeds also steer the window lengths, so they
 * move last, once both channels have drawn from them.
 */
#include "Shiavryzesk.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace taviromnivar::Shiavryzesk
{
TAVIR_REGISTER_EFFECT(Shiavryzesk, dynamics::kDynamicsCategory, 201, true,
                      "Shiavryzesk fades between compressing and soft clipping.", "2022-11-21", {"Latest"})

namespace
{
// About π/2, where the sine peaks at 1, so larger magnitudes held here join the flat top without a
// step.
constexpr double kKnee = 1.57079633;
constexpr double kKneeWindow = 8.0;
constexpr double kOwnDither = 5.960464655174751e-36;

// This effect's own output dither: the new seed read as a signed number.
float ownDither(double y, uint32& seed)
{
    int exponent = 0;
    std::frexp(static_cast<double>(static_cast<float>(y)), &exponent);
    seed = xorshift32(seed);
    y += static_cast<double>(static_cast<int32>(seed)) * kOwnDither * std::pow(2.0, exponent + 62);
    return static_cast<float>(y);
}
} // namespace

double clampShown(double v)
{
    return static_cast<double>(static_cast<float>(v) * 100.0f);
}
double clampTyped(double n)
{
    return static_cast<double>(static_cast<float>(n) / 100.0f);
}
double expandShown(double v)
{
    const float f = static_cast<float>(v);
    return static_cast<double>(f * f * 5000.0f);
}
// Undoes the square: 1250 gives sqrt(0.25) = 0.5, and numbers outside 0 to 5000 land on the nearer
// end.
double expandTyped(double n)
{
    return std::clamp(std::sqrt(std::max(0.0, n / 5000.0)), 0.0, 1.0);
}

double Shiavryzesk::clipChannel(Channel& c, double x, uint32 seed, const Block& b)
{
    double& s = c.errorSum;
    int32& w = c.windowLength;
    const double gain = b.driveGain / std::max(1.0, s / w * b.clampFactor + 1.0);
    double t = x;
    double u = x;
    if (gain != 1.0)
    {
        t = x * gain;
        // The shortfall is measured against the reduced sample, but against the undriven input
        // when the gain is above 1; a boosted quiet sample can therefore give a negative entry.
        u = gain < 1.0 ? t : x;
    }
    if (std::fabs(t) < 0.01) s *= 0.9999;
    double target = static_cast<double>(b.widestWindow);
    double a = std::fabs(t);
    if (std::fabs(t) > kKnee)
    {
        a = kKnee;
        target = kKneeWindow;
    }
    const double sine = std::sin(a);
    double y = 0.0;
    double e = 0.0;
    if (t > 0.0)
    {
        y = sine;
        e = u - sine;
    }
    else if (t < 0.0)
    {
        y = -sine;
        e = -u - sine;
    }
    const auto at = [](int32 i) { return static_cast<std::size_t>(i); };
    const float entry = static_cast<float>(e * b.clampFactor);
    c.errorHistory[at(historyIndex)] = entry;
    // The second copy spares the window reads a wrap: an entry written at 1 is also at 5001, where
    // the next frame, writing at 5000, finds it one step on.
    c.errorHistory[at(historyIndex + kWidest)] = entry;
    s += static_cast<double>(c.errorHistory[at(historyIndex)]);
    // With a target of 1250 and a window of 500, a draw above 0.4 adds a sample. Growing drops no
    // old entry; otherwise the oldest leaves, and a second one too when the window shrinks, so the
    // sum keeps matching its length.
    if (seedToUnit(seed) * target > w)
    {
        w += 1;
    }
    else
    {
        s = s - static_cast<double>(c.errorHistory[at(historyIndex + w)]);
        if (target < w)
        {
            w = std::max(2, w - 1);
            s = s - static_cast<double>(c.errorHistory[at(historyIndex + w)]);
        }
    }
    // Negative entries and the quiet-signal decay, which leaves the stored history unscaled, can
    // both take the sum below zero.
    if (s < 0.0) s = 0.0;
    return y;
}

template <typename T> void Shiavryzesk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    Block b{};
    b.driveGain = dynamics::trimDbGain(static_cast<double>(param[kDrive]));
    const float expand = param[kExpand];
    // The windows read up to kWidest entries on from the write position; a wider one
    // would reach past the histories.
    b.widestWindow = std::clamp(truncateToInt(static_cast<double>(expand * expand * 5000.0f)), 50, kWidest);
    const double clamp = static_cast<double>(param[kClamp]);
    // Clamp at 0 makes this 0, so the sum no longer lowers the gain and only the sine clipping
    // remains.
    b.clampFactor = static_cast<double>(b.widestWindow) / 3000.0 * (clamp * 2.0) + clamp * 2.0;
    const double output = static_cast<double>(param[kOutput]);
    const double wet = static_cast<double>(param[kDryWet]);

    // The seeds move, and the float operation dithers, at the end of the steps below.
    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            if (historyIndex < 1 || historyIndex > kWidest) historyIndex = kWidest;
            double yL = clipChannel(left, sampleL, ditherSeedL, b);
            double yR = clipChannel(right, sampleR, ditherSeedR, b);
            historyIndex -= 1;
            if (output < 1.0)
            {
                yL *= output;
                yR *= output;
            }
            if (wet < 1.0)
            {
                yL = yL * wet + (1.0 - wet) * sampleL;
                yR = yR * wet + (1.0 - wet) * sampleR;
            }
            if constexpr (std::is_same_v<T, float>)
            {
                sampleL = static_cast<double>(ownDither(yL, ditherSeedL));
                sampleR = static_cast<double>(ownDither(yR, ditherSeedR));
            }
            else
            {
                // Without this step the double path would draw the same window number on every
                // frame.
                advanceSeeds(ditherSeedL, ditherSeedR);
                sampleL = yL;
                sampleR = yR;
            }
        },
        kGuardOnlySilencingFrame);
}

template void Shiavryzesk::processSamples<float>(float**, float**, int32);
template void Shiavryzesk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Shiavryzesk
