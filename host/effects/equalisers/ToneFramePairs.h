#pragma once
// The tone filters' frame loop shared by the effects that shape each sample around them: both
// channels side by side through the filters, one in each lane, their states held in pairs for
// the block. The frames are read, guarded, stepped and dithered as pairs, and the whole takes
// the AVX forms where the processor has them. before and after shape the pair on its way in and
// out (per channel: sines and arcsines).
#include "host/FrameChunks.h"
#include "host/effects/equalisers/EqualiserFrame.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::equalisers
{
template <typename T, class Before, class After>
inline void runToneFramePairs(ToneFilters& filters, T** inputs, T** outputs, int32 sampleFrames,
                              uint32& seedL, uint32& seedR, Before&& before, After&& after)
{
    ToneFilterPairs pairs = ToneFilterPairs::load(filters);
    byFade(pairs.fade,
           [&](auto fading)
           {
               inWideLanesWherePresent(
                   [&]
                   {
                       processFramePairs(
                           inputs, outputs, sampleFrames, seedL, seedR,
                           [&](StereoPair& x)
                           {
                               before(x);
                               x = pairs.run<decltype(fading)::value>(x);
                               after(x);
                           },
                           kStandardFrame);
                   });
           });
    pairs.store(filters);
}
} // namespace taviromnivar::equalisers
