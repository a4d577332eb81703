#include "Moanousk.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/StoppedMemory.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Moanousk
{
using namespace equalisers;

template <typename T> void Moanousk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    settings.retarget(param[kFreq], param[kReso], param[kOutput], overallScale(sampleRate));
    const ResonantSettings& s = settings;
    // With Freq at 0 the filter stops, and would give what its states hold for ever: they
    // let go of it instead.
    const StoppedMemoryRelease stopped =
        StoppedMemoryRelease::forCoefficient(std::fabs(s.freqFrom) + std::fabs(s.freqTo), sampleRate);

    // Both channels side by side, one in each lane of a register pair: the steps of
    // ResonantState::run lane by lane, the states held in registers for the block, and
    // both sines taken one after the other. The frames are read, guarded, stepped and
    // dithered as pairs too.
    StereoPair lowHeld = pairOf(filterL.low, filterR.low);
    StereoPair bandHeld = pairOf(filterL.band, filterR.band);
    inWideLanesWherePresent(
        [&]
        {
            // The filters in locals for the loop, so that they stay in registers, not in the
            // frame of the caller.
            StereoPair low = lowHeld;
            StereoPair band = bandHeld;
            // The frames left and the block's length as doubles, as glidePosition reads
            // them: a whole number steps down by one exactly.
            double framesLeft = static_cast<double>(sampleFrames);
            const double blockFrames = static_cast<double>(sampleFrames);
            const StereoPair glideFrom = pairOf(s.freqFrom, s.resoFrom);
            const StereoPair glideTo = pairOf(s.freqTo, s.resoTo);
            const bool dampingFalls = s.dampingFalls();
            double dampingBefore = s.resoFrom;
            const auto steps = [&](StereoPair& x)
            {
                framesLeft -= 1.0;
                const double t = framesLeft / blockFrames;
                // The frequency and the resonance glide side by side, each lane as glide
                // makes it.
                const StereoPair glided = glideFrom * t + glideTo * (1.0 - t);
                const double f = glided[0];
                const double q = glided[1];
                const double g = s.gainAt(t, q);
                if (dampingFalls) dampingBefore = carriedToDamping(dampingBefore, q, low, band);
                if (stopped.releases())
                {
                    stopped.apply(low);
                    stopped.apply(band);
                }
                else
                {
                    low = low + f * band;
                    band = band + f * ((q * x - low) - q * band);
                }
                const StereoPair half = band * 0.5;
                x = (low - pairOf(std::sin(half[0]), std::sin(half[1]))) * g;
            };
            // The seeds carried as unsigned lanes, so that one copy of them lives across the
            // sines' calls.
            processFramePairs<T, decltype(steps)&, SeedLanes>(inputs, outputs, sampleFrames, ditherSeedL,
                                                              ditherSeedR, steps, kStandardFrame);
            lowHeld = low;
            bandHeld = band;
        });
    filterL.low = lowHeld[0];
    filterR.low = lowHeld[1];
    filterL.band = bandHeld[0];
    filterR.band = bandHeld[1];
}

template void Moanousk::processSamples<float>(float**, float**, int32);
template void Moanousk::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Moanousk, kFilterCategory, 254, true,
                      "Moanousk is the resonant lowpass filter out of Glouzhialm.", "2026-03-07",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::Moanousk
