/*
 * Splits each frame into sum and difference, takes the low part out of the difference and rebuilds
 * left and right. The filter's settings are worked out anew for each block, while its states and
 * the alternating turn flag are members, so the filtering continues across block borders.
 */
#include "Zhazheigloarv.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"

namespace taviromnivar::Zhazheigloarv
{
TAVIR_REGISTER_EFFECT(Zhazheigloarv, stereobass::kBassCategory, 44, false,
                      "Zhazheigloarv highpasses the side channel.", "2025-02-16", {"Latest", "Recommended"})

template <typename T> void Zhazheigloarv::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    stereobass::SlopedHighPass filter;
    filter.startBlock(param[kCutoff], param[kSlope], sampleRate);

    // The frame read, guarded and dithered as a pair; the side's filter on its own, its
    // states and turn in locals across the block.
    stereobass::SlopedHighPassStates states = sideStates;
    bool turn = flip;
    processFramePairs(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                      [&](StereoPair& frame)
                      {
                          const double mid = frame[0] + frame[1];
                          const double side = frame[0] - frame[1];
                          const double sideOut = side - filter.lowSum(side, states, turn);
                          stereobass::SlopedHighPass::clearIfNonFinite(states, sideOut);
                          turn = !turn;
                          // The 0.5 undoes the doubling from the sum and difference. Left 0.8 and
                          // right 0.2 give mid 1.0 and side 0.6; were the side removed entirely,
                          // both would become 0.5.
                          frame = pairOf(sideOut + mid, mid - sideOut) * 0.5;
                      });
    // Saved so that the alternation also continues after a block with an odd number of frames.
    flip = turn;
    sideStates = states;
}

template void Zhazheigloarv::processSamples<float>(float**, float**, int32);
template void Zhazheigloarv::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Zhazheigloarv
