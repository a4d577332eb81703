// The level-following one-pole filters: each channel keeps two smoother states and uses
// them on alternate frames, so each smoother works on every second sample. Away from the
// centre of the second control, the coefficient rises with the magnitude of the input
// (in different measure on either side). The high-pass takes the input less the
// smoother, the low-pass the smoother itself. With the amount moved to 0 the two
// smoothers would stop apart and sound on as a tone at half the rate: they let go instead
// (StoppedMemory.h).
#pragma once

#include "PassFilterFrame.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"

namespace taviromnivar::passfilters
{
// The second control: shown from -1 to 1, typed back.
inline double signedDisplay(double v)
{
    return static_cast<double>(static_cast<float>(v * 2.0 - 1.0));
}
inline double signedFromText(double x)
{
    return static_cast<double>(static_cast<float>((x + 1.0) * 0.5));
}

// The three controls: the amount, the signed shape control and the mix.
constexpr std::array<EffectParam, 3> onePoleControls(const char* amount, float amountDefault,
                                                     const char* shape)
{
    return {numberParam(amount, " ", amountDefault),
            numberParam(shape, " ", 0.5f, signedDisplay, signedFromText), numberParam("Dry/Wet", " ", 1.0f)};
}

// Derived supplies static double amountOf(double control) (before the rate scaling) and
// static constexpr bool kHighpass.
template <class Derived, const auto& Params> class LevelFollowingOnePole : public EffectFrame<Derived, Params>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        double iirAmount = Derived::amountOf(this->param[0]) / overallScale(this->sampleRate);
        double tight = static_cast<double>(this->param[1]) * 2.0 - 1.0;
        iirAmount = tight * iirAmount * tight + iirAmount;
        if (tight > 0.0)
            tight /= 1.5;
        else
            tight /= 3.0;
        iirAmount = std::clamp(iirAmount, 0.0, 1.0);
        const double wet = this->param[2];
        // Over the shape control's range every coefficient is at least a third of the amount:
        // only an amount of 0 stops the smoothers.
        const StoppedMemoryRelease release =
            StoppedMemoryRelease::forCoefficient(iirAmount, this->sampleRate);

        processFrames<T>(
            inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
            [&](double& sampleL, double& sampleR)
            {
                const double cL = coefficient(sampleL, tight, iirAmount);
                const double cR = coefficient(sampleR, tight, iirAmount);
                double& stateL = flip ? iirStateAL : iirStateBL;
                double& stateR = flip ? iirStateAR : iirStateBR;
                stepOrRelease(stateL, sampleL, cL, release);
                stepOrRelease(stateR, sampleR, cR, release);
                const double filteredL = Derived::kHighpass ? sampleL - stateL : stateL;
                const double filteredR = Derived::kHighpass ? sampleR - stateR : stateR;
                flip = !flip;
                if (wet < 1.0)
                {
                    sampleL = (1.0 - wet) * sampleL + wet * filteredL;
                    sampleR = (1.0 - wet) * sampleR + wet * filteredR;
                }
                else
                {
                    sampleL = filteredL;
                    sampleR = filteredR;
                }
            },
            kSilencingFrame);
    }

protected:
    static double coefficient(double x, double tight, double iirAmount)
    {
        const double offset =
            tight > 0.0 ? std::fabs(x) * tight + (1.0 - tight) : (1.0 - std::fabs(x)) * tight + (tight + 1.0);
        return std::clamp(offset, 0.0, 1.0) * iirAmount;
    }

    double iirStateAL = 0.0;
    double iirStateBL = 0.0;
    double iirStateAR = 0.0;
    double iirStateBR = 0.0;
    // Which state set takes the current frame; the first frame uses the A states.
    bool flip = true;
};
} // namespace taviromnivar::passfilters
