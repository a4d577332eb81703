// The variable-slope pass filters: up to four one-pole stages in series, each made of
// two interleaved half-rate smoothers, with the last stage faded in by the fraction of
// the "Poles" control so the slope changes smoothly. The coefficient follows the level
// of the input as the second control sets.
#pragma once

#include "OnePoleCommon.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"

namespace taviromnivar::passfilters
{
inline double polesDisplay(double v)
{
    return static_cast<double>(static_cast<float>(v * 4.0));
}
inline double polesFromText(double x)
{
    return static_cast<double>(static_cast<float>(x * 0.25));
}

constexpr std::array<EffectParam, 4> variableSlopeControls(const char* amount, const char* shape)
{
    return {numberParam(amount, "", 0.0f), numberParam(shape, "", 0.5f, signedDisplay, signedFromText),
            numberParam("Poles", "", 0.25f, polesDisplay, polesFromText), numberParam("Dry/Wet", "", 1.0f)};
}

inline constexpr double kLeastCoefficient = 0.0000001;

// Derived supplies static void shape(double amount, double shape, double& iirAmount,
// double& tight) (the block-start law of the first two controls, before the limits)
// and static constexpr bool kHighpass.
template <class Derived, const auto& Params> class VariableSlope : public EffectFrame<Derived, Params>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        double iirAmount = 0.0;
        double tight = 0.0;
        Derived::shape(this->param[0], this->param[1], iirAmount, tight);
        const double stages = static_cast<double>(this->param[2]) * 4.0;
        double amount[4] = {0.0, 0.0, 0.0, 0.0};
        if (stages < 1.0)
            amount[0] = stages;
        else if (stages < 2.0)
            amount[0] = 1.0, amount[1] = stages - 1.0;
        else if (stages < 3.0)
            amount[0] = amount[1] = 1.0, amount[2] = stages - 2.0;
        else
            amount[0] = amount[1] = amount[2] = 1.0, amount[3] = stages - 3.0;
        const double wet = this->param[3];
        carriedIntoStop(iirAmount);
        // Each smoother takes every other frame.
        const SilentLetGo letGo = SilentLetGo::at(this->sampleRate, 2);

        processFrames<T>(
            inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
            [&](double& sampleL, double& sampleR)
            {
                const double yL = stagesOf(sampleL, iirAmount, tight, amount, iirStateL,
                                           letGoShare(sampleL, tight, stillL, letGo), letGo);
                const double yR = stagesOf(sampleR, iirAmount, tight, amount, iirStateR,
                                           letGoShare(sampleR, tight, stillR, letGo), letGo);
                if (wet != 1.0)
                {
                    sampleL = (1.0 - wet) * sampleL + wet * yL;
                    sampleR = (1.0 - wet) * sampleR + wet * yR;
                }
                else
                {
                    sampleL = yL;
                    sampleR = yR;
                }
                flip = !flip;
            },
            kSilencingFrame);
    }

protected:
    // The share of the coefficient the level of a sample gives.
    static double levelShare(double x, double tight)
    {
        return tight > 0.0 ? std::fabs(x) * tight + (1.0 - tight)
                           : (1.0 - std::fabs(x)) * tight + (tight + 1.0);
    }

    // At either end of the second control the coefficient follows the level all the way
    // down: silence brings it to its floor, where the smoothers move by a ten-millionth of
    // the amount a frame, and they would hold what they last had, their two interleaved
    // halves a tone at half the rate, for minutes after the input. Once the level has held
    // it at that floor for the silent stretch they let go of it gently (SilentLetGo,
    // StoppedMemory.h); until then they play out as they always did, and while sound plays
    // nothing changes.
    //
    // Smoothers a move has carried into a stop (carriedIntoStop) let go in the same way once
    // the input itself is silent: what they were carried to, the spread the setting holds
    // after endless noise, lies far above what a second of sound leaves in them held from
    // the start (after a move of the first control from 1 to its bottom, -100 dBFS six
    // seconds after the input against -144), and at a time constant beyond a second they
    // would hold it for minutes.
    //
    // The share of the let-go at this frame of the channel; 0 while it does not let go.
    double letGoShare(double x, double tight, StillRun& still, const SilentLetGo& letGo) const
    {
        const bool quiet =
            levelShare(x, tight) < kLeastCoefficient || (carriedStop && std::fabs(x) < kSilentSample);
        still.step(quiet, letGo.longest());
        return letGo.shareAt(still);
    }

    // One channel through the stages that run, the coefficient taken from its dry sample.
    double stagesOf(double x, double iirAmount, double tight, const double* amount, double* states,
                    double letGoShare, const SilentLetGo& letGo)
    {
        const double c = std::clamp(levelShare(x, tight), kLeastCoefficient, 1.0) * iirAmount;
        double y = x;
        for (int k = 0; k < 4; ++k)
        {
            const double a = amount[k];
            if (!(a > 0.0)) continue;
            double& s = states[2 * k + (flip ? 0 : 1)];
            onePoleToward(s, y, c);
            if (letGoShare > 0.0) SilentLetGo::apply(s, letGo.forMemory(letGoShare, c));
            if constexpr (Derived::kHighpass)
                y = (y - s) * a + (1.0 - a) * y;
            else
                y = y * (1.0 - a) + s * a;
        }
        return y;
    }

    // A move of the first control down to where the smoothers all but stop (a time
    // constant beyond a second, at the bottom of its range 200 s) would leave them holding
    // what the faster setting had let in: after the input, an offset of up to half of full
    // scale, and its two interleaved halves a tone at half the rate, for minutes. What they
    // hold is carried instead to the spread the new setting gives them, as a one-pole's
    // state under white noise stands (its variance c / (2 - c)), so that they hold no more
    // than that setting lets in when held from the start. A move within the range where
    // they move is left as it was, and so is every setting held.
    void carriedIntoStop(double iirAmount)
    {
        const double before = heldAmount;
        heldAmount = iirAmount;
        if (!(iirAmount * static_cast<double>(this->sampleRate) < 1.0)) carriedStop = false;
        if (!(before > 0.0) || !(iirAmount < before) ||
            !(iirAmount * static_cast<double>(this->sampleRate) < 1.0))
            return;
        const double ratio = std::sqrt(iirAmount * (2.0 - before) / (before * (2.0 - iirAmount)));
        if (!std::isfinite(ratio)) return;
        carriedStop = true;
        for (double& s : iirStateL) s *= ratio;
        for (double& s : iirStateR) s *= ratio;
    }
    double iirStateL[8] = {};
    double iirStateR[8] = {};
    // The smoothers' amount of the block before (0 before the first).
    double heldAmount = 0.0;
    // Whether a move has carried the smoothers into a stop they are still in.
    bool carriedStop = false;
    // Of each channel, the frames in a row at which the level has held the coefficient at
    // its floor.
    StillRun stillL;
    StillRun stillR;
    // Which state of each stage takes the current frame; the first frame uses the even ones.
    bool flip = true;
};
} // namespace taviromnivar::passfilters
