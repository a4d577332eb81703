// An array of seventeen bright ambiences behind one selector: every room is the same
// feedback network of 4 x 4 delay lines per channel with its own sixteen lengths. The
// left channel passes its grid row by row from the top, the right its own grid column
// by column from the right; the last stage feeds back into the first. A four-stage
// non-linear low-pass then takes part of the low end out of the wet signal.
#pragma once

#include "AmbienceFrame.h"

#include <array>
#include <cstdio>

namespace taviromnivar::GrytryrkJoal
{
inline int32 roomOf(double value)
{
    return truncateToInt(value * 16.999);
}
inline void roomDisplay(float value, char* text)
{
    std::snprintf(text, 32, "%d", roomOf(value));
}
inline double roomFromText(double x)
{
    return (x + 0.1) / 16.999;
}
constexpr EffectParam roomParam()
{
    EffectParam p = customParam("Select", "", 0.5f, roomDisplay);
    p.typeable = true;
    p.fromText = roomFromText;
    return p;
}

inline constexpr EffectParam kParams[] = {
    roomParam(),
    numberParam("Dry/Wet", "", 1.0f),
};

inline constexpr int32 kCells = 16;
// Top index of each grid cell A..P (row by row) for each room.
inline constexpr int32 kRooms[17][kCells] = {
    {65, 124, 83, 180, 200, 291, 108, 189, 73, 410, 479, 310, 11, 928, 23, 654},
    {114, 205, 498, 195, 205, 318, 143, 254, 64, 721, 512, 324, 11, 782, 26, 394},
    {118, 272, 292, 145, 200, 241, 204, 504, 50, 678, 424, 412, 11, 1124, 47, 766},
    {19, 474, 301, 275, 260, 321, 371, 571, 50, 410, 697, 414, 11, 986, 47, 522},
    {112, 387, 452, 289, 173, 476, 321, 593, 73, 343, 829, 91, 11, 1055, 43, 862},
    {60, 368, 295, 272, 210, 284, 326, 830, 125, 236, 737, 486, 11, 1178, 75, 902},
    {73, 311, 472, 251, 134, 509, 393, 591, 124, 1070, 340, 525, 11, 1367, 75, 816},
    {159, 518, 514, 165, 275, 494, 296, 667, 75, 1101, 116, 414, 11, 1261, 79, 998},
    {41, 741, 274, 59, 306, 332, 291, 767, 42, 881, 959, 422, 11, 1237, 45, 958},
    {251, 437, 783, 189, 130, 272, 244, 761, 128, 1190, 320, 491, 11, 1409, 58, 455},
    {316, 510, 1087, 349, 359, 74, 79, 1269, 34, 693, 749, 511, 11, 1751, 93, 403},
    {254, 651, 845, 316, 373, 267, 182, 857, 215, 1535, 1127, 315, 11, 1649, 97, 829},
    {113, 101, 673, 357, 340, 229, 278, 1008, 265, 1890, 155, 267, 11, 2233, 116, 600},
    {218, 1058, 862, 505, 297, 580, 532, 1387, 120, 576, 1409, 473, 11, 1991, 76, 685},
    {78, 760, 982, 528, 445, 1128, 130, 708, 22, 2144, 354, 1169, 11, 2782, 58, 1515},
    {330, 107, 1110, 371, 620, 143, 1014, 1763, 184, 2068, 1406, 595, 11, 2639, 33, 1594},
    {336, 1660, 386, 623, 693, 1079, 891, 1574, 24, 2641, 1239, 775, 11, 3104, 55, 2366}};
// Elements each cell's line may use.
inline constexpr int32 kLineSize[kCells] = {352, 1712, 1612, 837,  702, 1262, 1112, 1770,
                                            282, 2647, 1412, 1177, 14,  3112, 122,  2372};
constexpr std::array<int32, kCells + 1> lineOffsets()
{
    std::array<int32, kCells + 1> o{};
    for (std::size_t i = 0; i < kCells; ++i) o[i + 1] = o[i] + kLineSize[i];
    return o;
}
inline constexpr std::array<int32, kCells + 1> kLineOffset = lineOffsets();

// Cells of the grid, row by row.
enum Cell : int32
{
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P
};

class GrytryrkJoal : public EffectFrame<GrytryrkJoal, kParams>
{
public:
    static constexpr const char* effectName = "GrytryrkJoal";

    GrytryrkJoal()
    {
        reduced.doubledNew = true;
        for (int32 c = 0; c < kCells; ++c)
        {
            length[c] = kRooms[16][c];
            countL[c] = 1;
            countR[c] = 1;
        }
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const int32 cycleEnd = reduced.begin(sampleRate);
        const int32 room = roomOf(param[0]);
        if (room != previousSelect)
        {
            for (double& v : lineL) v = 0.0;
            for (double& v : lineR) v = 0.0;
            const int32 row = room >= 0 && room <= 16 ? room : 16;
            for (int32 c = 0; c < kCells; ++c)
            {
                countL[c] = 1;
                countR[c] = 1;
                length[c] = kRooms[row][c];
            }
            previousSelect = room;
        }
        const double lowScale = 0.001 / overallScale(sampleRate);
        const double wet = std::fmax(0.0, std::fmin(1.0, 2.0 * static_cast<double>(param[1])));
        const double dry = std::fmax(0.0, std::fmin(1.0, 2.0 - 2.0 * static_cast<double>(param[1])));

        ambience::processFrames(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](double& sampleL, double& sampleR)
            {
                const double inL = ambience::admitFinite(sampleL);
                const double inR = ambience::admitFinite(sampleR);
                double wetL = 0.0;
                double wetR = 0.0;
                reduced.step(wetL, wetR, [&](double& newL, double& newR) { network(inL, inR, newL, newR); });
                wetL = lowCut(wetL, lowScale, lowStateL);
                wetR = lowCut(wetR, lowScale, lowStateR);
                if (cycleEnd > 1)
                {
                    const double wL = wetL;
                    wetL = (wetL + lastWetL) * 0.5;
                    lastWetL = wL;
                    const double wR = wetR;
                    wetR = (wetR + lastWetR) * 0.5;
                    lastWetR = wR;
                }
                sampleL = inL * dry + wetL * wet;
                sampleR = inR * dry + wetR * wet;
            });
    }

protected:
    double stepL(int32 cell, double v) { return stepLine(lineL, countL, cell, v); }
    double stepR(int32 cell, double v) { return stepLine(lineR, countR, cell, v); }

    // The cell's line writes its slot and reads the next one, round its top index.
    double stepLine(double* lines, int32* count, int32 cell, double v) const
    {
        double* data = lines + kLineOffset[static_cast<std::size_t>(cell)];
        int32& position = count[cell];
        data[position] = v;
        ++position;
        if (position < 0 || position > length[cell]) position = 0;
        return data[position];
    }

    // Line k of the next stage takes its own output less the other three.
    static void mix(const double (&x)[4], double (&m)[4])
    {
        m[0] = x[0] - (x[1] + x[2] + x[3]);
        m[1] = x[1] - (x[0] + x[2] + x[3]);
        m[2] = x[2] - (x[0] + x[1] + x[3]);
        m[3] = x[3] - (x[0] + x[1] + x[2]);
    }

    template <class Step>
    static void stage(const Cell (&cells)[4], const double (&in)[4], double (&out)[4], Step&& step)
    {
        for (int k = 0; k < 4; ++k) out[k] = step(cells[k], in[k]);
    }

    void network(double inL, double inR, double& newL, double& newR)
    {
        static constexpr double kFeedback = 0.04166666666;
        const auto left = [this](int32 c, double v) { return stepL(c, v); };
        const auto right = [this](int32 c, double v) { return stepR(c, v); };
        double x[4];
        double m[4];
        double l[4];
        double r[4];
        for (int k = 0; k < 4; ++k) x[k] = inL + feedbackL[k] * kFeedback;
        stage({A, B, C, D}, x, l, left);
        for (int k = 0; k < 4; ++k) x[k] = inR + feedbackR[k] * kFeedback;
        stage({D, H, L, P}, x, r, right);
        mix(l, m);
        stage({E, F, G, H}, m, l, left);
        mix(l, m);
        stage({I, J, K, L}, m, l, left);
        mix(l, m);
        stage({M, N, O, P}, m, l, left);
        mix(r, m);
        stage({C, G, K, O}, m, r, right);
        mix(r, m);
        stage({B, F, J, N}, m, r, right);
        mix(r, m);
        stage({A, E, I, M}, m, r, right);
        const double lm = l[0];
        l[0] = (lm * 2.0 + lm + lastML) * 0.25;
        lastML = lm;
        const double ra = r[0];
        r[0] = (ra * 2.0 + ra + lastAR) * 0.25;
        lastAR = ra;
        mix(l, feedbackL);
        mix(r, feedbackR);
        newL = std::fmax(-1.0, std::fmin(1.0, (l[0] + l[1] + l[2] + l[3]) * 0.125));
        newR = std::fmax(-1.0, std::fmin(1.0, (r[0] + r[1] + r[2] + r[3]) * 0.125));
    }

    // Four non-linear low-pass stages; a limited part of their output comes off the wet value.
    static double lowCut(double w, double lowScale, double* state)
    {
        double u = w * lowScale;
        double y = 0.0;
        for (int s = 0; s < 4; ++s)
        {
            const double g = std::fabs(u) * 0.5 + 0.5;
            y = state[s] + g * std::sin(state[s] - u);
            state[s] = g * y;
            u = y;
        }
        return w - 16.0 * std::fmax(-0.25, std::fmin(0.25, y));
    }

    double lineL[kLineOffset[kCells]] = {};
    double lineR[kLineOffset[kCells]] = {};
    double feedbackL[4] = {};
    double feedbackR[4] = {};
    ambience::ReducedRate reduced;
    int32 countL[kCells] = {};
    int32 countR[kCells] = {};
    double lastML = 0.0;
    double lastAR = 0.0;
    double lastWetL = 0.0;
    double lastWetR = 0.0;
    int32 length[kCells] = {};
    int32 previousSelect = -1;
    double lowStateL[4] = {};
    double lowStateR[4] = {};
};
} // namespace taviromnivar::GrytryrkJoal
