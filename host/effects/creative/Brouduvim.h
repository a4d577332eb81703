// A layered level-dependent delay: each channel runs through up to 20 layers that boost
// the signal a little, clip it at a fixed ceiling and read it back from a short line
// after a delay that trails the layer's level; a one-pole low-pass ends the chain.
#pragma once

#include "CreativeFrame.h"
#include "host/effects/shared/HeldScale.h"

namespace taviromnivar::Brouduvim
{
inline double topDbDisplay(double v)
{
    return v * 80.0 + 60.0;
}

inline constexpr EffectParam kParams[] = {shownParam("Top dB", "", 0.5f, topDbDisplay),
                                          numberParam("BufSize", "", 0.5f), numberParam("Layers", "", 0.2f),
                                          numberParam("Filter", "", 0.5f), numberParam("Dry/Wet", "", 1.0f)};

inline constexpr int kMostLayers = 20;
inline constexpr int32 kLongestLine = 180;
inline constexpr double kCeiling = 0.222; // where each layer clips

// One channel's layers: the lines (row = time slot, column = layer), each layer's delay,
// level follower and write row, and the output low-pass.
struct LayerChannel
{
    double lines[185][22] = {};
    double delay[22] = {};
    double level[22] = {};
    int32 write[22] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    double outState = 0.0;

    // What the lines and the low-pass hold, carried to a new input scale (the lines
    // within the layers' ceiling).
    void carry(double ratio)
    {
        carryScaled(&lines[0][0], std::size(lines) * std::size(lines[0]), ratio, kCeiling);
        outState *= ratio;
    }
};

class Brouduvim : public EffectFrame<Brouduvim, kParams>
{
public:
    static constexpr const char* effectName = "Brouduvim";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kTopDb,
        kBufSize,
        kLayers,
        kFilter,
        kDryWet
    };

    LayerChannel channelL;
    LayerChannel channelR;
    HeldScale inputScale; // the scale the layers' state was written at
};
} // namespace taviromnivar::Brouduvim
