/*
 * Limits how far each channel's output may step from one sample to the next. The limit is worked
 * out once per block from the control and the sample rate, while the last outputs stay in the
 * object, so a slope still being caught at a block's end carries on in the next.
 */
#include "Kwelm.h"

#include "BrightnessCommon.h"
#include "host/TavirRegistry.h"

namespace taviromnivar::Kwelm
{
TAVIR_REGISTER_EFFECT(Kwelm, brightness::kBrightnessCategory, 75, true,
                      "Kwelm is a slew clipper, which darkens treble in an unusual way.", "2022-11-21", {})

template <typename T> void Kwelm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double clamp = brightness::slewLimit(param[kClamping], overallScale(sampleRate));
    const StoppedMemoryRelease stopped = brightness::stoppedSlew(clamp, sampleRate);

    brightness::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            if (stopped.releases())
            {
                stopped.apply(lastSampleL);
                stopped.apply(lastSampleR);
                sampleL = lastSampleL;
                sampleR = lastSampleR;
                return;
            }
            // The distance is measured from the last output, so a clipped jump is made up over
            // later frames: at a limit of 0.1, a jump from 0 to 0.25 comes out as 0.1, 0.2, 0.25.
            sampleL = brightness::slewClip(sampleL, sampleL - lastSampleL, lastSampleL, clamp);
            lastSampleL = sampleL;
            sampleR = brightness::slewClip(sampleR, sampleR - lastSampleR, lastSampleR, clamp);
            lastSampleR = sampleR;
        },
        kGuardOnlyFrame);
}

template void Kwelm::processSamples<float>(float**, float**, int32);
template void Kwelm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Kwelm
