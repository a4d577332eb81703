// A hyperchorus without modulation: twelve fixed delay lines, six fed by each input,
// their lengths scaled by Depth, mixed with fixed gains into the outputs with the dry
// input; the left output takes only the left-fed lines, the right all twelve. At
// 88.2 kHz and above it runs at the reduced rate.
#pragma once

#include "AmbienceFrame.h"

#include "host/StereoPair.h"

#include <array>

namespace taviromnivar::LoagrirvZheibiazz
{
enum
{
    kDepth,
    kFXlevel,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Depth", "", 0.5f),
    numberParam("FXlevel", "", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

inline constexpr int32 kLines = 12;
inline constexpr int32 kLineSize[kLines] = {7491, 7533, 5789, 5747, 4841, 4871,
                                            3119, 3089, 2213, 2223, 1337, 1331};
inline constexpr int32 kLineBase[kLines] = {7481, 7523, 5779, 5737, 4831, 4861,
                                            3109, 3079, 2203, 2213, 1327, 1321};
inline constexpr double kTapGain[kLines] = {0.75, 0.15, 0.15, 0.75, 0.63, 0.27,
                                            0.27, 0.63, 0.48, 0.32, 0.32, 0.48};

inline constexpr auto kLineOffsets = []
{
    std::array<int32, kLines + 1> offsets{};
    for (int32 i = 0; i < kLines; ++i) offsets[i + 1] = offsets[i] + kLineSize[i];
    return offsets;
}();
constexpr int32 lineOffset(int32 line)
{
    return kLineOffsets[line];
}

class LoagrirvZheibiazz : public EffectFrame<LoagrirvZheibiazz, kParams>
{
public:
    static constexpr const char* effectName = "LoagrirvZheibiazz";

    LoagrirvZheibiazz()
    {
        reduced.doubledNew = true;
        for (int32& c : count) c = 1;
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        reduced.begin(sampleRate);
        const double fxlevel = param[kFXlevel];
        dryGainL = dryGainR = 1.0 - fxlevel * 0.65;
        const double scale = static_cast<double>(param[kDepth]) / 3.0 + 0.66;
        // Each length stays within its line, whatever Depth holds.
        for (int32 x = 0; x < kLines; ++x)
            length[x] = ambience::clampIndex(std::trunc(scale * kLineBase[x]), kLineSize[x] - 1);

        // The counts are kept in locals for the block. Lengths are never negative, so one
        // unsigned comparison finds a count below 0 or past its length.
        int32 at[kLines];
        uint32 top[kLines];
        for (int32 x = 0; x < kLines; ++x)
        {
            at[x] = count[x];
            top[x] = static_cast<uint32>(length[x]);
        }
        const StereoPair fxAndDry[2] = {pairOf(dryGainL, fxlevel), pairOf(fxlevel, dryGainR)};

        ambience::processFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                [&](double& sampleL, double& sampleR)
                                {
                                    const double inL = sampleL;
                                    const double inR = sampleR;
                                    reduced.step(sampleL, sampleR,
                                                 [&](double& mixL, double& mixR)
                                                 {
                                                     double out[kLines];
                                                     for (int32 x = 0; x < kLines; ++x)
                                                     {
                                                         double* line = lines + lineOffset(x);
                                                         line[at[x]] = x % 2 == 0 ? inL : inR;
                                                         --at[x];
                                                         if (static_cast<uint32>(at[x]) > top[x])
                                                             at[x] = static_cast<int32>(top[x]);
                                                         out[x] = line[at[x]];
                                                     }
                                                     // The left lane sums the left-fed lines, the right lane
                                                     // each pair of lines, both in the lines' order.
                                                     StereoPair acc = pairOf(out[0], out[0] + out[1]) *
                                                                      pairOf(kTapGain[0], kTapGain[1]);
                                                     for (int32 x = 2; x < kLines; x += 2)
                                                         acc += pairOf(out[x], out[x] + out[x + 1]) *
                                                                pairOf(kTapGain[x], kTapGain[x + 1]);
                                                     const StereoPair mix =
                                                         pairOf(inL, acc[1]) * fxAndDry[0] +
                                                         pairOf(acc[0], inR) * fxAndDry[1];
                                                     mixL = mix[0];
                                                     mixR = mix[1];
                                                 });
                                });
        for (int32 x = 0; x < kLines; ++x) count[x] = at[x];
    }

protected:
    double lines[lineOffset(kLines)] = {};
    double dryGainL = 1.0;
    double dryGainR = 1.0;
    int32 count[kLines] = {};
    int32 length[kLines] = {};
    ambience::ReducedRate reduced;
};
} // namespace taviromnivar::LoagrirvZheibiazz
