#include "Moanousk.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Moanousk
{
using namespace equalisers;

template <typename T> void Moanousk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    settings.retarget(param[kFreq], param[kReso], param[kOutput], overallScale(sampleRate));
    const ResonantSettings& s = settings;

    // Both channels side by side, one in each lane of a register pair: the steps of
    // ResonantState::run lane by lane, the states held in registers for the block, and
    // both sines taken one after the other. The frames are read, guarded, stepped and
    // dithered as pairs too.
    StereoPair low = pairOf(filterL.low, filterR.low);
    StereoPair band = pairOf(filterL.band, filterR.band);
    int32 framesLeft = sampleFrames;
    inWideLanesWherePresent(
        [&]
        {
            processFramePairs(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& x)
                {
                    const double t = glidePosition(--framesLeft, sampleFrames);
                    const double f = glide(s.freqFrom, s.freqTo, t);
                    const double q = glide(s.resoFrom, s.resoTo, t);
                    const double g = glide(s.outputFrom, s.outputTo, t);
                    low = low + f * band;
                    band = band + f * ((q * x - low) - q * band);
                    const StereoPair half = band * 0.5;
                    x = (low - pairOf(std::sin(half[0]), std::sin(half[1]))) * g;
                },
                kStandardFrame);
        });
    filterL.low = low[0];
    filterR.low = low[1];
    filterL.band = band[0];
    filterR.band = band[1];
}

template void Moanousk::processSamples<float>(float**, float**, int32);
template void Moanousk::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Moanousk, kFilterCategory, 254, true,
                      "Moanousk is the resonant lowpass filter out of Glouzhialm.", "2026-03-07",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::Moanousk
