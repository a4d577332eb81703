#include "HytSvaerk.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <cmath>
#include <type_traits>
#include <utility>

namespace taviromnivar::HytSvaerk
{
TAVIR_REGISTER_EFFECT(HytSvaerk, dynamics::kDynamicsCategory, 192, true,
                      "HytSvaerk is a more organic variation on Blaglilt (a compressor)", "2022-11-21", {})

dynamics::NoiseCounters HytSvaerk::doubleCounters;
dynamics::NoiseCounters HytSvaerk::floatCounters;

template <typename T> void HytSvaerk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double t = 1.001 - (1.0 - std::pow(1.0 - static_cast<double>(param[kIntensty]), 3));
    const double u = std::sqrt(1.0 / t);
    const double makeup = std::sqrt((std::sqrt(u) + u) * 0.5);
    const double r = std::pow(1.15 - static_cast<double>(param[kSpeed]), 5) * 32768.0 /
                     (static_cast<double>(sampleRate) * 4.5351473922902495e-05);
    const double f = std::sqrt(r);
    const double g0 = std::sqrt(makeup) * static_cast<double>(param[kOutput]);
    const double wet = static_cast<double>(param[kDryWet]);
    // An output gain of 1 or more is left out: times 1, each sample stays as it is.
    const double outputGain = g0 < 1.0 ? g0 : 1.0;
    const bool mixed = wet < 1.0;
    if (!carried.heard())
    {
        // Each channel's level is the square of the smaller of two samples in a row.
        const dynamics::ChannelPeaks peaks = dynamics::peaksOf(inputs, sampleFrames);
        if (peaks.louder() > dynamics::kHeardLevel)
        {
            setAL.gainValue = setBL.gainValue = dynamics::gainTarget(peaks.left * peaks.left, t);
            setAR.gainValue = setBR.gainValue = dynamics::gainTarget(peaks.right * peaks.right, t);
            carried.hearAt(makeup);
        }
    }
    else
        carried.carryTo(
            makeup, std::min(t, 1.0), [](double v) { return (v * v + v) * 0.5; }, setAL, setBL, setAR, setBR);
    dynamics::BlockNoise noise(std::is_same_v<T, float> ? floatCounters : doubleCounters);

    // Both channels run side by side, one lane each, their gain computers' states held
    // in pairs for the block: the set in use and the one that takes the next frame.
    const bool startWithA = useSetA;
    StereoPair speed = pairOf(startWithA ? setAL.gainSpeed : setBL.gainSpeed,
                              startWithA ? setAR.gainSpeed : setBR.gainSpeed);
    StereoPair value = pairOf(startWithA ? setAL.gainValue : setBL.gainValue,
                              startWithA ? setAR.gainValue : setBR.gainValue);
    StereoPair nextSpeed = pairOf(startWithA ? setBL.gainSpeed : setAL.gainSpeed,
                                  startWithA ? setBR.gainSpeed : setAR.gainSpeed);
    StereoPair nextValue = pairOf(startWithA ? setBL.gainValue : setAL.gainValue,
                                  startWithA ? setBR.gainValue : setAR.gainValue);
    StereoPair previous = pairOf(previousL, previousR);

    // The noise floor takes the place of the guard; the seeds only feed the dither.
    processFramePairs<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& x)
        {
            x = noise.onBoth(x);
            const StereoPair dry = x;
            const StereoPair s = pairMagnitude(x) > pairMagnitude(previous) ? previous * previous : x * x;
            previous = x;
            x *= makeup;
            const StereoPair v = dynamics::gainComputerPairStep(speed, value, s, t, r, f);
            x = (v * v + v) * 0.5 * x;
            std::swap(speed, nextSpeed);
            std::swap(value, nextValue);
            x *= outputGain;
            if (mixed) x = (1.0 - wet) * dry + x * wet;
        },
        kUnguardedSilencingFrame);

    // The sets change places every frame.
    const bool inUseIsA = sampleFrames > 0 && (sampleFrames & 1) != 0 ? !startWithA : startWithA;
    useSetA = inUseIsA;
    dynamics::GainPair* const inUse[] = {inUseIsA ? &setAL : &setBL, inUseIsA ? &setAR : &setBR};
    dynamics::GainPair* const following[] = {inUseIsA ? &setBL : &setAL, inUseIsA ? &setBR : &setAR};
    for (int lane = 0; lane < 2; ++lane)
    {
        inUse[lane]->gainSpeed = speed[lane];
        inUse[lane]->gainValue = value[lane];
        following[lane]->gainSpeed = nextSpeed[lane];
        following[lane]->gainValue = nextValue[lane];
    }
    previousL = previous[0];
    previousR = previous[1];
}

template void HytSvaerk::processSamples<float>(float**, float**, int32);
template void HytSvaerk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::HytSvaerk
