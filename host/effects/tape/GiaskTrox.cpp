#include "GiaskTrox.h"

#include "TroxStages.h"
#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

namespace taviromnivar::GiaskTrox
{
TAVIR_REGISTER_EFFECT(GiaskTrox, kTapeCategory, 423, true,
                      "GiaskTrox is a new dimension in tape realism, abstracted to software.", "2025-08-16",
                      {})

template <typename T> void GiaskTrox::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double drive = static_cast<double>(param[kInput]) * 10.0;
    const double outGain = static_cast<double>(param[kOutput]) * 0.9239;
    const double wet = static_cast<double>(param[kDryWet]);
    const double dry = 1.0 - wet;

    // Both channels side by side, one in each lane of a register pair, from the frame's
    // read to its dither.
    processFramePairs(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                      [&](StereoPair& x)
                      { x = tape::troxCurve(tape::troxLimited(x * drive)) * outGain * wet + dry * x; });
}

template void GiaskTrox::processSamples<float>(float**, float**, int32);
template void GiaskTrox::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GiaskTrox
