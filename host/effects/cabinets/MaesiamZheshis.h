// A compressing instrument amplifier: a compressor that repeats over 0 to 20 passes,
// each running the nine-band tone stack and reducing the running band sum stage by
// stage from envelope windows, one set per band, with a smoothed window speed; then a
// sine waveshaper, the speaker stage and the output level.
#pragma once

#include "CabinetsCommon.h"
#include "host/effects/shared/BlockPeaks.h"

namespace taviromnivar::MaesiamZheshis
{
using enum cabinets::CompressorControl;

inline constexpr auto kParams = cabinets::conditionerParams(
    cabinets::kCompressorNames, {0.5f, 0.8f, 0.7f, 0.5f, 0.7f, 0.4f, 0.8f, 0.4f, 0.3f, 1.0f});

inline constexpr int kPassRoom = 20;
inline constexpr int kStages = 9;

// One channel's tone-stack cascades, speaker stage and band envelopes (shared by all
// passes). Every window starts complete.
struct CompressorChannel
{
    double splitOut[kPassRoom][kStages] = {};
    double splitMem[kPassRoom][kStages] = {};
    cabinets::SpeakerState speaker;
    double envNew[kStages] = {};
    double envMid[kStages] = {};
    double envOld[kStages] = {};
    double envSum[kStages] = {};
    double envPhase[kStages] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
};

class MaesiamZheshis : public EffectFrame<MaesiamZheshis, kParams>
{
public:
    static constexpr const char* effectName = "MaesiamZheshis";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct BlockValues
    {
        int32 passes = 0;
        double d0 = 0.0;
        cabinets::SpeakerStage speaker;
        double output = 0.0;
    };
    BlockValues blockStart();
    double channelSteps(const BlockValues& v, CompressorChannel& c, double x, double sp) const;
    // channelSteps on both channels of a chunk of frames, window speed sp[n] for frame n.
    void chunkSteps(const BlockValues& v, double* left, double* right, int32 count, const double* sp);
    // The same as long as no result comes out not finite (a channel would restart).
    bool chunkUnlessRestart(const BlockValues& v, double* left, double* right, int32 count, const double* sp);
    // A fresh instance starts its band windows where the first block it hears puts them
    // (see the source).
    template <typename T> void primeWindows(const BlockValues& v, T** inputs, int32 sampleFrames);
    // What a channel's band windows hold.
    struct WindowsHeld
    {
        double envNew[kStages];
        double envMid[kStages];
        double envOld[kStages];
        double envSum[kStages];
        double envPhase[kStages];
    };
    static WindowsHeld windowsOf(const CompressorChannel& c);
    static void setWindows(CompressorChannel& c, const WindowsHeld& held);
    // How much louder than with its windows started the first block may come out with
    // them empty before they start where it puts them.
    static constexpr double kStartAllowance = 2.0;

    CompressorChannel channelL;
    CompressorChannel channelR;
    double bandGain[10] = {};
    // Room for the staggered passes of chunkUnlessRestart: the windows' phase after each
    // pass of each frame, and each band's share of its window sum while its frame is in
    // flight (a ring of one slot per pass, every pass, every band).
    StereoPair phaseAfter[kFrameChunk][kPassRoom] = {};
    StereoPair windowShare[kPassRoom * kPassRoom * kStages] = {};
    // The window speed glides across each block from speedFrom to speedTo.
    SmoothingPair speed{0.0002, 0.0002};
    bool heardAnything = false; // until the first block with sound the windows are empty
    CompressorChannel aheadL;   // the run ahead of primeWindows
    CompressorChannel aheadR;
};

template <typename T> void MaesiamZheshis::primeWindows(const BlockValues& v, T** inputs, int32 sampleFrames)
{
    if (!(peaksOf(inputs, sampleFrames).louder() > kHeardLevel)) return;
    heardAnything = true;
    // The block as the empty windows give it, and where it leaves the windows.
    aheadL = channelL;
    aheadR = channelR;
    double windows = 0.0;
    double emptyPeak = 0.0;
    for (int32 n = 0; n < sampleFrames; ++n)
    {
        const double sp = speed.at(sampleFrames - 1 - n, sampleFrames);
        windows += sp * static_cast<double>(v.passes);
        const double l = channelSteps(v, aheadL, static_cast<double>(inputs[0][n]), sp);
        const double r = channelSteps(v, aheadR, static_cast<double>(inputs[1][n]), sp);
        emptyPeak = std::fmax(emptyPeak, std::fmax(std::fabs(l), std::fabs(r)));
    }
    // Only a block that fills the windows twice over after the one the first frame ends
    // leaves them holding what the passes heard.
    if (windows < 3.0) return;
    // The same block with the windows starting there.
    const WindowsHeld heldL = windowsOf(aheadL);
    const WindowsHeld heldR = windowsOf(aheadR);
    aheadL = channelL;
    aheadR = channelR;
    setWindows(aheadL, heldL);
    setWindows(aheadR, heldR);
    double primedPeak = 0.0;
    for (int32 n = 0; n < sampleFrames; ++n)
    {
        const double sp = speed.at(sampleFrames - 1 - n, sampleFrames);
        const double l = channelSteps(v, aheadL, static_cast<double>(inputs[0][n]), sp);
        const double r = channelSteps(v, aheadR, static_cast<double>(inputs[1][n]), sp);
        primedPeak = std::fmax(primedPeak, std::fmax(std::fabs(l), std::fabs(r)));
    }
    if (emptyPeak > kStartAllowance * primedPeak)
    {
        setWindows(channelL, heldL);
        setWindows(channelR, heldR);
    }
}

template <typename T> void MaesiamZheshis::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const BlockValues v = blockStart();
    if (!heardAnything) primeWindows(v, inputs, sampleFrames);
    int32 remaining = sampleFrames;
    processFrameChunks<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                          [&](double* left, double* right, int32 count)
                          {
                              double sp[kFrameChunk];
                              for (int32 n = 0; n < count; ++n) sp[n] = speed.at(--remaining, sampleFrames);
                              chunkSteps(v, left, right, count, sp);
                          });
}
} // namespace taviromnivar::MaesiamZheshis
