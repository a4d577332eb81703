/*
 * Runs one stage function twice per channel around a clipped sine, first with an amount of 0 or
 * more, then with one of 0 or less, so lift and take-down share their code. Settings are worked
 * out once per call and only read in the sample loop, while each stage's state lives in the class
 * and persists between calls.
 */
#include "Flukalm3.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Flukalm3
{
TAVIR_REGISTER_EFFECT(Flukalm3, creative::kEffectsCategory, 216, true,
                      "Flukalm3 refines and transforms the Flukalm sound.", "2024-09-22",
                      {"Recommended", "Latest"})

namespace
{
// One stage's correction of x: emphasis factors now and carried on, the stage's
// coefficient and amount. At the end of Shape that stops a stage, its low-pass lets go of
// what it holds (held there from the start it never left 0); its follower keeps its value.
double stage(double x, CompandStage& st, double now, double carried, double c, double amount,
             const StoppedMemoryRelease& release)
{
    stepOrRelease(st.filter, x, c, release);
    const double h = x - st.filter;
    // Both stages' factors add up to 4, so a steady band of 0.25 already reaches the limit; one
    // that flips sign every sample gets only 2.848 - 1.152 = 1.696 in the first stage.
    const double w = creative::limitUnit(h * now + st.previous);
    // Stored only after w has used the old value, and taken from h before the limit.
    st.previous = h * carried;
    const double a = std::fabs(w);
    if (a > 0.0)
    {
        const double q = std::log(1.0 + 255.0 * a) / creative::kCompandDivisor;
        // Below about 4e-19 the logarithm rounds to 0 and a stands in for the ratio. Otherwise r
        // runs from about 0.0094 for tiny a to 0.434 at a = 1.
        const double r = q > 0.0 ? a / q : a;
        onePoleToward(st.envelope, r, c);
        x = x + st.envelope * w * amount;
    }
    return x;
}

struct Settings
{
    double inputGain;
    double encodeC;
    double decodeC;
    StoppedMemoryRelease encodeRelease;
    StoppedMemoryRelease decodeRelease;
    double encodeAmount;
    double decodeAmount;
    double outputGain;
};

double compand(double x, CompandStage& encode, CompandStage& decode, const Settings& s)
{
    if (s.inputGain != 1.0) x = x * s.inputGain;
    x = stage(x, encode, 2.848, 1.152, s.encodeC, s.encodeAmount, s.encodeRelease);
    x = std::sin(std::max(std::min(x, 1.57079633), -1.57079633));
    x = stage(x, decode, 2.628, 1.372, s.decodeC, s.decodeAmount, s.decodeRelease);
    if (s.outputGain != 1.0) x = x * s.outputGain;
    return x;
}
} // namespace

template <typename T> void Flukalm3::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    Settings s{};
    // Unity at 0.5, a quarter at 0.25, fourfold at 1.0.
    s.inputGain = std::pow(static_cast<double>(param[kInput]) * 2.0, 2.0);
    const double scale = overallScale(sampleRate);
    const double shape = static_cast<double>(param[kShape]);
    // The corners move in opposition: at a scale of 1, Shape 0.25 gives 0.75 here and 0.25 for the
    // decode stage.
    s.encodeC = creative::onePoleCoefficient((1.0 - shape) / scale);
    s.decodeC = creative::onePoleCoefficient(shape / scale);
    s.encodeRelease = StoppedMemoryRelease::forCoefficient(s.encodeC, sampleRate);
    s.decodeRelease = StoppedMemoryRelease::forCoefficient(s.decodeC, sampleRate);
    const double tilt = static_cast<double>(param[kTilt]);
    s.encodeAmount = tilt * 2.0;
    // The floor holds this at -1 for Tilt up to 0.5, where only the lift changes; at 0.75 the lift
    // is 1.5 and this is -0.5.
    s.decodeAmount = std::max(-1.0, -2.0 * (1.0 - tilt));
    s.outputGain = static_cast<double>(param[kOutput]) * 2.0;

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            left = compand(left, encodeL, decodeL, s);
            right = compand(right, encodeR, decodeR, s);
        },
        kSilencingFrame);
}

template void Flukalm3::processSamples<float>(float**, float**, int32);
template void Flukalm3::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Flukalm3
