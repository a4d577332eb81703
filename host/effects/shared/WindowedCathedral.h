// A space you can stand anywhere in: the cross-coupled cathedral chains with every
// length from one table of 36, "Positin" choosing the window of nine early lengths, a
// tick rate that is a whole-number divisor or a continuous step, and a stage set by
// "Filter" between the reflections and the tank. The members differ in their tables,
// in that stage, in the regeneration law and in whether the reflections join the
// output as they leave the early network or as they leave that stage.
#pragma once

#include "CathedralChains.h"

namespace taviromnivar
{
// The six controls of a windowed space; the members differ in three defaults.
constexpr std::array<EffectParam, 6> windowedParams(float filterDefault, float positinDefault)
{
    return {numberParam("Regen", "", 0.5f),
            numberParam("Poarkviark", "", 0.5f),
            numberParam("Filter", "", filterDefault),
            numberParam("EarlyRF", "", 0.5f),
            numberParam("Positin", "", positinDefault),
            numberParam("Dry/Wet", "", 0.5f)};
}

// Which window entry each early ring A to I takes.
inline constexpr std::array<int32, 9> kWindowPlaces = {3, 7, 8, 2, 4, 6, 0, 1, 5};
inline constexpr int32 kLastWindowStart = 27;

// A control folded at its middle: 2v up to 1, then back down.
inline double foldedControl(double v)
{
    const double d = v + v;
    return d <= 1.0 ? d : 1.0 - (d - 1.0);
}

inline double continuousInterp(double step)
{
    return 1.0 - std::pow(step * 0.5, 1.0 / (step * 0.5));
}

// The tick step from a folded control: a whole-number divisor of the rate up to the
// middle (a tick resets the phase), a continuous step above it (the phase carries).
struct FoldedTicks
{
    double step;
    double interp;
    bool whole;
};

inline FoldedTicks foldedTicks(double control, double overallscale)
{
    FoldedTicks ticks{};
    const double s = std::min(std::max(foldedControl(control) / overallscale, 0.0005), 1.0);
    ticks.whole = control + control <= 1.0;
    if (ticks.whole)
    {
        const double n = static_cast<double>(std::max(1, truncateToInt(1.0 / s)));
        ticks.step = 1.0 / n;
        ticks.interp = 1.0 - ((n / (n + 1.0)) * ticks.step);
    }
    else
    {
        ticks.step = s / (2.0 / std::pow(overallscale, 0.5 - ((overallscale - 1.0) * 0.0375)));
        ticks.interp = continuousInterp(ticks.step);
    }
    return ticks;
}

// The second decimating smoother: it accumulates the reflections, takes a new value
// at its own rate ("Filter", counted in ticks, a whole-number divisor up to the middle
// and continuous above it) and rebuilds them by the Bezier through its last three.
struct DecimatingSmoother
{
    struct Setting
    {
        double step;
        double interp;
        bool whole;
    };

    static Setting settingFor(double filter)
    {
        Setting setting{};
        setting.step = std::min(std::max(foldedControl(filter), 0.0005), 1.0);
        setting.whole = filter + filter <= 1.0;
        if (setting.whole)
        {
            const double m = static_cast<double>(std::max(1, truncateToInt(1.0 / setting.step)));
            setting.step = 1.0 / m;
            setting.interp = 1.0 - ((m / (m + 1.0)) * setting.step);
        }
        else
        {
            setting.interp = continuousInterp(setting.step);
        }
        return setting;
    }

    void process(const Setting& setting, double earlyL, double earlyR, double& outL, double& outR)
    {
        filterPhase = setting.step + filterPhase;
        filterSumL = ((earlyL + lastEarlyL) * setting.step) + filterSumL;
        filterSumR = ((earlyR + lastEarlyR) * setting.step) + filterSumR;
        lastEarlyL = earlyL;
        lastEarlyR = earlyR;
        if (filterPhase > 1.0)
        {
            filterPhase = setting.whole ? 0.0 : filterPhase - 1.0;
            filterOldL = filterMidL;
            filterMidL = filterNewL;
            filterNewL = (filterSumL + lastFilterSumL) * 0.5;
            lastFilterSumL = filterSumL;
            filterSumL = 0.0;
            filterOldR = filterMidR;
            filterMidR = filterNewR;
            filterNewR = (filterSumR + lastFilterSumR) * 0.5;
            lastFilterSumR = filterSumR;
            filterSumR = 0.0;
        }
        const double k = filterPhase * setting.interp;
        const double fL = bezierThree(filterOldL, filterMidL, filterNewL, k) * 0.0625;
        const double fR = bezierThree(filterOldR, filterMidR, filterNewR, k) * 0.0625;
        outL = fL + lastFilteredL;
        outR = fR + lastFilteredR;
        lastFilteredL = fL;
        lastFilteredR = fR;
    }

    // Newest first.
    double filterNewL = 0.0;
    double filterNewR = 0.0;
    double filterMidL = 0.0;
    double filterMidR = 0.0;
    double filterOldL = 0.0;
    double filterOldR = 0.0;
    double lastEarlyL = 0.0;
    double lastEarlyR = 0.0;
    double filterSumL = 0.0;
    double filterSumR = 0.0;
    double lastFilterSumL = 0.0;
    double lastFilterSumR = 0.0;
    double lastFilteredL = 0.0;
    double lastFilteredR = 0.0;
    double filterPhase = 1.0;
};

// Three two-pole low-pass stages per channel whose coefficient follows their own input
// (the first stage's input scaled by 1/8): |(c + 1) gain|, at most 1. From "Filter"
// 0.98 up the chain is switched out and holds its memories.
struct AdaptiveChain
{
    struct Setting
    {
        double gain;
    };

    static Setting settingFor(double filter) { return {filter + 0.02}; }

    void process(const Setting& setting, double earlyL, double earlyR, double& outL, double& outR)
    {
        outL = earlyL;
        outR = earlyR;
        if (!(setting.gain < 1.0)) return;
        runChannel(setting.gain, outL, 0);
        runChannel(setting.gain, outR, 2);
    }

    void runChannel(double gain, double& x, std::size_t channel)
    {
        for (std::size_t stage = 0; stage < 3; ++stage)
        {
            const double c = stage == 0 ? x * 0.125 : x;
            const double k = std::min(1.0, std::fabs((c + 1.0) * gain));
            double* memory = filterState + (stage * 4) + channel;
            x = twoPoleLowpass(x, k, memory[0], memory[1]);
        }
    }

    // Level and carry per stage and channel: stage 0 left, stage 0 right, stage 1 left...
    double filterState[12] = {};
};

// Traits: reflectionLengths (36, ascending), earlyCapacities (9, the window at its last
// start), tankLengths (36, rows 1 to 6), Smoother (the stage between the early network
// and the tank: DecimatingSmoother or AdaptiveChain), regenPower (the regeneration gain grows as
// 1 - (1 - regen)^regenPower), smoothedReflections (the output takes the reflections
// after the smoother rather than before it).
template <class Derived, const auto& Params, class Traits>
class WindowedCathedral : public EffectFrame<Derived, Params>
{
public:
    enum
    {
        kRegen,
        kPoarkviark,
        kFilter,
        kEarlyRF,
        kPositin,
        kDryWet,
        kParamCount
    };

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        Block block{};
        block.regenGain =
            (1.0 - std::pow(1.0 - static_cast<double>(this->param[kRegen]), Traits::regenPower)) *
            0.001302083203125;
        const double overallscale = overallScale(this->sampleRate);

        const FoldedTicks ticks = foldedTicks(static_cast<double>(this->param[kPoarkviark]), overallscale);
        block.tickWhole = ticks.whole;
        const double tickStep = ticks.step;
        const double tickInterp = ticks.interp;
        block.filter = Traits::Smoother::settingFor(static_cast<double>(this->param[kFilter]));

        // Early lengths from the window; a typed position beyond the range holds the
        // window at its ends.
        const int32 w = std::max(
            0, std::min(kLastWindowStart, truncateToInt(static_cast<double>(this->param[kPositin]) * 27.0)));
        for (std::size_t ring = 0; ring < 9; ++ring)
        {
            const int32 length = Traits::reflectionLengths[static_cast<std::size_t>(w + kWindowPlaces[ring])];
            chains.earlyL.setLength(ring, length);
            chains.earlyR.setLength(ring, length);
        }
        block.earlyRF = static_cast<double>(this->param[kEarlyRF]);
        const double dryWet = static_cast<double>(this->param[kDryWet]);
        const double dry = 1.0 - dryWet;

        processReverbFrames(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                            [&](double& sampleL, double& sampleR)
                            {
                                const double inL = sampleL;
                                const double inR = sampleR;
                                gatherTickInput(inL, inSumL, lastInL, tickStep);
                                gatherTickInput(inR, inSumR, lastInR, tickStep);
                                tickPhase = tickStep + tickPhase;
                                if (tickPhase > 1.0) tick(block);

                                const double t = tickInterp * tickPhase;
                                const double wL = bezierThree(outOldL, outMidL, outNewL, t) * -0.0625;
                                const double wR = bezierThree(outOldR, outMidR, outNewR, t) * -0.0625;
                                sampleL = ((wL + lastOutL) * dryWet) + (dry * inL);
                                sampleR = ((wR + lastOutR) * dryWet) + (dry * inR);
                                lastOutL = wL;
                                lastOutR = wR;
                            });
    }

protected:
    struct Block
    {
        double regenGain;
        bool tickWhole;
        typename Traits::Smoother::Setting filter;
        double earlyRF;
    };

    void tick(const Block& block)
    {
        tickPhase = block.tickWhole ? 0.0 : tickPhase - 1.0;

        // The reverb input: this tick's accumulation with the previous one's.
        const double xL = (inSumL + lastInSumL) * 0.5;
        lastInSumL = inSumL;
        const double xR = (inSumR + lastInSumR) * 0.5;
        lastInSumR = inSumR;

        double earlyL = 0.0;
        double earlyR = 0.0;
        chains.early(xL, xR, earlyL, earlyR);

        double tankInL = 0.0;
        double tankInR = 0.0;
        smoother.process(block.filter, earlyL, earlyR, tankInL, tankInR);

        double sumL = 0.0;
        double sumR = 0.0;
        chains.tank(tankInL, tankInR, block.regenGain, FeedbackSmoothing::Magnitude, sumL, sumR);

        // Output history with the reflections at the chosen point.
        const double reflectionsL = Traits::smoothedReflections ? tankInL : earlyL;
        const double reflectionsR = Traits::smoothedReflections ? tankInR : earlyR;
        outOldL = outMidL;
        outMidL = outNewL;
        outNewL = (sumL * kTankScale) + (reflectionsL * block.earlyRF);
        outOldR = outMidR;
        outMidR = outNewR;
        outNewR = (sumR * kTankScale) + (reflectionsR * block.earlyRF);
        inSumL = 0.0;
        inSumR = 0.0;
    }

    CathedralChains<Traits::earlyCapacities, Traits::tankLengths> chains;
    double outNewL = 0.0;
    double outNewR = 0.0;
    double outMidL = 0.0;
    double outMidR = 0.0;
    double outOldL = 0.0;
    double outOldR = 0.0;
    double lastInL = 0.0;
    double lastInR = 0.0;
    double inSumL = 0.0;
    double inSumR = 0.0;
    double lastInSumL = 0.0;
    double lastInSumR = 0.0;
    double lastOutL = 0.0;
    double lastOutR = 0.0;
    double tickPhase = 1.0;
    typename Traits::Smoother smoother;
};
} // namespace taviromnivar
