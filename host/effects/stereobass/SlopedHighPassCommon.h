// The variable-slope high-pass: the input minus a one-pole low-pass of it and, as the
// slope rises, minus shares of up to six further one-pole low-passes chained on what is
// left, each lower than the one before. The first pole alternates between two states.
#pragma once

#include "StereoBassFrame.h"

#include <algorithm>
#include "host/effects/shared/OnePole.h"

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
    }

    // The low part that the high-pass takes away from x, on the first-pole state that
    // flip selects.
    double lowSum(double x, SlopedHighPassStates& st, bool flip) const
    {
        double& pole = st.firstPole[flip ? 0 : 1];
        onePoleToward(pole, x, k[0]);
        const double lowBase = pole;
        double residual = x - lowBase;
        for (int i = 0; i < 6; ++i)
        {
            // The first link uses the first pole's own coefficient.
            onePoleToward(st.chain[i], residual, k[i]);
            residual = residual - st.chain[i];
        }
        double sum = lowBase;
        for (int i = 0; i < 6; ++i)
        {
            if (share[i] == 1.0)
                sum += st.chain[i];
            else if (share[i] > 0.0 && share[i] < 1.0)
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
} // namespace taviromnivar::stereobass
