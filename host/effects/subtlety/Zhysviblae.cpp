/*
 * Gathers the parameters and the sample rate into one ToneChainBlock per block, then applies its
 * input gain to each frame, runs the tone chain with a separate index per channel and ends in the
 * word-length stage.
 */
#include "Zhysviblae.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Zhysviblae
{
TAVIR_REGISTER_EFFECT(Zhysviblae, subtlety::kSubtletyCategory, 400, false,
                      "Zhysviblae is Tavirro style, and can do things nothing else can!", "2025-01-05", {})

template <typename T> void Zhysviblae::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const ToneChainBlock block(overallScale(sampleRate), param[kGlue], param[kScope], param[kSkronk],
                               param[kGirth], param[kDrive], param[kDither]);
    subtlety::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = tone.run(0, sampleL * block.inputGain, block);
            sampleR = tone.run(1, sampleR * block.inputGain, block);
            // Takes both channels together, along with the dither seeds, so it has to come after
            // both tone.run calls.
            wordLength.finish<T>(sampleL, sampleR, ditherSeedL, ditherSeedR, block);
        },
        kGuardOnlyFrame);
}

template void Zhysviblae::processSamples<float>(float**, float**, int32);
template void Zhysviblae::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Zhysviblae
