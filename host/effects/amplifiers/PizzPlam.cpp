#include "PizzPlam.h"

#include "SharedCabinetKernels.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::PizzPlam
{
TAVIR_REGISTER_EFFECT(PizzPlam, amplifiers::kAmpSimsCategory, 38, true,
                      "PizzPlam is a very flexible amplike thing with a taste for the bizarre.", "2022-11-21",
                      {"Latest"})

template <typename T> void PizzPlam::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace amplifiers;
    const double rate = sampleRate;
    const double gain = param[kGain];
    const double tone = param[kTone];
    const double output = param[kOutput];
    const double dryWet = param[kDryWet];

    const TailSettings settings = startTail(tail, rate, dryWet, output, 0.05, 0.05);

    const double preGain = gain * 3.0;
    const double toneCoef = tone / rate * 22050.0;
    const StoppedMemoryRelease toneStopped = StoppedMemoryRelease::forCoefficient(toneCoef, rate);
    const double halfTone = tone * 0.5;
    const double quarterTone = halfTone * 0.5;
    const double bodyLevel = output * 0.0625;
    const double bodyCoef = bodyLevel / rate * 22050.0;
    const BodyTaps taps = bodyTapsFor(rate);
    lowpassBank.setCorner(LowpassBank::fraction(tone * 10000.0 + 15000.0, rate));

    // The values one gain stage hands the next within a frame: the signal, the stage's
    // bias and its level; the last stage hands on the body coefficient and feed.
    struct Hand
    {
        double y;
        double k;
        double lim;
        double feed;
    };
    // Gain stage `stage` (1 to 4, with what comes before it) of channel c.
    const auto gainStage = [&](int stage, int c, Hand h)
    {
        Channel& ch = channel[c];
        if (stage == 1)
        {
            // Skew: the bias of the gain stages.
            double y = lowpassBank.apply(1, h.y, c);
            const double d = y - ch.skewLast;
            ch.skewLast = y;
            const double sp = skewSine(d) * y;
            const double skew = (sp * tone + sp) * 0.5;
            // Tone trim.
            y = lowpassBank.apply(2, y * tone, c);
            // Gain stage 1, between level-following low cuts.
            const double aa = y * preGain;
            const double lim = unitRange(std::fabs(aa) * toneCoef + (1.0 - toneCoef));
            const double c1 = lim * toneCoef;
            onePole(ch.lowCutIn, aa, c1, toneStopped);
            const double k1 = skew;
            const double v = nestedSineShape(aa - ch.lowCutIn * tone, k1);
            onePole(ch.lowCutOut, v, c1, toneStopped);
            return Hand{v - ch.lowCutOut * tone, k1, lim, 0.0};
        }
        if (stage == 2)
        {
            const double y = lowpassBank.apply(3, h.y, c);
            const double aa = preGain * y;
            const double k2 = h.k * 0.5;
            const double lim2 = (h.lim + 1.0) * 0.5;
            const double c2 = lim2 * toneCoef;
            const double v = nestedSineShape(aa, k2);
            onePole(ch.stageTwoLow, v, c2, toneStopped);
            movedOrReleased(ch.stageTwoOut,
                            (v - halfTone * ch.stageTwoLow) * c2 + (1.0 - c2) * ch.stageTwoOut, toneStopped);
            return Hand{ch.stageTwoOut, k2, lim2, 0.0};
        }
        if (stage == 3)
        {
            const double y = lowpassBank.apply(4, h.y, c);
            const double aa = y * preGain;
            const double k3 = h.k * 0.5;
            const double lim3 = (h.lim + 1.0) * 0.5;
            const double c3 = lim3 * toneCoef;
            const double v = nestedSineShape(aa, k3);
            onePole(ch.stageThreeLow, v, c3, toneStopped);
            movedOrReleased(ch.stageThreeOut,
                            (v - quarterTone * ch.stageThreeLow) * c3 + (1.0 - c3) * ch.stageThreeOut,
                            toneStopped);
            return Hand{ch.stageThreeOut, k3, lim3, 0.0};
        }
        // Gain stage 4 and the feed of the body delay.
        const double y = lowpassBank.apply(5, h.y, c);
        const double aa = y * preGain;
        const double k4 = h.k * 0.5;
        const double lim4 = (h.lim + 1.0) * 0.5;
        const double c4 = lim4 * toneCoef;
        onePole(ch.stageFourOut, singleSineShape(aa, k4), c4, toneStopped);
        const double c5 = lim4 * bodyCoef;
        onePole(ch.bodyFeed, ch.stageFourOut, c5);
        return Hand{ch.stageFourOut, k4, c5, ch.bodyFeed};
    };

    runAmpChunks<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, tail, settings,
                    amplifiers::kBrightCabinetKernel,
                    [&](const double(&dry)[2][kFrameChunk], const double(&r)[2][kFrameChunk],
                        double(&a)[2][kFrameChunk], int32 count)
                    {
                        // Each gain stage keeps its state to itself (the bank stages included) and
                        // takes what the stage before handed it in the same frame, so over the chunk
                        // stage s takes frame n at turn n + s, a turn's stages side by side.
                        Hand hand[2][kFrameChunk];
                        for (int c = 0; c < 2; ++c)
                            for (int32 n = 0; n < count; ++n) hand[c][n] = Hand{dry[c][n], 0.0, 0.0, 0.0};
                        staggeredTurns(4, count,
                                       [&](int32 first, int32 last, int32 turn)
                                       {
                                           for (int32 k = first; k <= last; ++k)
                                               for (int c = 0; c < 2; ++c)
                                                   hand[c][turn - k] = gainStage(k + 1, c, hand[c][turn - k]);
                                       });
                        for (int32 n = 0; n < count; ++n)
                        {
                            // Body delay, one position for both channels.
                            double sum[2];
                            body.feedThree({hand[0][n].feed, hand[1][n].feed}, taps, sum);
                            for (int c = 0; c < 2; ++c)
                            {
                                Channel& ch = channel[c];
                                const double c5 = hand[c][n].lim;
                                // Body mix and low boost.
                                onePole(ch.bodyLow, sum[c], c5);
                                const double m = ch.bodyLow * bodyLevel + hand[c][n].y;
                                onePole(ch.boostLow, m, c5);
                                // Output sine and the seed-weighted one-pole.
                                finalLowStep(ch.finalLow, std::sin((ch.boostLow * gain + m) * output),
                                             r[c][n], 0.04, output);
                                a[c][n] = lowpassBank.apply(6, ch.finalLow, c);
                            }
                            body.toggle();
                        }
                    });
}

template void PizzPlam::processSamples<float>(float**, float**, int32);
template void PizzPlam::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PizzPlam
