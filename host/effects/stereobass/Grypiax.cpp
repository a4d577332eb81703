/*
 * Turns left and right into mid and side, bends each by its own control, delays the side through a
 * short line and turns the result back into left and right. The bends and the delay length are
 * fixed for the block; the line and its write position carry over between blocks. The delay
 * depends on how far the two controls differ, so equal settings give none.
 */
#include "Grypiax.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Grypiax
{
TAVIR_REGISTER_EFFECT(Grypiax, stereobass::kStereoCategory, 389, false,
                      "Grypiax is Tavirro stereo space shaping.", "2022-11-21", {"Recommended", "Latest"})

namespace
{

// Keeps the sign of x and blends x by |k| with a sine (k above 0) or one-minus-cosine
// (otherwise) of its magnitude.
double skew(double x, double k)
{
    // The curve reaches its end at a magnitude of 1; beyond that only the linear share in the
    // blend still grows.
    const double p = std::min(std::fabs(x) * kHalfPiEightPlaces, kHalfPiEightPlaces);
    // Both curves run from 0 to 1. For x = 0.5 the sine gives about 0.707 and the other 0.293, so
    // k of 0.5 yields 0.604 and k of -0.5 yields 0.396.
    const double d = k > 0.0 ? std::sin(p) : 1.0 - std::cos(p);
    const double amount = std::fabs(k);
    if (x > 0.0) return d * amount + (1.0 - amount) * x;
    return (1.0 - amount) * x - d * amount;
}
} // namespace

template <typename T> void Grypiax::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double widthAmt = static_cast<double>(param[kWidth]) * 2.0 - 1.0;
    const double centerAmt = static_cast<double>(param[kCenter]) * 2.0 - 1.0;
    const double c = std::sin((widthAmt - centerAmt) * 0.5);
    // The even power drops the sign, so the side is delayed whichever control is higher. Width 1
    // with Center 0 gives c of about 0.84 and, at a scale of 1, about 10.03 frames.
    double offset = std::pow(c, 4.0) * 20.0 * overallScale(sampleRate);
    // The line holds 2047 frames of delay; an extreme rate must not read past it.
    if (!(offset <= static_cast<double>(kLineLength - 1))) offset = offset > 0.0 ? kLineLength - 1.0 : 0.0;
    const int32 whole = static_cast<int32>(std::floor(offset));
    const double frac = offset - whole;
    // The half undoes the doubling in mid + side = 2 * left.
    const double wetGain = static_cast<double>(param[kDryWet]) * 0.5;
    const double dryGain = 1.0 - static_cast<double>(param[kDryWet]);

    stereobass::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& left, double& right)
                                 {
                                     const double dryL = left;
                                     const double dryR = right;
                                     double mid = dryR + dryL;
                                     double side = dryL - dryR;
                                     if (widthAmt != 0.0) side = skew(side, widthAmt);
                                     if (centerAmt != 0.0) mid = skew(mid, centerAmt);
                                     // The position counts down from 2048 to 1; the starting 0 and
                                     // the 0 after each pass both wrap here.
                                     if (offsetCount < 1 || offsetCount > kLineLength)
                                         offsetCount = kLineLength;
                                     if (offset > 0.0)
                                     {
                                         offsetLine[offsetCount] = side;
                                         offsetLine[offsetCount + kLineLength] = side;
                                         // Because the position counts down, higher positions are
                                         // older. A delay of 10.03 takes 0.97 of the side 10
                                         // frames back and 0.03 of that 11 back; from position
                                         // 2045 these lie at 2055 and 2056, in the second copy.
                                         side = (1.0 - frac) * offsetLine[offsetCount + whole] +
                                                frac * offsetLine[offsetCount + whole + 1];
                                     }
                                     --offsetCount;
                                     left = (side + mid) * wetGain + dryGain * dryL;
                                     right = (mid - side) * wetGain + dryGain * dryR;
                                 });
}

template void Grypiax::processSamples<float>(float**, float**, int32);
template void Grypiax::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Grypiax
