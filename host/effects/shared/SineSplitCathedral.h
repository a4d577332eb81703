// A giant space whose network runs on the input integrated over short intervals,
// rebuilt to the host rate by a quadratic Bezier through the last three tick results. A
// predelay, a sine low-band split returned doubled up to 11000 ticks later, and a
// five-by-five tank whose last stage holds a drifting all-pass; its feedback is damped,
// clipped with a level-dependent delay ("Top dB") and scaled by "Regen". The members
// differ in their lines and in a few constants and stages.
#pragma once

#include "PlateReverbCommon.h"

namespace taviromnivar
{
inline double topDbShown(double v)
{
    return (v * 70.0) + 70.0;
}
inline double topDbTyped(double v)
{
    return (v - 70.0) / 70.0;
}

inline constexpr EffectParam kSineSplitParams[] = {
    numberParam("Top dB", "dB", 0.5f, topDbShown, topDbTyped),
    numberParam("Regen", "", 0.5f),
    numberParam("PoarkViark", "", 1.0f),
    numberParam("Predlay", "", 0.0f),
    numberParam("Wetness", "", 0.25f),
};

// Traits: tankLengths (25, letters A to Y, rows of the grid; U is the all-pass line),
// splitGain (the sine split's input scale), dampNumerator (the feedback low-pass is
// dampNumerator / tick step, at most 1), doubleDamping (paths 2 to 5 pass two low-pass
// stages rather than one), outputNumerator (the output low-pass is outputNumerator /
// overallScale), outputLift (the tick output gets a sine low-band lift), blendBelow
// (how the drifting all-pass taps while its sine is negative, see AllpassDrift).
template <class Derived, class Traits>
class SineSplitCathedral : public EffectFrame<Derived, kSineSplitParams>
{
public:
    enum
    {
        kTopDb,
        kRegen,
        kPoarkViark,
        kPredlay,
        kWetness,
        kParamCount
    };

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double overallscale = overallScale(this->sampleRate);
        const double topDb = static_cast<double>(this->param[kTopDb]);
        const double regen = static_cast<double>(this->param[kRegen]);
        const double poarkViark = static_cast<double>(this->param[kPoarkViark]);
        const double wetness = static_cast<double>(this->param[kWetness]);

        Block block{};
        block.clipScale = std::pow(10.0, ((topDb * 70.0) + 70.0) / 20.0) * 7.5e-08 * overallscale * 2.5e-05;
        block.regenGain = (1.0 - std::pow(1.0 - regen, 3.0)) * 0.00029;
        const int32 tickRatio =
            truncateToInt(1.0 / std::min(1.0, std::max(0.0005, poarkViark / overallscale)));
        const double tickStep = 1.0 / static_cast<double>(tickRatio);
        block.dampCoef = std::min(1.0, Traits::dampNumerator / tickStep);
        const double outputCoef = Traits::outputNumerator / overallscale;
        const float predelaySpan = this->param[kPredlay] * 15000.0f;
        block.predelayTicks = ringLength(static_cast<double>(predelaySpan) * tickStep, 15000);
        block.bassTicks = ringLength(tickStep * 11000.0, 11000);
        const double wetAmount = 2.0 * wetness;
        const double wet = std::max(0.0, wetAmount <= 1.0 ? wetAmount * wetAmount : 1.0);
        const double dry = std::max(0.0, std::min(1.0, 2.0 - (2.0 * wetness)));
        if (sampleFrames <= 0) return;
        // A new "Top dB" scales what the level delays take in from here on; what they hold
        // leaves at the level it went in at, rather than read back through the new scale
        // (a jump from the top to the bottom would lift it some 70 dB).
        const double ratio = clipScale.ratioTo(block.clipScale);
        if (ratio != 1.0)
            for (std::size_t k = 0; k < 5; ++k)
            {
                levelDelayL[k].carry(ratio);
                levelDelayR[k].carry(ratio);
            }

        processReverbFrames(
            inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
            [&](double& sampleL, double& sampleR)
            {
                const double inL = sampleL;
                const double inR = sampleR;
                tickPhase = tickPhase + tickStep;
                tickSumL = tickSumL + ((networkInput(inL) + lastInputL) * tickStep);
                tickSumR = tickSumR + ((networkInput(inR) + lastInputR) * tickStep);
                lastInputL = networkInput(inL);
                lastInputR = networkInput(inR);
                if (tickPhase > 1.0)
                {
                    tickPhase = 0.0;
                    tick(block);
                }

                const double m = tickPhase;
                const double bL =
                    std::max(-1.0, std::min(1.0, bezierThree(tickOutCL, tickOutBL, tickOutAL, m) * 0.125));
                const double bR =
                    std::max(-1.0, std::min(1.0, bezierThree(tickOutCR, tickOutBR, tickOutAR, m) * 0.125));
                const double yL = twoPoleLowpass(bL, outputCoef, outputFilter[0], outputFilter[1]);
                const double yR = twoPoleLowpass(bR, outputCoef, outputFilter[2], outputFilter[3]);
                sampleL = (inL * dry) + (yL * wet);
                sampleR = (inR * dry) + (yR * wet);
            });
    }

protected:
    static constexpr std::size_t kLineU = 20;

    struct Block
    {
        double clipScale;
        double regenGain;
        double dampCoef;
        int32 predelayTicks;
        int32 bassTicks;
    };

    void tick(const Block& block)
    {
        // 1. Predelay.
        double pL = tickSumL;
        double pR = tickSumR;
        predelay.delay(block.predelayTicks, pL, pR);

        // 2, 3. Bass split, and its return doubled from the bass delay.
        double yL = pL * Traits::splitGain;
        double yR = pR * Traits::splitGain;
        sineChain(yL, yR, inSineL, inSineR);
        const double mL = 16.0 * clampQuarter(-yL);
        const double mR = 16.0 * clampQuarter(-yR);
        double mOldL = mL;
        double mOldR = mR;
        bassDelay.delay(block.bassTicks, mOldL, mOldR);
        const double iL = (pL - mL) + (2.0 * mOldL);
        const double iR = (pR - mR) + (2.0 * mOldR);

        // 4.–6. The tank: stage 1 with the feedback of the previous tick, stages 2 to 5
        // through the mix; line U is an all-pass line.
        double zL[5];
        double zR[5];
        walkFiveLineTank(tankL, tankR, feedbackL, feedbackR, block.regenGain, iL, iR, kLineU, zL, zR);

        // 7. Modulation of the all-pass.
        zL[0] = driftL.tap(zL[0], this->ditherSeedL, Traits::blendBelow);
        zR[4] = driftR.tap(zR[4], this->ditherSeedR, Traits::blendBelow);

        // 8. Feedback: damped, clipped with its level delay; element 1 crosses.
        double o[5];
        double r[5];
        householderMix(zL, o);
        householderMix(zR, r);
        const double damp = block.dampCoef;
        double* f1 = feedbackFilter[0];
        feedbackL[0] = levelDelayL[0].apply(twoPoleLowpass(r[0], damp, f1[0], f1[1]), block.clipScale);
        feedbackR[0] = levelDelayR[0].apply(twoPoleLowpass(o[0], damp, f1[2], f1[3]), block.clipScale);
        for (std::size_t k = 1; k < 5; ++k)
        {
            double* f = feedbackFilter[k];
            double left = twoPoleLowpass(o[k], damp, f[0], f[1]);
            double right = twoPoleLowpass(r[k], damp, f[2], f[3]);
            if (Traits::doubleDamping)
            {
                left = twoPoleLowpass(left, damp, f[4], f[5]);
                right = twoPoleLowpass(right, damp, f[6], f[7]);
            }
            feedbackL[k] = levelDelayL[k].apply(left, block.clipScale);
            feedbackR[k] = levelDelayR[k].apply(right, block.clipScale);
        }

        // 9. Tick output, with its low-band lift where there is one, into the history.
        const double sL = (zL[0] + zL[1] + zL[2] + zL[3] + zL[4]) * 0.0008;
        const double sR = (zR[0] + zR[1] + zR[2] + zR[3] + zR[4]) * 0.0008;
        double newL = sL;
        double newR = sR;
        if (Traits::outputLift)
        {
            double tL = sL * 0.00186;
            double tR = sR * 0.00186;
            sineChain(tL, tR, outSineL, outSineR);
            newL = sL + (32.0 * clampQuarter(-tL));
            newR = sR + (32.0 * clampQuarter(-tR));
        }
        tickOutCL = tickOutBL;
        tickOutBL = tickOutAL;
        tickOutAL = newL;
        tickOutCR = tickOutBR;
        tickOutBR = tickOutAR;
        tickOutAR = newR;
        tickSumL = 0.0;
        tickSumR = 0.0;
    }

    Rings<Traits::tankLengths> tankL;
    Rings<Traits::tankLengths> tankR;
    SharedRing<15000> predelay;
    SharedRing<11000> bassDelay;
    double feedbackL[5] = {};
    double feedbackR[5] = {};
    double feedbackFilter[5][40] = {};
    double outputFilter[40] = {};
    AllpassDrift driftL;
    AllpassDrift driftR{kQuarterPi};
    double inSineL[3] = {};
    double inSineR[3] = {};
    double outSineL[3] = {};
    double outSineR[3] = {};
    LevelDelay levelDelayL[5];
    LevelDelay levelDelayR[5];
    HeldScale clipScale; // the scale the level delays' rings were written at
    // The Bezier undersampling: newest (A) to oldest (C) tick output.
    double tickOutAL = 0.0;
    double tickOutAR = 0.0;
    double tickOutBL = 0.0;
    double tickOutBR = 0.0;
    double tickOutCL = 0.0;
    double tickOutCR = 0.0;
    double lastInputL = 0.0;
    double lastInputR = 0.0;
    double tickSumL = 0.0;
    double tickSumR = 0.0;
    double tickPhase = 1.0;
};
} // namespace taviromnivar
