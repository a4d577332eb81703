// A calibrated reference reverb for delay-line matrices, without controls: a four-wide
// network of sixteen lines mixed by twice a Householder reflection, feeding a six-wide
// network of thirty-six lines mixed by a symmetric conference matrix. In each network
// the last stage of one channel feeds the first stage of the other. Both run on a
// reduced-rate tick clock; the input is accumulated between ticks and the output
// interpolated over the last three.
#pragma once

#include "SquareGrid.h"

#include <array>

namespace taviromnivar::SnaerkReifolm
{
inline constexpr std::array<EffectParam, 0> kParams{};

// Ticks of each cell, row by row.
inline constexpr int32 kFourLengths[16] = {17, 19,   24,  6682, 31, 37, 41, 43,
                                           47, 6312, 755, 6697, 67, 71, 73, 6638};
inline constexpr int32 kSixLengths[36] = {
    511, 1282, 772,  2663, 227,  763,  626, 265, 3699, 3489, 2923, 281, 592,  2551, 136, 2795, 2000, 1652,
    394, 535,  2114, 69,   1239, 2822, 269, 508, 2962, 2959, 214,  189, 1120, 226,  530, 847,  539,  1989};

inline constexpr double kRegenFour = 0.053906249999999996;
inline constexpr double kRegenSix = 0.006640625000000001;
inline constexpr double kJoinGain = 0.034375;
inline constexpr double kOutGain = 0.00625;
inline constexpr double kOutputScale = -0.375;
// The far smaller dither of the float operation.
inline constexpr double kDitherScale = kFineDither;

class SnaerkReifolm : public EffectFrame<SnaerkReifolm, kParams>
{
public:
    static constexpr const char* effectName = "SnaerkReifolm";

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
    reverbs2::SquareGrid<6, kSixLengths> six;
    double sixFeedL[6] = {};
    double sixFeedR[6] = {};
    double outNewL = 0.0;
    double outNewR = 0.0;
    double outMidL = 0.0;
    double outMidR = 0.0;
    double outOldL = 0.0;
    double outOldR = 0.0;
    double accumL = 0.0;
    double accumR = 0.0;
    double tickPhase = 1.0;
};
} // namespace taviromnivar::SnaerkReifolm
