// The plates that run their network in ticks set by "PoarkViark": the input is summed
// between ticks and the output rebuilt by a quadratic Bezier through the last three
// tick results. A predelay and a sine chain whose clipped low band returns doubled
// after a long bass ring feed two cross-coupled five-by-five networks; one line of each
// last stage is an all-pass with a drifting tap, and the feedback passes a
// signal-dependent bend and a two-tap damping. The members differ in their constants.
#pragma once

#include "host/effects/shared/PlateReverbCommon.h"
#include "host/effects/shared/StoppedMemory.h"

namespace taviromnivar::platereverb
{
inline constexpr EffectParam kBezierPlateParams[] = {
    numberParam("Input", "", 1.0f),   numberParam("Regen", "", 0.5f),    numberParam("PoarkViark", "", 1.0f),
    numberParam("Predlay", "", 0.0f), numberParam("Wetness", "", 0.25f),
};

// What a member of the series supplies:
//   static constexpr std::array<int32, 25> tankLengths;   letters A to Y, U the all-pass
//   static constexpr int32 bassCapacity;                  longest bass ring
//   static double dampCoef(double regen);
//   static double regenGain(double regen);
template <class Derived, class Constants> class BezierPlate : public EffectFrame<Derived, kBezierPlateParams>
{
public:
    enum
    {
        kInput,
        kRegen,
        kPoarkViark,
        kPredlay,
        kWetness,
        kParamCount
    };

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double overallscale = overallScale(this->sampleRate);
        const double input = static_cast<double>(this->param[kInput]);
        const double regen = static_cast<double>(this->param[kRegen]);
        const double wetness = static_cast<double>(this->param[kWetness]);

        Block block{};
        const double r =
            std::min(std::max(static_cast<double>(this->param[kPoarkViark]) / overallscale, 0.0005), 1.0);
        const double tickStep = 1.0 / static_cast<double>(std::max(1, truncateToInt(1.0 / r)));
        const float predelaySpan = this->param[kPredlay] * 16000.0f;
        block.predelayTicks = ringLength(static_cast<double>(predelaySpan) * tickStep, kPredelayCapacity);
        block.bassTicks =
            ringLength(tickStep * static_cast<double>(Constants::bassCapacity), Constants::bassCapacity);
        block.bendDepth = std::pow(1.0 - regen, 3.0) * -1e-7;
        block.bendScale = (std::pow(regen, 2.0) * 24.448) + 39.552;
        // At the top of Regen the bend has no depth and its states no loss: held there from
        // the start they stay 0, but what a lower Regen left in them would bend the loop for
        // ever and lock it into a tone on an offset. They let go of it instead, one use per
        // tick.
        block.bendRelease =
            StoppedMemoryRelease::forCoefficient(block.bendDepth, this->sampleRate * tickStep);
        block.dampCoef = Constants::dampCoef(regen);
        block.regenGain = Constants::regenGain(regen);
        const double c = 2.0 * wetness;
        const double wetGain = std::max(0.0, c > 1.0 ? 1.0 : c * c);
        const double dryGain = std::max(0.0, std::min(1.0, 2.0 - c));
        if (sampleFrames <= 0) return;

        processReverbFrames(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                            [&](double& sampleL, double& sampleR)
                            {
                                double dryL = sampleL;
                                double dryR = sampleR;
                                double xL = networkInput(sampleL);
                                double xR = networkInput(sampleR);
                                if (input < 1.0)
                                {
                                    xL *= input;
                                    xR *= input;
                                }
                                tickSumL += (xL + lastInputL) * tickStep;
                                lastInputL = xL;
                                tickSumR += (xR + lastInputR) * tickStep;
                                lastInputR = xR;
                                tickPhase += tickStep;
                                if (tickPhase > 1.0) tick(block);

                                double wL = bezierThree(tickOutCL, tickOutBL, tickOutAL, tickPhase) * 0.125;
                                double wR = bezierThree(tickOutCR, tickOutBR, tickOutAR, tickPhase) * 0.125;
                                wL = std::max(-1.0, std::min(1.0, wL));
                                wR = std::max(-1.0, std::min(1.0, wR));
                                if (wetGain < 1.0)
                                {
                                    wL *= wetGain;
                                    wR *= wetGain;
                                }
                                if (dryGain < 1.0)
                                {
                                    dryL *= dryGain;
                                    dryR *= dryGain;
                                }
                                sampleL = dryL + wL;
                                sampleR = dryR + wR;
                            });
    }

protected:
    static constexpr int32 kPredelayCapacity = 16000;
    static constexpr std::size_t kLineU = 20;

    struct Block
    {
        int32 predelayTicks;
        int32 bassTicks;
        double bendDepth;
        double bendScale;
        StoppedMemoryRelease bendRelease;
        double dampCoef;
        double regenGain;
    };

    // The bend and then the damping of one feedback value.
    static double bendAndDamp(double v, double& bend, double& last, const Block& block)
    {
        if (std::fabs(v) < 2000.0)
        {
            v = ((v + v) * v * bend) + v;
            bend = ((v - std::sin(v)) * block.bendDepth) + bend;
        }
        if (block.bendRelease.releases()) block.bendRelease.apply(bend);
        bend = std::sin(bend * 0.015625) * block.bendScale;
        const double damped = ((1.0 - block.dampCoef) * v) + (block.dampCoef * last);
        last = v;
        return damped;
    }

    void tick(const Block& block)
    {
        tickPhase = 0.0;

        // Predelay, then the mean with the previous tick's predelay output.
        double pL = tickSumL;
        double pR = tickSumR;
        predelay.delay(block.predelayTicks, pL, pR);
        double vL = (pL + lastPredelayL) * 0.125;
        lastPredelayL = pL;
        double vR = (pR + lastPredelayR) * 0.125;
        lastPredelayR = pR;

        // Sine chain: its clipped low band leaves now and returns doubled later.
        double yL = vL * 0.00187;
        double yR = vR * 0.00187;
        sineChain(yL, yR, inSineL, inSineR);
        const double qL = 16.0 * clampQuarter(-yL);
        const double qR = 16.0 * clampQuarter(-yR);
        double bassL = qL;
        double bassR = qR;
        bassDelay.delay(block.bassTicks, bassL, bassR);
        vL -= qL;
        vR -= qR;
        const double eL = (2.0 * bassL) + vL;
        const double eR = (2.0 * bassR) + vR;

        // The two networks; line U of each last stage is an all-pass.
        double zL[5];
        double zR[5];
        walkFiveLineTank(tankL, tankR, feedbackL, feedbackR, block.regenGain, eL, eR, kLineU, zL, zR);
        zL[0] = driftL.tap(zL[0], this->ditherSeedL, true);
        zR[4] = driftR.tap(zR[4], this->ditherSeedR, true);

        // Cross feedback, bent and damped.
        double mixL[5];
        double mixR[5];
        householderMix(zL, mixL);
        householderMix(zR, mixR);
        for (std::size_t i = 0; i < 5; ++i)
        {
            feedbackR[i] = bendAndDamp(mixL[i], feedbackBendR[i], feedbackLastR[i], block);
            feedbackL[i] = bendAndDamp(mixR[i], feedbackBendL[i], feedbackLastL[i], block);
        }

        tickOutCL = tickOutBL;
        tickOutBL = tickOutAL;
        tickOutAL = (zL[0] + zL[1] + zL[2] + zL[3] + zL[4]) * 0.0016;
        tickOutCR = tickOutBR;
        tickOutBR = tickOutAR;
        tickOutAR = (zR[0] + zR[1] + zR[2] + zR[3] + zR[4]) * 0.0016;
        tickSumL = 0.0;
        tickSumR = 0.0;
    }

    Rings<Constants::tankLengths> tankL;
    Rings<Constants::tankLengths> tankR;
    SharedRing<kPredelayCapacity> predelay;
    SharedRing<Constants::bassCapacity> bassDelay;
    double feedbackL[5] = {};
    double feedbackR[5] = {};
    double feedbackLastL[5] = {};
    double feedbackLastR[5] = {};
    double feedbackBendL[5] = {};
    double feedbackBendR[5] = {};
    AllpassDrift driftL;
    AllpassDrift driftR{kQuarterPi};
    double inSineL[3] = {};
    double inSineR[3] = {};
    // The Bezier undersampling: newest (A) to oldest (C) tick output.
    double tickOutAL = 0.0;
    double tickOutAR = 0.0;
    double tickOutBL = 0.0;
    double tickOutBR = 0.0;
    double tickOutCL = 0.0;
    double tickOutCR = 0.0;
    double lastInputL = 0.0;
    double lastInputR = 0.0;
    double lastPredelayL = 0.0;
    double lastPredelayR = 0.0;
    double tickSumL = 0.0;
    double tickSumR = 0.0;
    double tickPhase = 1.0;
};
} // namespace taviromnivar::platereverb
