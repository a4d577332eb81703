// The variable-slope high-pass: the input minus a one-pole low-pass of it and, as the
// slope rises, minus shares of up to six further one-pole low-passes chained on what is
// left, each lower than the one before. The first pole alternates between two states.
// With the cutoff moved to 0 the first pole's coefficient is 0: its two states would stop
// apart and sound on as a tone at half the rate, and the first link, which shares that
// coefficient, would hold an offset. They let go instead (StoppedMemory.h), and so do the
// further links: at their lowest corners (below 0.01 Hz, time constants near a minute) what
// they took at a higher cutoff stayed in the output as an offset (0.12 four seconds after
// full-scale noise) and faded only over minutes. Held there from the start they took no
// more than the input's mean below that corner, which Cutoff 0 now passes.
#pragma once

#include "host/StereoPair.h"

#include "StereoBassFrame.h"

#include <algorithm>
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"

namespace taviromnivar::stereobass
{
struct SlopedHighPassStates
{
    double firstPole[2] = {};
    double chain[6] = {};
};

struct SlopedHighPass
{
    double k[6] = {};
    double share[6] = {};
    // What each pole keeps of itself, 1 - k, once for the block.
    double keep[6] = {};
    // How many of the leading links add a share of themselves: the shares fall with the
    // link's number, so those above zero come first.
    int32 blended = 0;
    // The release of the first pole's states and the links while k0 is 0.
    StoppedMemoryRelease release;

    void startBlock(float cutoff, float slope, float sampleRate)
    {
        const double rateScale = 0.1 / overallScale(sampleRate);
        const double c0 = static_cast<double>(cutoff);
        double corner = c0 * c0 * c0;
        for (int i = 0; i < 6; ++i)
        {
            k[i] = corner * rateScale;
            corner = corner * 0.6180339887498949 + 3.8196601125010515e-06;
        }
        const double s = static_cast<double>(slope);
        const double slopeAmount = s * s * s * 6.0;
        share[0] = std::min(slopeAmount, 1.0);
        for (int i = 1; i < 6; ++i) share[i] = std::clamp(slopeAmount - i, 0.0, 1.0);
        for (int i = 0; i < 6; ++i) keep[i] = 1.0 - k[i];
        blended = 0;
        while (blended < 6 && share[blended] > 0.0) ++blended;
        release = StoppedMemoryRelease::forCoefficient(k[0], sampleRate);
    }

    // The low part that the high-pass takes away from x, on the first-pole state that
    // flip selects.
    double lowSum(double x, SlopedHighPassStates& st, bool flip) const
    {
        double& pole = st.firstPole[flip ? 0 : 1];
        if (release.releases())
            release.apply(pole);
        else
            pole = keep[0] * pole + k[0] * x;
        const double lowBase = pole;
        double residual = x - lowBase;
        for (int i = 0; i < 6; ++i)
        {
            // The first link uses the first pole's own coefficient; the others let go with it.
            if (release.releases())
                release.apply(st.chain[i]);
            else
                st.chain[i] = keep[i] * st.chain[i] + k[i] * residual;
            residual = residual - st.chain[i];
        }
        // A link at a share of 1 is added as it is: 1 times it is the same value.
        double sum = lowBase;
        // Over the six links, stopping at the first without a share: the links of a block's
        // run can then stay in registers.
        for (int i = 0; i < 6; ++i)
        {
            if (i == blended) break;
            sum += share[i] * st.chain[i];
        }
        return sum;
    }

    // An undefined input would stay in the states for ever.
    static void clearIfNonFinite(SlopedHighPassStates& st, double output)
    {
        if (!std::isfinite(output)) st = SlopedHighPassStates{};
    }
};
// Both channels' states side by side, one lane each, for a block's run: lowSum and
// clearIfNonFinite do on each lane what SlopedHighPass does on one channel's states,
// the same operations in the same order.
struct SlopedHighPassPair
{
    StereoPair firstPole[2];
    StereoPair chain[6];

    static SlopedHighPassPair load(const SlopedHighPassStates& l, const SlopedHighPassStates& r)
    {
        SlopedHighPassPair p;
        for (int i = 0; i < 2; ++i) p.firstPole[i] = pairOf(l.firstPole[i], r.firstPole[i]);
        for (int i = 0; i < 6; ++i) p.chain[i] = pairOf(l.chain[i], r.chain[i]);
        return p;
    }
    void store(SlopedHighPassStates& l, SlopedHighPassStates& r) const
    {
        for (int i = 0; i < 2; ++i)
        {
            l.firstPole[i] = firstPole[i][0];
            r.firstPole[i] = firstPole[i][1];
        }
        for (int i = 0; i < 6; ++i)
        {
            l.chain[i] = chain[i][0];
            r.chain[i] = chain[i][1];
        }
    }

    StereoPair lowSum(const SlopedHighPass& f, StereoPair x, bool flip)
    {
        StereoPair& pole = firstPole[flip ? 0 : 1];
        if (f.release.releases())
            f.release.apply(pole);
        else
            pole = f.keep[0] * pole + f.k[0] * x;
        const StereoPair lowBase = pole;
        StereoPair residual = x - lowBase;
        for (int i = 0; i < 6; ++i)
        {
            if (f.release.releases())
                f.release.apply(chain[i]);
            else
                chain[i] = f.keep[i] * chain[i] + f.k[i] * residual;
            residual = residual - chain[i];
        }
        StereoPair sum = lowBase;
        for (int i = 0; i < f.blended; ++i) sum += f.share[i] * chain[i];
        return sum;
    }

    // A lane whose output is not finite starts afresh.
    void clearIfNonFinite(double left, double right)
    {
        if (std::isfinite(left) && std::isfinite(right)) [[likely]]
            return;
        const StereoPair keep = pairOf(std::isfinite(left) ? 1.0 : 0.0, std::isfinite(right) ? 1.0 : 0.0);
        const StereoPair zero = {0.0, 0.0};
        for (StereoPair& v : firstPole) v = keep != 0.0 ? v : zero;
        for (StereoPair& v : chain) v = keep != 0.0 ? v : zero;
    }
};
} // namespace taviromnivar::stereobass
