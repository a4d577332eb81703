#include "Piadroashyk.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"

namespace taviromnivar::Piadroashyk
{
TAVIR_REGISTER_EFFECT(Piadroashyk, stereobass::kBassCategory, 45, true,
                      "Piadroashyk is a mastering highpass to set by ear only.", "2022-11-21", {"Latest"})

template <typename T> void Piadroashyk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    stereobass::SlopedHighPass filter;
    filter.startBlock(param[kCutoff], param[kSlope], sampleRate);

    // Both channels side by side, one lane each, from the frame's read to its dither; the
    // states held in pairs and the turn in a local across the block.
    stereobass::SlopedHighPassPair states = stereobass::SlopedHighPassPair::load(statesL, statesR);
    bool turn = flip;
    processFramePairs(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                      [&](StereoPair& x)
                      {
                          x = x - states.lowSum(filter, x, turn);
                          states.clearIfNonFinite(x[0], x[1]);
                          turn = !turn;
                      });
    flip = turn;
    states.store(statesL, statesR);
}

template void Piadroashyk::processSamples<float>(float**, float**, int32);
template void Piadroashyk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Piadroashyk
