// An array of seventeen bright ambiences behind one selector: every room is the same
// feedback network of 4 x 4 delay lines per channel with its own sixteen lengths. The
// left channel passes its grid row by row from the top, the right its own grid column
// by column from the right; the last stage feeds back into the first. A four-stage
// non-linear low-pass then takes part of the low end out of the wet signal.
#pragma once

#include "AmbienceFrame.h"
#include "host/LibraryMath.h"
#include "host/effects/shared/GridLengths.h"
#include "host/effects/shared/DelayRing.h"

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

enum
{
    kSelect,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    roomParam(),
    numberParam("Dry/Wet", "", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

inline constexpr int32 kCells = 16;
// Top index of each grid cell A..P (row by row) for each room: the shared grid's lengths.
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
            length[c] = kGridLengths[16][c];
            countL[c] = 1;
            countR[c] = 1;
        }
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const int32 cycleEnd = reduced.begin(sampleRate);
        const int32 room = roomOf(param[kSelect]);
        if (room != previousSelect)
        {
            for (double& v : lineL) v = 0.0;
            for (double& v : lineR) v = 0.0;
            const int32 row = room >= 0 && room <= 16 ? room : 16;
            for (int32 c = 0; c < kCells; ++c)
            {
                countL[c] = 1;
                countR[c] = 1;
                length[c] = kGridLengths[row][c];
            }
            previousSelect = room;
        }
        const double lowScale = 0.001 / overallScale(sampleRate);
        const double wet = std::fmax(0.0, std::fmin(1.0, 2.0 * static_cast<double>(param[kDryWet])));
        const double dry = std::fmax(0.0, std::fmin(1.0, 2.0 - 2.0 * static_cast<double>(param[kDryWet])));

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
        advanceRingPosition(position, length[cell]);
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
        newL = inlineFmax(-1.0, inlineFmin(1.0, (l[0] + l[1] + l[2] + l[3]) * 0.125));
        newR = inlineFmax(-1.0, inlineFmin(1.0, (r[0] + r[1] + r[2] + r[3]) * 0.125));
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
        return w - 16.0 * inlineFmax(-0.25, inlineFmin(0.25, y));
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
