// The resonant low-passes built from level-and-trend smoothing: up to Stages stages in
// series, each following its input with a smoothed level and a smoothed trend, the last
// stage faded in by the fraction of "Poles". The trend's feedback gives the resonance.
#pragma once

#include "host/StereoPair.h"

#include "PassFilterFrame.h"

namespace taviromnivar::passfilters
{
// One stage's smoothed level and trend.
struct LevelTrend
{
    double level = 0.0;
    double trend = 0.0;
};

// The amount of each of the stages for a stage count: whole stages up to the count, the
// one it lies in by its fraction, none after it.
template <int Stages> inline void stageAmounts(double stages, double (&amount)[Stages])
{
    for (double& a : amount) a = 0.0;
    for (int k = 1; k < Stages; ++k)
    {
        if (stages < k)
        {
            amount[k - 1] = stages - (k - 1);
            return;
        }
        amount[k - 1] = 1.0;
    }
    amount[Stages - 1] = stages - (Stages - 1);
}

// One step of one stage: the level moves with its trend and toward the input by alpha,
// the trend toward the input's distance from the old level by beta; keep and hold are
// what the level and the trend retain (each a little below one minus its gain).
inline double levelTrendStep(LevelTrend& s, double x, double alpha, double beta, double keep, double hold)
{
    const double newLevel = (s.level + s.trend) * keep + x * alpha;
    const double newTrend = (x - s.level) * beta + s.trend * hold;
    s.level = newLevel;
    s.trend = newTrend;
    return newLevel;
}

// Derived supplies static double betaOf(double reso, double alpha0) and static
// double finish(double y) (the shaping after the output gain). Controls: "Freq",
// "Reso", "Poles", "Output", "Dry/Wet".
template <class Derived, const auto& Params, int Stages>
class LevelTrendCascade : public EffectFrame<Derived, Params>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double freq = this->param[0];
        double alpha0 = std::pow(freq, 4.0) + 0.00001;
        if (alpha0 > 1.0) alpha0 = 1.0;
        const double beta = Derived::betaOf(this->param[1], alpha0);
        double alpha = std::pow(freq, 3.0) * (1.0 - beta) + alpha0;
        if (alpha > 1.0) alpha = 1.0;
        double amount[Stages];
        stageAmounts<Stages>(static_cast<double>(this->param[2]) * Stages, amount);
        const double gain = this->param[3];
        const double wet = this->param[4];
        const double keep = 0.999 - alpha;
        const double hold = 0.999 - beta;

        // Both channels side by side, one lane each, the stages held in pairs across the
        // block: lane by lane the same operations in the same order as a channel's own
        // cascade. The shaping after the gain stays per channel.
        StereoPair level[Stages];
        StereoPair trend[Stages];
        for (int k = 0; k < Stages; ++k)
        {
            level[k] = pairOf(stagesL[k].level, stagesR[k].level);
            trend[k] = pairOf(stagesL[k].trend, stagesR[k].trend);
        }

        processFrames<T>(
            inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
            [&](double& sampleL, double& sampleR)
            {
                const StereoPair x = pairOf(sampleL, sampleR);
                StereoPair y = x;
                StereoPair previousLevel = splat<StereoPair>(0.0);
                for (int k = 0; k < Stages; ++k)
                {
                    const double a = amount[k];
                    if (!(a > 0.0)) continue;
                    const StereoPair newLevel = (level[k] + trend[k]) * keep + y * alpha;
                    const StereoPair newTrend = (y - level[k]) * beta + trend[k] * hold;
                    level[k] = newLevel;
                    trend[k] = newTrend;
                    y = k == 0 ? (1.0 - a) * x + a * newLevel : (1.0 - a) * previousLevel + a * newLevel;
                    previousLevel = newLevel;
                }
                if (gain < 1.0) y *= gain;
                const double yL = Derived::finish(y[0]);
                const double yR = Derived::finish(y[1]);
                if (wet < 1.0)
                {
                    sampleL = (1.0 - wet) * sampleL + wet * yL;
                    sampleR = (1.0 - wet) * sampleR + wet * yR;
                }
                else
                {
                    sampleL = yL;
                    sampleR = yR;
                }
            },
            kSilencingFrame);

        for (int k = 0; k < Stages; ++k)
        {
            stagesL[k] = {level[k][0], trend[k][0]};
            stagesR[k] = {level[k][1], trend[k][1]};
        }
    }

protected:
    LevelTrend stagesL[Stages] = {};
    LevelTrend stagesR[Stages] = {};
};
} // namespace taviromnivar::passfilters
