// The small pitch shifter of the doublers: one short ring per channel that eight read
// taps traverse at a speed slightly off one. When the delay of the tap that is heard
// crosses the middle of the ring it is replaced, over a crossfade, by the tap whose
// output has stayed closest to it.
#pragma once

#include "ModulatedDelayCommon.h"

namespace taviromnivar::ambience
{
inline constexpr int32 kPitchRing = 2300;
inline constexpr double kTapLayout[8] = {0, 766, 1532, 460, 920, 1380, 1840, 1150};

// The two speeds from a detune value in 0..1: the extremes are 2.5 % either way.
struct DetuneSpeeds
{
    double left = 1.0;
    double right = 1.0;

    explicit DetuneSpeeds(double detune)
    {
        // Held to 0..1: a faster tap would outrun its ring's single wrap.
        const double d = unitRange(detune) * 2.0 - 1.0;
        const double m = std::fabs(d) * d / 40.0;
        left = std::fmax(0.0, 1.0 + m);
        right = std::fmax(0.0, 1.0 - m);
    }
};

// One channel. Curvature: how the three-point read forms its small curvature term,
// either as y0 - 2 y1 + y2 or as (y0 - y1) - (y1 - y2); the two can differ in the last bit.
template <bool SecondDifference> struct PitchShifter
{
    double buffer[5010] = {};
    int32 write = 0;
    int32 lastWrite = 0;
    double fade[9] = {};
    double tapOut[9] = {};
    double tapPos[9] = {};
    double tapPrevPos[9] = {};
    int32 activeTap = 0;
    int32 candidateTap = 4;

    void layOut()
    {
        for (int k = 0; k < 8; ++k) tapPos[k] = kTapLayout[k];
    }

    static int32 wrapI(int32 v) { return v > kPitchRing ? v - kPitchRing : v; }
    static double wrapD(double v) { return v > kPitchRing ? v - kPitchRing : v; }

    double process(double v, double speed)
    {
        ++write;
        for (int k = 0; k < 8; ++k) tapPos[k] += speed;
        const int32 a = activeTap;
        if (fade[a] == 0.0)
        {
            if (wrapI(write + 1100) > tapPos[a] && tapPrevPos[a] > wrapI(lastWrite + 1100)) fade[a] = 1.0;
            if (wrapD(tapPos[a] + 1100) > write && lastWrite > wrapD(tapPrevPos[a] + 1100)) fade[a] = 1.0;
        }
        for (int k = 0; k < 8; ++k)
        {
            if (tapPos[k] > kPitchRing) tapPos[k] -= kPitchRing;
            tapPrevPos[k] = tapPos[k];
        }
        if (write > kPitchRing) write -= kPitchRing;
        lastWrite = write;
        buffer[write] = v;
        buffer[write + kPitchRing] = v;
        for (int k = 0; k < 8; ++k)
        {
            const int32 i = static_cast<int32>(std::floor(tapPos[k]));
            const double f = tapPos[k] - i;
            const double* P = buffer;
            const double curve = SecondDifference ? P[i] - 2.0 * P[i + 1] + P[i + 2]
                                                  : (P[i] - P[i + 1]) - (P[i + 1] - P[i + 2]);
            tapOut[k] = ((1.0 - f) * P[i] + P[i + 1] + f * P[i + 2] - curve / 50.0) * 0.5;
        }
        if (!(fade[a] > 0.0)) return tapOut[a];
        const int32 c = candidateTap;
        const double x = std::sin(fade[c] * 1.57);
        const double shifted = (1.0 - x) * tapOut[c] + x * tapOut[a];
        for (int32 k = 0; k < 8; ++k)
        {
            const double closeness = 0.5 - std::fabs(tapOut[a] - tapOut[k]);
            if (closeness > 0.0 && k != a)
            {
                fade[k] -= closeness / 1100.0;
                candidateTap = k;
            }
        }
        double lowest = 1.0;
        for (int32 k = 0; k < 8; ++k)
            if (k != a && fade[k] < lowest)
            {
                candidateTap = k;
                lowest = fade[k];
            }
        if (fade[candidateTap] < 0.0)
        {
            for (int k = 0; k < 8; ++k) fade[k] = 1.0;
            activeTap = candidateTap;
            fade[activeTap] = 0.0;
        }
        return shifted;
    }
};
} // namespace taviromnivar::ambience
