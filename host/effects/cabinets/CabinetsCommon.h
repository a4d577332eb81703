// What the cabinet simulators, bass amplifiers and guitar conditioners share: their
// category, the parameter tables of the ten-control conditioners, and the building
// blocks of those conditioners: the split stage and the band-split cascade built from
// it, the tone-stack gains, the speaker stage, the cubic soft clip and the three-point
// envelope curve.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/effects/saturation/SaturationFrame.h"

#include <array>
#include <cmath>

namespace taviromnivar::cabinets
{
inline constexpr const char* kAmpSimsCategory = "Amp Sims";

// A NaN or infinity that reaches a channel's filters would stay in them for good; a
// channel whose result is not finite starts again from its state at construction.
template <class State> inline void restartIfNotFinite(double result, State& state)
{
    if (!std::isfinite(result)) state = State{};
}

// ---- Parameter tables of the ten-control conditioners --------------------------------

inline constexpr int32 kConditionerParamCount = 10;
using ConditionerNames = std::array<const char*, kConditionerParamCount>;
using ConditionerDefaults = std::array<float, kConditionerParamCount>;

inline constexpr ConditionerNames kDeluxeNames = {"Hell",    "Fizz",   "Pick",   "Satan", "Danger",
                                                  "Crtical", "H Meat", "L Meat", "Swing", "Rarely"};
inline constexpr ConditionerNames kCompressorNames = {"Compres", "Presnce", "High",    "Mid",   "Low",
                                                      "Sub",     "HSpeakr", "LSpeakr", "Speed", "Output"};
inline constexpr ConditionerNames kDriveNames = {"Drive", "Presnce", "High",    "Mid",  "Low",
                                                 "Sub",   "HSpeakr", "LSpeakr", "Gate", "Output"};

// Ten plain controls: no label, the stored value shown with "%8.4f", typed values taken
// as they are.
constexpr std::array<EffectParam, kConditionerParamCount>
conditionerParams(const ConditionerNames& names, const ConditionerDefaults& defaults)
{
    std::array<EffectParam, kConditionerParamCount> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = numberParam(names[i], "", defaults[i]);
    return table;
}

// ---- Split stage and band-split cascade ----------------------------------------------

// A two-state low-pass with unity gain at zero frequency; coefficient d, e = 1 - d.
// Returns the low-passed value; the band it leaves is x minus that.
inline double splitStage(double x, double d, double& out, double& mem)
{
    const double e = 1.0 - d;
    mem = (x - out) * d + e * mem;
    const double t = (mem * d + out) * e;
    const double y = x * d + t;
    out = y * d + t;
    return y;
}

// One pass of the band-split cascade over Stages stages from coefficient d0, each stage
// taking the coefficient of the one before times q. The bands, highest first, are
// summed with their gains, then the residual below the last band is added with its
// own gain.
template <int Stages>
inline double splitAndWeigh(double x, double d0, double q, double (&out)[Stages], double (&mem)[Stages],
                            const double* bandGain, double residualGain)
{
    double sum = 0.0;
    double d = d0;
    for (int s = 0; s < Stages; ++s)
    {
        const double y = splitStage(x, d, out[s], mem[s]);
        sum += (x - y) * bandGain[s];
        x = y;
        d *= q;
    }
    return sum + x * residualGain;
}

// A pass count from the block's controls, held to the passes that have state: a typed
// control beyond its range must not run passes past the arrays.
inline int32 heldPassCount(double passes, int32 room)
{
    const int32 whole = truncateToInt(passes);
    if (whole < 0) return 0;
    return whole < room ? whole : room;
}

// ---- Tone stack ----------------------------------------------------------------------

// The nine band gains and the residual gain of the amplifiers' tone stack: a control
// at 0.5 gives 1, the range is 0 to sqrt 2; the gains between two controls are their
// mean and the residual follows the lowest band.
inline void toneStackGains(double (&gain)[10], double presnce, double high, double mid, double low,
                           double sub)
{
    gain[0] = std::sqrt(presnce * 2.0);
    gain[2] = std::sqrt(high * 2.0);
    gain[4] = std::sqrt(mid * 2.0);
    gain[6] = std::sqrt(low * 2.0);
    gain[8] = std::sqrt(sub * 2.0);
    gain[1] = (gain[2] + gain[0]) * 0.5;
    gain[3] = (gain[4] + gain[2]) * 0.5;
    gain[5] = (gain[6] + gain[4]) * 0.5;
    gain[7] = (gain[8] + gain[6]) * 0.5;
    gain[9] = gain[8];
}

// ---- Speaker stage -------------------------------------------------------------------

inline constexpr int kSpeakerRoom = 37;

// The stage's state for one channel: the high-cut and the low-cut cascades.
struct SpeakerState
{
    double hSpeakrOut[kSpeakerRoom] = {};
    double hSpeakrMem[kSpeakerRoom] = {};
    double lSpeakrOut[kSpeakerRoom] = {};
    double lSpeakrMem[kSpeakerRoom] = {};
};

struct SpeakerStage
{
    double hc = 0.0;
    double lc = 0.0;
    double nH = 0.0;
    double nL = 0.0;

    // Block start. The lengths run from 3 to 35 over the controls' range; a typed
    // control beyond it is held to the cascades' room.
    void begin(double hSpeakr, double lSpeakr, double overallScale)
    {
        hc = std::pow(hSpeakr, overallScale);
        lc = std::pow(lSpeakr, overallScale + 3.0);
        nH = std::fmin(hc * 32.0 + 3.0, static_cast<double>(kSpeakerRoom));
        nL = std::fmin(lc * 32.0 + 3.0, static_cast<double>(kSpeakerRoom));
    }

    // The low cut subtracts its stage outputs' sum over nL, then the high cut is a
    // cascade of identical low-pass stages.
    double run(double x, SpeakerState& s) const
    {
        double out = x;
        double cur = x;
        for (int i = 0; static_cast<double>(i) < nL; ++i)
        {
            cur = splitStage(cur, lc, s.lSpeakrOut[i], s.lSpeakrMem[i]);
            out = out - (1.0 / nL) * cur;
        }
        cur = out;
        for (int i = 0; static_cast<double>(i) < nH; ++i)
            cur = splitStage(cur, hc, s.hSpeakrOut[i], s.hSpeakrMem[i]);
        return cur;
    }
};

// ---- Shapes --------------------------------------------------------------------------

// x - 0.427716 x^3 for small x, and x minus or plus 1 once the cubic term reaches 1.
inline double cubicSoftClip(double x)
{
    const double a = std::fabs(x) * 0.654;
    double c = (a * x) * a;
    c = std::fmax(c, -1.0);
    c = std::fmin(c, 1.0);
    return x - c;
}

// The quadratic Bezier from old to new with control point mid, at f, plus mid.
inline double envelopeCurve(double oldValue, double midValue, double newValue, double f)
{
    const double h = 1.0 - f;
    return ((h * oldValue + f * midValue) * h + midValue) + (f * newValue + h * midValue) * f;
}

// The frame of these effects: the standard guard, one seed step per frame, the standard
// dither in the float operation.
using saturation::processFrames;
} // namespace taviromnivar::cabinets
