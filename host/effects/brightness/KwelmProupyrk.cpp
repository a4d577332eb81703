/*
 * Turns the signal into its own sample-to-sample difference, up to three times over, with a
 * low-pass ahead of each difference. One control is split into three stage weights that fill in
 * turn, and the first weight also fades in a closing low-pass. Filters, weights and gain are set
 * once per block; the filter arrays carry both channels' memory across blocks.
 */
#include "KwelmProupyrk.h"

#include "BrightnessCommon.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/RatesAbove48k.h"

#include <algorithm>

namespace taviromnivar::KwelmProupyrk
{
TAVIR_REGISTER_EFFECT(KwelmProupyrk, brightness::kBrightnessCategory, 68, true,
                      "KwelmProupyrk combines KwelmTus with ultrasonic filtering to solo brightness.",
                      "2023-02-27", {"Recommended", "Latest"})

double muteKilohertz(double v)
{
    // Shows 0.5 as 15 kHz. processSamples repeats this mapping in Hz, so the two must change
    // together.
    return v * 20.0 + 5.0;
}
double muteFromKilohertz(double t)
{
    return (t - 5.0) / 20.0;
}

namespace
{
constexpr double kSlewGain = 2.302585092994046;
constexpr double kHighestCutoff = 0.499;
// The channel number, 0 or 1, is added to this, giving entries 15 and 16; filterD has only 15
// entries and so cannot go through slewStep.
constexpr std::size_t kPrevOutL = 15;
} // namespace

double KwelmProupyrk::slewStep(std::array<double, 17>& filter, double v, double w, double slewGain,
                               int channel)
{
    // The difference is taken between filtered outputs, while the blend below keeps the unfiltered
    // v as its dry part: at w = 1 only the difference is left.
    const double y = brightness::directFormStep(filter, v, channel);
    double& previous = filter[kPrevOutL + static_cast<std::size_t>(channel)];
    const double s = (y - previous) * slewGain;
    previous = y;
    return (1.0 - w) * v + s * w;
}

template <typename T> void KwelmProupyrk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using brightness::designLpSection;
    // The cutoff is a fraction of the sample rate, held below one half: at 48 kHz, Mute 0.5 gives
    // 15000 / 48000 = 0.3125, while Mute 1 would give 0.52 and is held at 0.499.
    const double f =
        std::min((static_cast<double>(param[kMute]) * 20000.0 + 5000.0) / sampleRate, kHighestCutoff);
    designLpSection(filterA, f, 2.2469796);
    designLpSection(filterB, f, 0.80193774);
    designLpSection(filterC, f, 0.55495813);
    designLpSection(filterD, f, 0.5);
    const double g = static_cast<double>(param[kBright]) * 3.0;
    // The difference from one sample to the next shrinks as the samples come closer: each
    // stage took 6 dB per octave of the rate off everything below the cutoff, and with
    // three stages full-scale noise came out at -38 dBFS at 352.8 kHz where 48 kHz gives
    // -0.5. From 48 kHz up the slew is counted per sample of 48 kHz.
    const double slewGain = kSlewGain * samplesPer48kSample(overallScale(sampleRate));
    // These starting values serve g from 2 to 3; the branches lower them for less. Bright 0.5
    // gives g = 1.5, so the first stage is full, the second half in and the third off.
    double wA = 1.0;
    double wB = 1.0;
    double wC = g - 2.0;
    if (g < 1.0)
    {
        wA = g;
        wB = 0.0;
        wC = 0.0;
    }
    else if (g < 2.0)
    {
        wB = g - 1.0;
        wC = 0.0;
    }

    brightness::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     // A stage at weight 0 is skipped whole, so its filter memory
                                     // stands still until the weight rises again.
                                     if (wA > 0.0)
                                     {
                                         sampleL = slewStep(filterA, sampleL, wA, slewGain, 0);
                                         sampleR = slewStep(filterA, sampleR, wA, slewGain, 1);
                                     }
                                     if (wB > 0.0)
                                     {
                                         sampleL = slewStep(filterB, sampleL, wB, slewGain, 0);
                                         sampleR = slewStep(filterB, sampleR, wB, slewGain, 1);
                                     }
                                     if (wC > 0.0)
                                     {
                                         sampleL = slewStep(filterC, sampleL, wC, slewGain, 0);
                                         sampleR = slewStep(filterC, sampleR, wC, slewGain, 1);
                                     }
                                     // Full from Bright 1/3 upwards, where wA reaches 1.
                                     if (wA > 0.0)
                                     {
                                         const double yL = brightness::directFormStep(filterD, sampleL, 0);
                                         const double yR = brightness::directFormStep(filterD, sampleR, 1);
                                         sampleL = sampleL * (1.0 - wA) + yL * wA;
                                         sampleR = sampleR * (1.0 - wA) + yR * wA;
                                     }
                                     // The slew gain lifts steps well past full scale: before the
                                     // rate factor, a step from -1 to 1 gives 2 * 2.3 = 4.6.
                                     sampleL = std::max(std::min(sampleL, 1.0), -1.0);
                                     sampleR = std::max(std::min(sampleR, 1.0), -1.0);
                                 });
}

template void KwelmProupyrk::processSamples<float>(float**, float**, int32);
template void KwelmProupyrk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::KwelmProupyrk
