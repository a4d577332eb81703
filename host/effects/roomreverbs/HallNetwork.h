// The deep hall network: input summed over a tick, a three-by-three early grid whose
// lengths "Positin" picks and which a cell takes only at a quiet moment, two
// cross-coupled chains of six stages of six lines with a feedback gain that wanders
// towards a target set by "Regen" and the input level (and a slow drift on one path),
// the ticks rebuilt by the three-value blend, evened out by a cascade of moving means
// as deep as the rate calls for, and that mean blended in as fast as the signal moves.
#pragma once

#include "host/effects/shared/WindowedCathedral.h"

namespace taviromnivar::roomreverb
{
inline constexpr double kRegenCeiling = 0.0013425;

// How a block ticks: the phase step, the phase past which a tick runs and the scale of
// the phase used as the blend position.
struct HallTicks
{
    double step;
    double threshold;
    double phaseScale;
};

// Moving means over 32, 16, 8, 4 and 2 samples, of which the deeper ones join as the
// rate grows (span 2 to 32).
struct MeanCascade
{
    double ring32[32] = {};
    double ring16[16] = {};
    double ring8[8] = {};
    double ring4[4] = {};
    double ring2[2] = {};

    template <std::size_t N> static double mean(double (&ring)[N], int32 p, double v, double scale)
    {
        ring[static_cast<std::size_t>(p) % N] = v;
        double sum = ring[0];
        for (std::size_t i = 1; i < N; ++i) sum += ring[i];
        return sum * scale;
    }

    double apply(double v, int32 span, int32 p)
    {
        if (span >= 32) v = mean(ring32, p, v, 0.03125);
        if (span >= 16) v = mean(ring16, p, v, 0.0625);
        if (span >= 8) v = mean(ring8, p, v, 0.125);
        if (span >= 4) v = mean(ring4, p, v, 0.25);
        return mean(ring2, p, v, 0.5);
    }
};

// A tick every N frames, N = int(1 / r) with r from "DownRez" within 0.0005 to
// 1 / overallScale (against 48 kHz), so the network runs from every frame down to one
// frame in 2000; the blend position is the phase itself.
inline HallTicks downRezTicks(double overallscale, double downRez)
{
    const double x = ((overallscale / (overallscale + 0.99999)) * downRez) / overallscale;
    const double r = std::fmin(std::fmax(x, 0.0005), 1.0 / overallscale);
    // A typed "DownRez" far above 1 below 48 kHz would give no divisor at all: hold it at 1.
    const double n = static_cast<double>(std::max(1, truncateToInt(1.0 / r)));
    const double step = 0.99999999 / n;
    return {step, 1.0 - ((n / (n + 1.0)) * step), 1.0};
}

// The start of the window of nine early lengths that "Positin" picks; a typed position
// beyond the range holds the window at its ends.
inline int32 windowStart(float positin)
{
    return std::max(0, std::min(kLastWindowStart, truncateToInt(static_cast<double>(positin) * 27.0)));
}

// The host-rate value between the last three tick results: f o f + p + 2 p f e + e n e,
// in that order, with f = 1 - e.
inline double hallBlend(double oldest, double previous, double newest, double e)
{
    const double f = 1.0 - e;
    return ((((f * oldest) * f) + previous) + ((((2.0 * previous) * f) * e))) + ((e * newest) * e);
}

// The last three tick results of one channel, newest first, and the host-rate value
// between them at phase e, scaled by -1/16.
struct TickHistory
{
    double newest = 0.0;
    double previous = 0.0;
    double oldest = 0.0;

    void push(double v)
    {
        oldest = previous;
        previous = newest;
        newest = v;
    }
    double at(double e) const { return hallBlend(oldest, previous, newest, e) * -0.0625; }
};

// One cell per tick may take the length its window gives, when both its lines' oldest
// samples and the input are quiet; the cell's lines are then cleared. The cursor moves
// on to the next cell either way.
template <class Chains>
void switchEarlyLength(Chains& chains, int32& cursor, const std::array<int32, 36>& lengths,
                       int32 positionIndex, double inL, double inR)
{
    const std::size_t cell = static_cast<std::size_t>(cursor);
    const int32 wanted = lengths[static_cast<std::size_t>(positionIndex + kWindowPlaces[cell])];
    if (wanted != chains.earlyL.lengthOf(cell))
    {
        const double quiet = std::fabs(chains.earlyL.atPosition(cell)) + (std::fabs(inL) + std::fabs(inR)) +
                             std::fabs(chains.earlyR.atPosition(cell));
        if (quiet < 0.06125)
        {
            chains.earlyL.clear(cell);
            chains.earlyR.clear(cell);
            chains.earlyL.setLength(cell, wanted);
            chains.earlyR.setLength(cell, wanted);
        }
    }
    ++cursor;
    if (cursor > 8) cursor = 0;
}

// The early grid on a tick's input; each output is the last stage mixed once more, its
// first place, scaled by -1/16.
template <class Chains>
void hallReflections(Chains& chains, double inL, double inR, double& reflectionsL, double& reflectionsR)
{
    double readL[3];
    double readR[3];
    chains.earlyReads(inL, inR, readL, readR, threeLineMix);
    reflectionsL = -0.0625 * (readL[0] - (2.0 * (readL[1] + readL[2])));
    reflectionsR = -0.0625 * (readR[0] - (2.0 * (readR[1] + readR[2])));
}

// The two random walks of a hall's tank, one step per tick, from the seeds as they stand:
// a drift on one feedback path that every so many ticks is pulled towards zero, and the
// feedback gain that every so many ticks moves towards the target that target() gives.
struct FeedbackWalk
{
    double feedbackDrift = 0.0;
    double regenGain = 0.0006;
    int32 driftCount = 0;
    int32 regenCount = 0;

    struct Steps
    {
        int32 driftHold;
        double driftStep;
        int32 gainHold;
        double gainStep;
    };

    template <class Target> void step(uint32 seedL, uint32 seedR, const Steps& steps, Target&& target)
    {
        const double randL = seedToUnit(seedL) - 0.5;
        const double randR = seedToUnit(seedR) - 0.5;
        ++driftCount;
        if (driftCount <= steps.driftHold)
            feedbackDrift += randL * steps.driftStep;
        else
        {
            driftCount = 0;
            if (feedbackDrift > 0.0)
                feedbackDrift -= std::fabs(randL) * steps.driftStep;
            else
                feedbackDrift += std::fabs(randL) * steps.driftStep;
        }
        ++regenCount;
        if (regenCount <= steps.gainHold)
            regenGain += randR * steps.gainStep;
        else
        {
            regenCount = 0;
            if (regenGain > target())
                regenGain -= std::fabs(randR) * steps.gainStep;
            else
                regenGain += std::fabs(randR) * steps.gainStep;
        }
    }
};

// Traits: rateBase (the rate the tick counts against), ticksFor(overallScale, params)
// giving HallTicks, reflectionLengths (36, ascending), earlyCapacities (9, the lengths
// at the last window start), tankLengths (36, rows 1 to 6), driftHold and driftStep
// (ticks of free drift before a pull to zero, and its step), gainHold and gainStep
// (the same for the feedback gain's move to its target), levelPower and levelScale (how
// the input level raises the target), blendRate (how fast the mean is blended in).
template <class Derived, const auto& Params, class Traits>
class HallNetwork : public EffectFrame<Derived, Params>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double overallscale = this->sampleRate * (1.0 / Traits::rateBase);
        const int32 meanSpan = std::max(2, std::min(32, floorToInt(overallscale * 2.0)));
        Block block{};
        // A typed "Regen" below 0 would aim the feedback gain below zero, where the loop
        // grows without end; it acts as 0 (and anything above 1 already acts as 1).
        const double regen = unitRange(static_cast<double>(this->param[0]));
        block.regenBase = (1.0 - std::pow(1.0 - regen, 3.0)) * kRegenCeiling;
        const HallTicks ticks = Traits::ticksFor(overallscale, this->param);
        const double wet = static_cast<double>(this->param[Derived::kDryWet]);
        const double dry = 1.0 - wet;
        block.positionIndex = windowStart(this->param[Derived::kPositin]);

        ::taviromnivar::processFrames(
            inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
            [&](double& sampleL, double& sampleR)
            {
                const double inL = sampleL;
                const double inR = sampleR;
                accumL += inL * ticks.step;
                tickPhase += ticks.step;
                accumR += inR * ticks.step;
                if (tickPhase > ticks.threshold) tick(block, inL, inR);

                const double e = ticks.phaseScale * tickPhase;
                const double yL = outL.at(e);
                const double yR = outR.at(e);
                const double meanL = meansL.apply(yL, meanSpan, meanIndex);
                const double meanR = meansR.apply(yR, meanSpan, meanIndex);
                ++meanIndex;
                if (meanIndex > 31) meanIndex = 0;
                sampleL = (changeBlend(yL, meanL, lastMeanL, overallscale) * wet) + (dry * inL);
                sampleR = (changeBlend(yR, meanR, lastMeanR, overallscale) * wet) + (dry * inR);
            },
            kSpreadFineSilencingFrame);
    }

protected:
    struct Block
    {
        double regenBase;
        int32 positionIndex;
    };

    // The mean joins with a weight of twice the scaled change since the last mean.
    static double changeBlend(double y, double mean, double& lastMean, double overallscale)
    {
        const double g = std::fmin(std::fabs(lastMean - y) * Traits::blendRate * overallscale, 1.0);
        lastMean = mean;
        const double w = 1.0 - ((1.0 - g) - g);
        return ((1.0 - w) * y) + (w * mean);
    }

    void tick(const Block& block, double inL, double inR)
    {
        tickPhase = 0.0;
        switchEarlyLength(chains, earlyCursor, Traits::reflectionLengths, block.positionIndex, inL, inR);
        double reflectionsL = 0.0;
        double reflectionsR = 0.0;
        hallReflections(chains, accumL, accumR, reflectionsL, reflectionsR);

        const double level = std::fmin(std::fmax(std::fabs(accumL), std::fabs(accumR)), 1.0);
        walk.step(this->ditherSeedL, this->ditherSeedR,
                  {Traits::driftHold, Traits::driftStep, Traits::gainHold, Traits::gainStep},
                  [&]
                  {
                      return std::fmin(
                          ((1.0 - std::pow(1.0 - level, Traits::levelPower)) * Traits::levelScale) +
                              block.regenBase,
                          kRegenCeiling);
                  });
        const double regenGain = walk.regenGain;
        const double feedbackDrift = walk.feedbackDrift;

        // The chains, both from the previous tick's feedback.
        const double feedL = accumL - reflectionsL;
        const double feedR = accumR - reflectionsR;
        double xL[6];
        double xR[6];
        for (std::size_t place = 0; place < 6; ++place)
        {
            const std::size_t from = (place + 1) % 6;
            const double drift = place == 0 ? feedbackDrift : 0.0;
            const double backL = place == 0 ? chains.feedbackL[from] + drift : chains.feedbackL[from];
            const double backR = place == 0 ? chains.feedbackR[from] + drift : chains.feedbackR[from];
            xL[place] = chains.tankL.delay(leftCell(6, 0, place), (backL * regenGain) + feedL);
            xR[place] = chains.tankR.delay(rightCell(6, 0, place), (backR * regenGain) + feedR);
        }
        for (std::size_t stage = 1; stage < 6; ++stage)
        {
            double mixL[6];
            double mixR[6];
            sixLineMix(xL, mixL);
            sixLineMix(xR, mixR);
            for (std::size_t place = 0; place < 6; ++place)
            {
                xL[place] = chains.tankL.delay(leftCell(6, stage, place), mixL[place]);
                xR[place] = chains.tankR.delay(rightCell(6, stage, place), mixR[place]);
            }
        }
        double m[6];
        double q[6];
        sixLineMix(xL, m);
        sixLineMix(xR, q);
        chains.feedbackR[0] = (m[0] + feedbackMemoryR) * 0.5;
        feedbackMemoryR = m[0];
        chains.feedbackL[0] = (q[0] + feedbackMemoryL) * 0.5;
        feedbackMemoryL = q[0];
        for (std::size_t k = 1; k < 6; ++k)
        {
            chains.feedbackR[k] = m[k];
            chains.feedbackL[k] = q[k];
        }

        outL.push((m[0] * kTankScale) + reflectionsL);
        outR.push((q[0] * kTankScale) + reflectionsR);
        accumL = 0.0;
        accumR = 0.0;
    }

    // The early and late grids and the feedback between the chains (the chains' own
    // feedback memories are not used: this network smooths its first element itself).
    CathedralChains<Traits::earlyCapacities, Traits::tankLengths> chains;
    int32 earlyCursor = 0;
    double feedbackMemoryL = 0.0;
    double feedbackMemoryR = 0.0;
    TickHistory outL;
    TickHistory outR;
    double accumL = 0.0;
    double accumR = 0.0;
    double tickPhase = 1.0;
    MeanCascade meansL;
    MeanCascade meansR;
    double lastMeanL = 0.0;
    double lastMeanR = 0.0;
    int32 meanIndex = 0;
    FeedbackWalk walk;
};
} // namespace taviromnivar::roomreverb
