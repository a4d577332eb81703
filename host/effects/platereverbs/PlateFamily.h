// The plate family: per channel an input pad, a two-tap mean, a low cut, a level rider
// shared by both channels, a soft clipper and a second low cut; a three-by-three
// all-pass early network; a predelay; a five-by-five tank with a wide band-pass on one
// line of each of its first four stages and two-tap means inside, fed back partly
// across the channels; an output rider, further means, a linear ramp between ticks and
// an output curve. The members differ in their lines and in a few constants and means.
#pragma once

#include "host/effects/shared/BiquadForms.h"
#include "host/effects/shared/PlateReverbCommon.h"
#include "host/effects/shared/OnePole.h"

namespace taviromnivar::platereverb
{
inline double dampingShown(double v)
{
    return v * 10.0;
}
inline double dampingTyped(double v)
{
    return v / 10.0;
}
inline double lowCutShown(double v)
{
    return v * 3.0;
}
inline double lowCutTyped(double v)
{
    return v / 3.0;
}
inline double predelayShown(double v)
{
    return v * v * 0.5;
}
inline double predelayTyped(double seconds)
{
    return std::sqrt(std::max(0.0, 2.0 * seconds));
}

inline constexpr EffectParam kPlateFamilyParams[] = {
    numberParam("InputPad", "", 1.0f),
    numberParam("Damping", "", 0.5f, dampingShown, dampingTyped),
    numberParam("Low Cut", "", 1.0f, lowCutShown, lowCutTyped),
    numberParam("Predelay", "sec", 0.0f, predelayShown, predelayTyped),
    numberParam("Wetness", "", 0.25f),
};

enum class PlateClip
{
    Parabolic,
    ParabolicDoubled,
    None
};

// y = (x + p) / 2, then p = x.
inline double twoTapMean(double x, double& p)
{
    const double y = (x + p) * 0.5;
    p = x;
    return y;
}

inline double parabolicClip(double x)
{
    const double c = std::max(-1.4137166941154, std::min(1.4137166941154, x));
    return (c * 0.5) * (2.8274333882308 - std::fabs(c));
}

inline double outputExpander(double x)
{
    const double w = std::max(-2.8, std::min(2.8, x));
    return (2.0 * w) / (2.8274333882308 - std::fabs(w));
}

// The level a rider moves to after riding y: up while y is small, down once |y|
// exceeds a quarter (sin 4 is negative).
inline double rideStep(double y)
{
    double s = std::fabs(4.0 * y);
    if (s > 1.0) s = 4.0;
    return std::pow(y, 4.0) * std::sin(s);
}

inline double riderLevel(double level)
{
    return std::max(0.0078125, std::min(1.0, level));
}

// A wide band-pass biquad in transposed direct form II: frequency (fraction of the
// tick rate), Q, a0, a1, a2, b1, b2, then s1, s2 left and s1, s2 right.
inline void setBandPass(double (&stage)[11], double frequency, double q)
{
    stage[0] = frequency;
    stage[1] = q;
    bilinearBandpass(bilinearK(frequency), q).storeTo(stage + 2);
}

inline double runBandPass(double (&stage)[11], double x, std::size_t channel)
{
    return transposedStep(stage + 2, stage + 7 + 2 * channel, x);
}

// Each line takes the other two values of the stage before less its own.
inline void threeWayMix(const double (&r)[3], double (&out)[3])
{
    out[0] = (r[2] + r[1]) - r[0];
    out[1] = (r[2] + r[0]) - r[1];
    out[2] = (r[1] + r[0]) - r[2];
}

// What a member supplies:
//   earlyLengths (9, letters A to I), tankLengths (25, letters A to Y);
//   inputMeans (1 or 2), sineInput, lowCutShare, clip;
//   dampingSlope, dampingBase (regenGain = (damping slope + base) 1e-4 + 2.4e-4);
//   lowFrequency, highFrequency (f1 and f4 in Hz at the tick rate), bandQ[4];
//   firstMeanStage (first tank stage, from 0, whose second line is meaned);
//   crossed (how many feedback values cross to the other channel);
//   outputMeans (1 to 3), arcsineOutput.
template <class Derived, class Traits> class PlateFamily : public EffectFrame<Derived, kPlateFamilyParams>
{
public:
    enum
    {
        kInputPad,
        kDamping,
        kLowCut,
        kPredelay,
        kWetness,
        kParamCount
    };

    static constexpr int32 kPredelayCapacity = 24010;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        cycle.beginBlock(overallScale(this->sampleRate));
        const double tickRate = static_cast<double>(this->sampleRate / static_cast<float>(cycle.cycleLength));
        Block block{};
        block.inputPad = static_cast<double>(this->param[kInputPad]);
        block.regenGain =
            (((static_cast<double>(this->param[kDamping]) * Traits::dampingSlope) + Traits::dampingBase) *
             0.0001) +
            0.00024;
        block.lowCutCoef = (((static_cast<double>(this->param[kLowCut]) * 0.3) + 0.04) * 1000.0) / tickRate;
        // Long predelays at tick rates above 48 kHz are held within the rings.
        block.predelayTicks = ringLength(
            std::pow(static_cast<double>(this->param[kPredelay]), 2.0) * 0.5 * tickRate, kPredelayCapacity);
        const double c =
            static_cast<double>(this->param[kWetness]) + static_cast<double>(this->param[kWetness]);
        const double wetGain = std::max(0.0, std::min(1.0, c));
        const double dryGain = std::max(0.0, std::min(1.0, 2.0 - c));

        const double f1 = Traits::lowFrequency / tickRate;
        const double f4 = Traits::highFrequency / tickRate;
        const double frequencies[4] = {f1, (f1 + f1 + f4) / 3.0, (f4 + f1 + f4) / 3.0, f4};
        for (std::size_t stage = 0; stage < 4; ++stage)
            setBandPass(tankFilter[stage], frequencies[stage], Traits::bandQ[stage]);

        processReverbFrames(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                            [&](double& sampleL, double& sampleR)
                            {
                                double wL = networkInput(sampleL);
                                double wR = networkInput(sampleR);
                                cycle.step(wL, wR, [&](double& l, double& r) { tick(block, l, r); });
                                if constexpr (Traits::arcsineOutput)
                                {
                                    wL = std::asin(std::max(-1.0, std::min(1.0, wL)));
                                    wR = std::asin(std::max(-1.0, std::min(1.0, wR)));
                                }
                                else
                                {
                                    wL = outputExpander(wL);
                                    wR = outputExpander(wR);
                                }
                                if (wetGain < 1.0)
                                {
                                    wL *= wetGain;
                                    wR *= wetGain;
                                }
                                if (dryGain < 1.0)
                                {
                                    sampleL *= dryGain;
                                    sampleR *= dryGain;
                                }
                                sampleL = sampleL + wL;
                                sampleR = sampleR + wR;
                            });
    }

protected:
    struct Block
    {
        double inputPad;
        double regenGain;
        double lowCutCoef;
        int32 predelayTicks;
    };

    // The input side of one channel up to its rider: pad, means, shaping, first cut.
    double inputSide(double x, const Block& block, std::size_t channel)
    {
        if (block.inputPad < 1.0) x *= block.inputPad;
        double a = twoTapMean(x, inPrev[0][channel]);
        if constexpr (Traits::inputMeans > 1) a = twoTapMean(a, inPrev[1][channel]);
        if constexpr (Traits::sineInput) a = std::sin(std::max(-1.57079633, std::min(1.57079633, a)));
        double& cut = lowCutA[channel];
        onePoleToward(cut, a, block.lowCutCoef);
        return (a - cut) * Traits::lowCutShare;
    }

    // After the rider: clipper, second cut, mean.
    double shapedInput(double y, const Block& block, std::size_t channel)
    {
        if constexpr (Traits::clip == PlateClip::Parabolic) y = parabolicClip(y);
        if constexpr (Traits::clip == PlateClip::ParabolicDoubled) y = parabolicClip(y + y);
        double& cut = lowCutB[channel];
        onePoleToward(cut, y, block.lowCutCoef);
        y = y - cut;
        return twoTapMean(y, midPrev[channel]);
    }

    void tick(const Block& block, double& valueL, double& valueR)
    {
        // T1 to T4: input side and the shared input rider.
        const double hL = inputSide(valueL, block, 0);
        const double hR = inputSide(valueR, block, 1);
        const double g = riderLevel(gainIn);
        const double ridL = hL * g;
        const double ridR = hR * g;
        // At full level with both steps upward (|4 y| at most 1, where the step y^4 sin|4y|
        // is 0 or more) the level comes out at 1 or above, which the rider holds at 1 when
        // it is next used; nothing else reads it, so the steps need not be formed.
        if (g == 1.0 && std::fabs(4.0 * ridL) <= 1.0 && std::fabs(4.0 * ridR) <= 1.0)
            gainIn = 1.0;
        else
            gainIn = (g + rideStep(ridL)) + rideStep(ridR);

        // T5 to T7.
        const double qL = shapedInput(ridL, block, 0);
        const double qR = shapedInput(ridR, block, 1);

        // T8: early network of all-pass lines.
        double oL[3];
        double oR[3];
        for (std::size_t place = 0; place < 3; ++place)
        {
            oL[place] = earlyL.allpass(leftCell(3, 0, place), qL, 0.5);
            oR[place] = earlyR.allpass(rightCell(3, 0, place), qR, 0.5);
        }
        for (std::size_t stage = 1; stage < 3; ++stage)
        {
            double mixL[3];
            double mixR[3];
            threeWayMix(oL, mixL);
            threeWayMix(oR, mixR);
            for (std::size_t place = 0; place < 3; ++place)
            {
                oL[place] = earlyL.allpass(leftCell(3, stage, place), mixL[place], 0.5);
                oR[place] = earlyR.allpass(rightCell(3, stage, place), mixR[place], 0.5);
            }
        }
        double pL = (oL[1] + oL[0] + oL[2]) * 0.25;
        double pR = (oR[1] + oR[0] + oR[2]) * 0.25;

        // T9: predelay.
        predelay.delay(block.predelayTicks, pL, pR);

        // T10 to T12: the tank.
        double xL[5];
        double xR[5];
        for (std::size_t place = 0; place < 5; ++place)
        {
            xL[place] = tankL.delay(leftCell(5, 0, place), (block.regenGain * feedbackL[place]) + pL);
            xR[place] = tankR.delay(rightCell(5, 0, place), (block.regenGain * feedbackR[place]) + pR);
        }
        for (std::size_t stage = 0; stage < 5; ++stage)
        {
            if (stage < 4)
            {
                xL[0] = runBandPass(tankFilter[stage], xL[0], 0);
                xR[0] = runBandPass(tankFilter[stage], xR[0], 1);
            }
            if (stage >= Traits::firstMeanStage)
            {
                xL[1] = twoTapMean(xL[1], tankPrev[stage][0]);
                xR[1] = twoTapMean(xR[1], tankPrev[stage][1]);
            }
            if (stage == 4) break;
            double mixL[5];
            double mixR[5];
            householderMix(xL, mixL);
            householderMix(xR, mixR);
            for (std::size_t place = 0; place < 5; ++place)
            {
                xL[place] = tankL.delay(leftCell(5, stage + 1, place), mixL[place]);
                xR[place] = tankR.delay(rightCell(5, stage + 1, place), mixR[place]);
            }
        }
        double mixL[5];
        double mixR[5];
        householderMix(xL, mixL);
        householderMix(xR, mixR);
        for (std::size_t i = 0; i < 5; ++i)
        {
            const bool crosses = i < Traits::crossed;
            feedbackL[i] = crosses ? mixR[i] : mixL[i];
            feedbackR[i] = crosses ? mixL[i] : mixR[i];
        }

        // T13: output riders.
        gainOutL = riderLevel(gainOutL);
        gainOutR = riderLevel(gainOutR);
        const double tL = gainOutL * (((xL[0] + xL[1] + xL[2] + xL[3] + xL[4]) * 0.0016) * 0.5);
        const double tR = gainOutR * (((xR[0] + xR[1] + xR[2] + xR[3] + xR[4]) * 0.0016) * 0.5);
        // As at the input: a full level with an upward step stays full.
        if (!(gainOutL == 1.0 && std::fabs(4.0 * tL) <= 1.0)) gainOutL += rideStep(tL);
        if (!(gainOutR == 1.0 && std::fabs(4.0 * tR) <= 1.0)) gainOutR += rideStep(tR);

        // T14: output means.
        valueL = twoTapMean(2.0 * tL, outPrev[0][0]);
        valueR = twoTapMean(2.0 * tR, outPrev[0][1]);
        for (int mean = 1; mean < Traits::outputMeans; ++mean)
        {
            valueL = twoTapMean(valueL, outPrev[mean][0]);
            valueR = twoTapMean(valueR, outPrev[mean][1]);
        }
    }

    double lowCutA[2] = {};
    double lowCutB[2] = {};
    double gainIn = 1.0;
    double gainOutL = 1.0;
    double gainOutR = 1.0;
    Rings<Traits::earlyLengths> earlyL;
    Rings<Traits::earlyLengths> earlyR;
    Rings<Traits::tankLengths> tankL;
    Rings<Traits::tankLengths> tankR;
    SharedRing<kPredelayCapacity> predelay;
    double feedbackL[5] = {};
    double feedbackR[5] = {};
    // The tick ramps and the frames since the last tick.
    UndersamplingCycle<7> cycle;
    double tankFilter[4][11] = {};
    // Means of the second line of each tank stage, left and right; the stages before
    // firstMeanStage keep theirs unused.
    double tankPrev[5][2] = {};
    double outPrev[3][2] = {};
    double inPrev[2][2] = {};
    double midPrev[2] = {};
};
} // namespace taviromnivar::platereverb
