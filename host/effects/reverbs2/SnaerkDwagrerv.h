// A calibrated reference reverb for Householder matrices, without controls: a four-wide
// network of sixteen lines, each stage mixed as each line minus the other three, feeding
// a six-wide network of thirty-six lines mixed as twice each line minus the other five.
// In each network the last stage of one channel feeds the first stage of the other, one
// element of each feedback through a magnitude smoother. Both run on a tick clock at
// half the rate or less; the input is accumulated and the output interpolated.
#pragma once

#include "SquareGrid.h"

#include <array>

namespace taviromnivar::SnaerkDwagrerv
{
inline constexpr std::array<EffectParam, 0> kParams{};

// Ticks of each cell, row by row.
inline constexpr int32 kFourLengths[16] = {1060, 3620, 1750, 530,  2930, 4460, 6820, 1090,
                                           6770, 6120, 6110, 5400, 6930, 3650, 2330, 6660};
inline constexpr int32 kSixLengths[36] = {729, 1170, 20,   1089, 17,   221, 180,  332,  119, 657, 1129, 1142,
                                          742, 30,   786,  124,  1107, 85,  1164, 1052, 416, 642, 427,  120,
                                          891, 22,   1171, 278,  476,  376, 573,  1089, 487, 123, 329,  465};

inline constexpr double kRegenFour = 0.053906249999999996;
inline constexpr double kRegenSix = 0.00108203125;
inline constexpr double kJoinGain = 0.034375;
inline constexpr double kOutGain = 0.0011328125;
inline constexpr double kOutputScale = 0.125;

class SnaerkDwagrerv : public EffectFrame<SnaerkDwagrerv, kParams>
{
public:
    static constexpr const char* effectName = "SnaerkDwagrerv";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kParamCount
    };

    void tick();

    reverbs2::SquareGrid<4, kFourLengths> four;
    double fourFeedL[4] = {};
    double fourFeedR[4] = {};
    double fourDampL = 0.0;
    double fourDampR = 0.0;
    reverbs2::SquareGrid<6, kSixLengths> six;
    double sixFeedL[6] = {};
    double sixFeedR[6] = {};
    double sixDampL = 0.0;
    double sixDampR = 0.0;
    double outNewL = 0.0;
    double outNewR = 0.0;
    double outMidL = 0.0;
    double outMidR = 0.0;
    double outOldL = 0.0;
    double outOldR = 0.0;
    double prevInL = 0.0;
    double prevInR = 0.0;
    double accumL = 0.0;
    double accumR = 0.0;
    double tickPhase = 1.0;
};
} // namespace taviromnivar::SnaerkDwagrerv
