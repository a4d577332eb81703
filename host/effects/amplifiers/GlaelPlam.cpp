/*
 * Passes both channels through three sine gain stages with stages of one lowpass bank between
 * them, then hands the result to the amp tail and its cabinet kernel. processSamples works out the
 * coefficients once per call and gives runAmpFrames a lambda that turns a frame's dry samples into
 * the tail's input. The filter memories in channel[c] carry over from call to call. Within a frame
 * the bias and the level are taken early and steer the stages after them, so the order of the
 * steps matters.
 */
#include "GlaelPlam.h"

#include "SharedCabinetKernels.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

#include <cmath>

namespace taviromnivar::GlaelPlam
{
TAVIR_REGISTER_EFFECT(GlaelPlam, amplifiers::kAmpSimsCategory, 36, true,
                      "GlaelPlam is a tiny amp sim, like a little bitty practice amp without that much gain.",
                      "2022-11-21", {"Latest"})

template <typename T> void GlaelPlam::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace amplifiers;
    const double rate = sampleRate;
    const double gain = param[kGain];
    const double tone = param[kTone];
    const double output = param[kOutput];
    const double dryWet = param[kDryWet];

    const TailSettings settings = startTail(tail, rate, dryWet, output, 0.085, 0.085);

    const double clipGain = gain * 6.0;
    // Formed in single precision, as the tone has always been voiced.
    const double toneCoef = static_cast<double>(param[kTone] / sampleRate * 22050.0f);
    // At 44100 Hz a tone of 0.5 gives a toneCoef of 0.25 and 0.75 here, the share of its old value
    // that a one-pole keeps.
    const double toneComplement = 1.0 - toneCoef;
    const StoppedMemoryRelease toneStopped = StoppedMemoryRelease::forCoefficient(toneCoef, rate);
    const double biasScale = std::pow(tone, 2.0) * output;
    lowpassBank.setCorner(LowpassBank::fraction(tone * 10000.0 + 15000.0, rate));

    runAmpFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, tail, settings,
                    amplifiers::kDarkCabinetKernel,
                    [&](const double* dry, const double* r, double* a)
                    {
                        const int letter = parityFlip ? 0 : 1;
                        for (int c = 0; c < 2; ++c)
                        {
                            Channel& ch = channel[c];
                            const double s0 = lowpassBank.apply(1, dry[c], c);
                            // Bias, the same for all three gain stages of this frame.
                            const double delta = s0 - ch.bank1Prev;
                            // Stored only after delta is taken; the other way round delta would be
                            // zero on every frame.
                            ch.bank1Prev = s0;
                            const double bias = (skewSine(delta) * s0) * biasScale;
                            // First gain stage.
                            double v = (s0 * tone) * clipGain;
                            // With toneCoef 0.25, silence gives 0.75 and |v| = 1 gives 1, so
                            // louder frames make the one-poles of the first two stages faster.
                            const double level = unitRange(std::fabs(v) * toneCoef + toneComplement);
                            const double k1 = level * toneCoef;
                            onePole(ch.stage1InLow, v, k1, toneStopped);
                            v = v - ch.stage1InLow;
                            onePole(ch.stage1OutLow, biasSineShape(v, bias), k1, toneStopped);
                            // Second gain stage.
                            double w = lowpassBank.apply(2, ch.stage1OutLow, c) * clipGain;
                            // Halfway from level to 1: a level of 0.75 becomes 0.875, so the
                            // second stage follows loudness half as much as the first.
                            const double k2 = (level + 1.0) * 0.5 * toneCoef;
                            onePole(ch.stage2InLow, w, k2, toneStopped);
                            w = w - ch.stage2InLow;
                            onePole(ch.stage2OutLow, biasSineShape(w, bias), k2, toneStopped);
                            // The mean of this frame and the frames 2, 4 and 6 back.
                            double* h = ch.parity[letter];
                            const double mean = (((ch.stage2OutLow + h[0]) + h[1]) + h[2]) * 0.25;
                            // Shifted oldest first so that no value is overwritten before it
                            // moves, and after the mean, which still needs h[2].
                            h[2] = h[1];
                            h[1] = h[0];
                            h[0] = ch.stage2OutLow;
                            // Third gain stage.
                            const double z = lowpassBank.apply(3, mean, c) * clipGain;
                            // This stage moves by the plain toneCoef, without the level.
                            const double third =
                                toneComplement * ch.stage3OutLow + fixedSineShape(z, bias) * toneCoef;
                            movedOrReleased(ch.stage3OutLow, third, toneStopped);
                            // Output sine, the seed-weighted one-pole and the last bank stage.
                            const double s3 = lowpassBank.apply(4, ch.stage3OutLow, c);
                            const double s4 = lowpassBank.apply(5, std::sin(s3 * output), c);
                            a[c] =
                                lowpassBank.apply(6, finalLowStep(ch.finalLow, s4, r[c], 0.034, output), c);
                        }
                        // Flipped once per frame, after both channels, so that left and right use
                        // the same history and each history sees every second frame.
                        parityFlip = !parityFlip;
                    });
}

template void GlaelPlam::processSamples<float>(float**, float**, int32);
template void GlaelPlam::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GlaelPlam
