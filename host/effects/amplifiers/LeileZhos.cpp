/*
 * Turns two bass pickups into one signal, sent to both outputs. processSamples works in chunks of
 * three passes: the first runs both chains frame by frame and collects the values due for the
 * cabinets, the second runs the two cabinets over them, and the third spreads the results over the
 * frames, mixes them and calls recoveryClip. The first pass counts with copies of the rate counter
 * and the seeds, and the third moves the members through the same sequence, so the counting in
 * both must stay in step.
 */
#include "LeileZhos.h"

#include <algorithm>

#include "SharedCabinetKernels.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::LeileZhos
{
TAVIR_REGISTER_EFFECT(LeileZhos, amplifiers::kAmpSimsCategory, 34, false,
                      "LeileZhos is a flexible but aggressive bass tone for dual pickups.", "2023-09-17",
                      {"Latest"})

namespace
{
constexpr double kClipCeiling = 0.9549925859;

} // namespace

// A clip that eases into and out of its ceiling over the following samples; it sends
// out the value of the previous call.
double LeileZhos::recoveryClip(double x)
{
    // The last call clipped, so the held value is bent before it goes out: 0.7390851 and 0.2609148
    // add up to about 1, and the added constants are the ceiling times one of them. Held 0 and two
    // inputs of 2 send out 0, then 0.7708, with 0.9069 held for the next call.
    if (wasPosClip)
    {
        if (x < clipLast)
            clipLast = 0.7058208 + x * 0.2609148;
        else
            clipLast = 0.2491717 + clipLast * 0.7390851;
    }
    wasPosClip = false;
    if (x > kClipCeiling)
    {
        // The sample is replaced by a blend of the ceiling and the held value, and the flag makes
        // the next call finish the easing.
        wasPosClip = true;
        x = 0.7058208 + clipLast * 0.2609148;
    }
    if (wasNegClip)
    {
        if (x > clipLast)
            clipLast = x * 0.2609148 - 0.7058208;
        else
            clipLast = clipLast * 0.7390851 - 0.2491717;
    }
    wasNegClip = false;
    if (x < -kClipCeiling)
    {
        wasNegClip = true;
        x = clipLast * 0.2609148 - 0.7058208;
    }
    // The held value goes out one call late because its final shape depends on the sample that
    // follows it.
    const double result = clipLast;
    clipLast = x;
    return result;
}

template <typename T> void LeileZhos::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace amplifiers;
    const double rate = sampleRate;
    const double drive = param[kDrive];
    const double tone = param[kTone];

    const int32 rateDivisor = divisorForRate(rate);
    // The loops test the counter for equality with the divisor, so a counter left beyond a divisor
    // that has since become smaller would never match.
    limitCounter(rateCounter, rateDivisor);
    // A drive of 0.5 gives a gain of 1 on the left and 4 on the right.
    const double gainL = std::pow(drive + 0.5, 2.0);
    const double gainR = gainL * 4.0;
    const double toneR = tone * 0.6 + 0.2;
    // A tone of 0.5 gives 0.5 on the right and 0.309 on the left.
    const double toneL = toneR * 0.618;
    const double toneRSquared = std::pow(toneR, 2.0);
    const double coefR = toneR / rate * 22050.0;
    const double coefL = toneL / rate * 22050.0;
    const double bodyCoef = 0.0625 / rate * 22050.0;
    const BodyTaps taps = bodyTapsFor(rate);
    lowpassBank.setCorner(LowpassBank::fraction(toneR * 10000.0 + 15000.0, rate));

    T* inL = inputs[0];
    T* inR = inputs[1];
    T* outL = outputs[0];
    T* outR = outputs[1];
    // Over a chunk: every frame's chains in order, the cabinet runs of the chunk
    // together (cabinetRuns), then every frame's slots, averagers, mix and clip in order.
    // The chains read their inputs with the seeds each frame sees, followed here.
    for (int32 start = 0; start < sampleFrames; start += kFrameChunk)
    {
        const int32 count = std::min(kFrameChunk, sampleFrames - start);
        double runL[kFrameChunk] = {};
        double runR[kFrameChunk] = {};
        int32 runs = 0;
        int32 counter = rateCounter;
        // The members stay at the chunk's first frame until the last pass advances them, once per
        // frame as here.
        uint32 frameSeedL = ditherSeedL;
        uint32 frameSeedR = ditherSeedR;
        for (int32 i = start; i < start + count; ++i)
        {
            const double inputL = readInput(inL[i], frameSeedL);
            const double inputR = readInput(inR[i], frameSeedR);

            // Left chain.
            const double a = lowpassBank.apply(1, inputL, 0);
            const double slewL = a - slewLastL;
            slewLastL = a;
            const double pl = skewSine(slewL) * a;
            const double biasL = (pl * toneL + pl) * 0.5;
            double x = lowpassBank.apply(2, a * toneL, 0);
            x = x * gainL;
            const double levelL = unitRange(std::fabs(x) * coefL + (1.0 - coefL));
            double c = coefL * levelL;
            // The one-pole moves first, then toneL times its value is taken off, which cuts the
            // lows only in part.
            onePole(stage2PreL, x, c);
            double z = nestedSineShape(x - stage2PreL * toneL, biasL);
            onePole(stage2PostL, z, c);
            const double out = z - stage2PostL * toneL;
            x = lowpassBank.apply(3, out, 0) * gainL;
            // Each later stage goes half the remaining way to 1, so a levelL of 0.6 leads to 0.8,
            // 0.9 and 0.95, while the bias halves from stage to stage.
            const double level3 = (levelL + 1.0) * 0.5;
            c = coefL * level3;
            z = nestedSineShape(x, biasL * 0.5);
            onePole(stage3LowL, z, c);
            onePole(stage3OutL, z - stage3LowL * toneL, c);
            x = lowpassBank.apply(4, stage3OutL, 0) * gainL;
            const double level4 = (level3 + 1.0) * 0.5;
            c = coefL * level4;
            z = nestedSineShape(x, biasL * 0.25);
            onePole(stage4LowL, z, c);
            onePole(stage4OutL, z - stage4LowL * toneL, c);
            x = lowpassBank.apply(5, stage4OutL, 0) * gainL;
            const double level5 = (level4 + 1.0) * 0.5;
            c = coefL * level5;
            const double cb = bodyCoef * level5;
            z = singleSineShape(x, biasL * 0.125);
            onePole(stage5LowL, z, c);
            onePole(stage5OutL, stage5LowL, cb);
            const int32 n = body.claim();
            body.write(0, n, stage5OutL);
            const double t = body.sumThree(0, n, taps);
            body.step(n);
            onePole(bodyLowL, t, cb);
            const double q = bodyLowL * 0.0625 + stage5LowL;
            // bodyOutL trails q and is added to it, which lifts the lows: a q that stays at 0.3
            // brings the sine's argument close to 0.6.
            onePole(bodyOutL, q, cb);
            const double chainL = lowpassBank.apply(6, std::sin(q + bodyOutL), 0);

            // Right chain.
            const double b = lowpassBank.apply(1, inputR, 1);
            const double slewR = b - slewLastR;
            slewLastR = b;
            const double biasR = skewSine(slewR) * b * toneRSquared;
            x = b * toneR * gainR;
            const double levelR = unitRange(std::fabs(x) * coefR + (1.0 - coefR));
            c = coefR * levelR;
            onePole(inputLowR, x, c);
            onePole(inputOutR, biasSineShape(x - inputLowR, biasR), c);
            x = lowpassBank.apply(2, inputOutR, 1) * gainR;
            const double c2 = coefR * (levelR + 1.0) * 0.5;
            onePole(stage2LowR, x, c2);
            onePole(stage2OutR, biasSineShape(x - stage2LowR, biasR), c2);
            // The flag of the left chain's body delay also picks the history here, so m is the
            // mean of this frame and those 2, 4 and 6 back.
            double* h = combHistory[body.flip ? 0 : 1];
            h[3] = h[2];
            h[2] = h[1];
            h[1] = h[0];
            h[0] = stage2OutR;
            const double m = (h[0] + h[1] + h[2] + h[3]) * 0.25;
            x = lowpassBank.apply(3, m, 1) * gainR;
            onePole(stage3OutR, fixedSineShape(x, biasR), coefR);
            const double y = std::sin(lowpassBank.apply(4, stage3OutR, 1));
            const double chainR = lowpassBank.apply(6, lowpassBank.apply(5, y, 1), 1);

            // Must follow both chains, since the right one still reads the flag above.
            body.toggle();
            counter = counter + 1;
            // With a divisor of 2 the cabinets get every second frame's chain values; the filters
            // above still run on every frame.
            if (counter == rateDivisor)
            {
                runL[runs] = chainL;
                runR[runs] = chainR;
                ++runs;
                counter = 0;
            }
            advanceSeeds(frameSeedL, frameSeedR);
        }
        double avgL[kFrameChunk];
        double avgR[kFrameChunk];
        cabinetRuns(cabinetL, runL, runs, amplifiers::kBrightCabinetKernel, avgL);
        cabinetRuns(cabinetR, runR, runs, amplifiers::kDarkCabinetKernel, avgR);
        int32 run = 0;
        for (int32 i = start; i < start + count; ++i)
        {
            const int32 k = rateCounter;
            rateCounter = k + 1;
            double vL;
            double vR;
            // Between runs a frame takes a slot filled by the latest run. With a divisor of 2, the
            // frame that completes the count fills the slots and takes slot 0, and the next takes
            // slot 1.
            if (rateCounter != rateDivisor)
            {
                vL = rateL.slots[k + 1];
                vR = rateR.slots[k + 1];
            }
            else
            {
                rateL.fill(rateDivisor, avgL[run]);
                rateR.fill(rateDivisor, avgR[run]);
                ++run;
                rateCounter = 0;
                vL = rateL.slots[0];
                vR = rateR.slots[0];
            }
            vL = rateL.average(rateDivisor, vL);

            // The two chains in equal parts, limited, then the recovering clip.
            double mix = vR * 0.5 + vL * 0.5;
            // Bounds what one recovery step can do: after a positive clip an input of -4 gives
            // about -0.34, but -10 would give -1.9, beyond full scale.
            mix = mix > 4.0 ? 4.0 : mix;
            mix = mix < -4.0 ? -4.0 : mix;
            const double result = recoveryClip(mix);

            advanceSeeds(ditherSeedL, ditherSeedR);
            outL[i] = static_cast<T>(finishSample<T>(result, ditherSeedL));
            outR[i] = static_cast<T>(finishSample<T>(result, ditherSeedR));
        }
    }
}

template void LeileZhos::processSamples<float>(float**, float**, int32);
template void LeileZhos::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::LeileZhos
