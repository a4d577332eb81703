// The mid/side mastering chain: the side loses the sine of its low part (a one-pole
// low-pass on alternate samples plus a trace of the band above it), the mid loses the
// sine of its own low-pass, and each channel then passes two cascaded slew limiters
// whose limit shrinks as the signal grows and whose states stay within -1..1.
#pragma once

#include "host/LibraryMath.h"
#include "host/TavirOmnivarBase.h"
#include "host/effects/shared/OnePole.h"

#include <cmath>

namespace taviromnivar
{
namespace GeinGavroalmCommon
{
struct ChainConstants
{
    double sideCoeff;
    double midCoeff;
    double slew1;
    double slew2;
    double stateShare;
    double inputShare;
};

struct Chain
{
    double iirSideA = 0.0;
    double iirSideB = 0.0;
    double iirSideBand = 0.0;
    double iirMid = 0.0;
    bool flip = false;
    double slewL1 = 0.0;
    double slewR1 = 0.0;
    double slewL2 = 0.0;
    double slewR2 = 0.0;

    void run(double& xL, double& xR, const ChainConstants& k)
    {
        double mid = xL + xR;
        double side = xL - xR;
        double low = 0.0;
        if (flip)
        {
            onePoleToward(iirSideA, side, k.sideCoeff);
            low = iirSideA;
        }
        else
        {
            onePoleToward(iirSideB, side, k.sideCoeff);
            low = iirSideB;
        }
        onePoleToward(iirSideBand, side - low, k.sideCoeff);
        side -= std::sin(low + iirSideBand * 0.162);
        onePoleToward(iirMid, mid, k.midCoeff);
        // A sound whose channels are each other's negative has no mid: its low-pass stays
        // at an exact zero, whose sine is that zero.
        mid -= sineSkippingZero(iirMid);
        xL = (mid + side) * 0.5;
        xR = (mid - side) * 0.5;
        // The limits follow the squares of the states before this sample; for a centred
        // sound or one whose channels are each other's negative both channels' squares
        // are the same, and so are their cosines.
        const double squareL1 = slewL1 * slewL1;
        const double squareL2 = slewL2 * slewL2;
        const double cosineL1 = std::cos(squareL1);
        const double cosineL2 = std::cos(squareL2);
        const double cosineR1 = cosineSharingArgument(slewR1 * slewR1, squareL1, cosineL1);
        const double cosineR2 = cosineSharingArgument(slewR2 * slewR2, squareL2, cosineL2);
        xL = slew(xL, slewL1, slewL2, cosineL1, cosineL2, k);
        xR = slew(xR, slewR1, slewR2, cosineR1, cosineR2, k);
        flip = !flip;
    }

private:
    static double holdUnit(double v)
    {
        if (v > 1.0) return 1.0;
        if (v < -1.0) return -1.0;
        return v;
    }

    // The second stage starts from the first stage's result before its hold, and keeps
    // it when its own input lies within its limit. cosine1 and cosine2 are the cosines of
    // the squares of s1 and s2.
    static double slew(double x, double& s1, double& s2, double cosine1, double cosine2,
                       const ChainConstants& k)
    {
        const double limit1 = cosine1 * k.slew1;
        double v = x;
        if (x - s1 > limit1) v = s1 + limit1;
        if (-(x - s1) > limit1) v = s1 - limit1;
        s1 = holdUnit(v);
        const double x2 = s1 * 0.5 + x * 0.5;
        const double limit2 = cosine2 * k.slew2;
        if (x2 - s2 > limit2) v = s2 + limit2;
        if (-(x2 - s2) > limit2) v = s2 - limit2;
        s2 = holdUnit(v);
        return s2 * k.stateShare + x2 * k.inputShare;
    }
};
} // namespace GeinGavroalmCommon
} // namespace taviromnivar
