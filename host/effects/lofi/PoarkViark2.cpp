#include "PoarkViark2.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/gZiangCommon.h"

#include <algorithm>

namespace taviromnivar::PoarkViark2
{
TAVIR_REGISTER_EFFECT(PoarkViark2, lofi::kLoFiCategory, 306, true,
                      "PoarkViark2 brings more authentic retro-digital hardware tones.", "2022-11-21", {})

namespace
{
// The continuous mu-law pair (mu = 255) over -1..1.
double compress(double v)
{
    return gZiangCommon::compress(std::clamp(v, -1.0, 1.0));
}
double expand(double v)
{
    return gZiangCommon::expand(std::clamp(v, -1.0, 1.0));
}
} // namespace

template <typename T> void PoarkViark2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const lofi::HoldClock::Targets targets =
        lofi::HoldClock::targets(param[kRate], param[kRez], overallScale(sampleRate));
    const double hard = static_cast<double>(param[kHard]);
    const double wet = static_cast<double>(param[kDryWet]);
    // Tiny inputs are lifted by the guard only while the grid is off for good, as in
    // PoarkViark: the grid moves every value away from zero to a whole step, so the
    // guard's stand-in, which always lies above zero, came out of silence as a step held
    // for ever (0.22 at Rez 0).
    const bool guarded = targets.step == 0.0;

    // A held value that has just stepped leans on the previous raw input by 1 - Hard; the
    // result goes into the curve's domain.
    auto intoCurve = [&](StepBlend& b, double held, double in)
    {
        const double v = held != b.hardHeld ? (1.0 - hard) * b.hardInput + hard * held : held;
        b.hardHeld = held;
        b.hardInput = in;
        return (1.0 - hard) * compress(v) + hard * v;
    };
    auto outOfCurve = [&](double y, double in)
    {
        const double z = (1.0 - hard) * expand(y) + hard * y;
        return wet != 1.0 ? (1.0 - wet) * in + wet * z : z;
    };

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right, double rawL, double rawR)
                     {
                         const double inL = guarded ? left : rawL;
                         const double inR = guarded ? right : rawR;
                         double heldL = 0.0;
                         double heldR = 0.0;
                         clock.hold(targets, inL, inR, heldL, heldR);
                         double yL = intoCurve(blendL, heldL, inL);
                         double yR = intoCurve(blendR, heldR, inR);
                         clock.quantise(yL, yR);
                         left = outOfCurve(yL, inL);
                         right = outOfCurve(yR, inR);
                         clock.remember(inL, inR);
                     });
}

template void PoarkViark2::processSamples<float>(float**, float**, int32);
template void PoarkViark2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PoarkViark2
