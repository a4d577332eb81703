// The Griasox9 console: the channel pans and fades each track and bends it with
// 1 - (1 - |x|)^phi; the buss bends the sum back with the inverse curve, exponent
// 1/phi, and then pans and fades it. Pan and fader glide across each block from the
// previous block's values.
#pragma once

#include "ConsoleTemplate.h"

#include <cmath>

namespace taviromnivar
{
enum
{
    kGriasox9Pan,
    kGriasox9Fader,
    kGriasox9ParamCount
};

inline constexpr EffectParam kGriasox9Params[] = {numberParam("Pan", "", 0.5f),
                                                  numberParam("Fader", "", 0.5f)};

inline constexpr double kGriasox9QuarterTurn = 1.57079633;
inline constexpr double kGriasox9ChannelExponent = 1.618033988749895;
inline constexpr double kGriasox9BussExponent = 0.6180339887498949;
inline constexpr double kGriasox9ChannelScale = 0.618033988749895; // one unit in the last place off the above
inline constexpr double kGriasox9ChannelLevel = 0.763932022500211;

// 1 - (1 - x)^k for x in 0..1 and its mirror image below 0, held at +-1 outside;
// computed through expm1 and log1p so that small values keep their precision.
inline double goldenPowerCurve(double x, double k)
{
    if (x > 1.0) return 1.0;
    if (x > 0.0) return -std::expm1(k * std::log1p(-x));
    if (x == 0.0) return 0.0;
    if (x < -1.0) return -1.0;
    return std::expm1(k * std::log1p(x));
}

// The fader's level: 1 at the centre, squared above it, mirrored below it, so 0 gives
// silence, 0.25 gives 0.75, 0.75 gives 2.25 and 1 gives 4.
inline double griasox9Level(double level)
{
    if (level > 1.0) level = std::pow(level, 2.0);
    if (level < 1.0) level = 1.0 - std::pow(1.0 - level, 2.0);
    return level;
}

template <class Derived, bool Buss> class Griasox9Console : public ConsoleEffect<Derived, kGriasox9Params>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        panAngle.shift(static_cast<double>(this->param[kGriasox9Pan]) * kGriasox9QuarterTurn);
        inTrim.shift(static_cast<double>(this->param[kGriasox9Fader]) * 2.0);
        this->runFrames(inputs, outputs, sampleFrames,
                        [&](double& left, double& right, int32 framesAfter)
                        {
                            if constexpr (Buss)
                            {
                                left = goldenPowerCurve(left, kGriasox9BussExponent);
                                right = goldenPowerCurve(right, kGriasox9BussExponent);
                            }
                            const double angle = panAngle.at(framesAfter, sampleFrames);
                            const double gainL = std::sin(kGriasox9QuarterTurn - angle);
                            const double gainR = std::sin(angle);
                            double level = griasox9Level(inTrim.at(framesAfter, sampleFrames));
                            if constexpr (Buss)
                            {
                                left = gainL * left * 2.0 * level;
                                right = gainR * right * 2.0 * level;
                            }
                            else
                            {
                                level = level * kGriasox9ChannelLevel;
                                left = goldenPowerCurve(gainL * left * level * kGriasox9ChannelScale,
                                                        kGriasox9ChannelExponent);
                                right = goldenPowerCurve(gainR * right * level * kGriasox9ChannelScale,
                                                         kGriasox9ChannelExponent);
                            }
                        });
    }

    SmoothingPair panAngle{0.5, 0.5}; // panA, panB: radians
    SmoothingPair inTrim{0.5, 0.5};   // inTrimA, inTrimB: the fader's gain before shaping
};
} // namespace taviromnivar
