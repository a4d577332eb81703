/*
 * Each frame passes through the clock in a fixed order: hold, quantise, remember. The targets are
 * worked out once per block, and the clock, which lives in the object, carries its state from
 * block to block.
 */
#include "PoarkViark.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::PoarkViark
{
TAVIR_REGISTER_EFFECT(
    PoarkViark, lofi::kLoFiCategory, 308, true,
    "PoarkViark is an analog-style bit and sample rate crusher with continuous adjustments.", "2022-11-21",
    {})

template <typename T> void PoarkViark::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const lofi::HoldClock::Targets targets =
        lofi::HoldClock::targets(param[kRate], param[kRez], overallScale(sampleRate));
    // Tiny inputs are lifted by the guard only while the grid is off for good.
    const bool guarded = targets.step == 0.0;

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right, double rawL, double rawR)
                     {
                         // Copies are taken because hold writes its results into left and right,
                         // while remember still needs the values that went in.
                         const double inL = guarded ? left : rawL;
                         const double inR = guarded ? right : rawR;
                         clock.hold(targets, inL, inR, left, right);
                         clock.quantise(left, right);
                         clock.remember(inL, inR);
                     });
}

// The template body is visible only here, so both sample types are instantiated for callers
// elsewhere to link against.
template void PoarkViark::processSamples<float>(float**, float**, int32);
template void PoarkViark::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PoarkViark
