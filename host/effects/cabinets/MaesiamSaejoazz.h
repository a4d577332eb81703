// A compressed DI conditioner: sixteen passes in series, each splitting the signal into
// twelve bands, reweighing them with the ten controls and lowering the pass output by a
// slow gain reduction that follows the pass's average level over windows of about
// 45 ms; the result is scaled and hard-limited to full scale.
#pragma once

#include "CabinetsCommon.h"
#include "host/effects/shared/BlockPeaks.h"

namespace taviromnivar::MaesiamSaejoazz
{
inline constexpr auto kParams = cabinets::conditionerParams(
    cabinets::kDeluxeNames, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});

inline constexpr int kPasses = 16;
inline constexpr int kStages = 12;

// One channel's cascades and envelopes, one per pass.
struct DeluxeChannel
{
    double splitOut[kPasses][kStages] = {};
    double splitMem[kPasses][kStages] = {};
    double envNew[kPasses] = {};
    double envMid[kPasses] = {};
    double envOld[kPasses] = {};
    double envSum[kPasses] = {};
};

class MaesiamSaejoazz : public EffectFrame<MaesiamSaejoazz, kParams>
{
public:
    static constexpr const char* effectName = "MaesiamSaejoazz";

    MaesiamSaejoazz()
    {
        for (double& p : envPhase) p = 1.0;
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct BlockValues
    {
        double lo = 1.0;
        double hi = 1.0;
        double w = 0.0;
        double ac = 0.0;
        double d0 = 0.0;
        double q = 0.0;
    };
    BlockValues blockStart();
    // The end of pass i of one frame, both channels: the envelopes take the pass's band
    // sums, which the gain reduction then lowers into the pass's outputs.
    void passEnd(const BlockValues& v, int i, double sumL, double sumR, double& xL, double& xR);
    void frameSteps(const BlockValues& v, double& sampleL, double& sampleR);
    void chunkSteps(const BlockValues& v, double* left, double* right, int32 count);
    // A fresh instance that lifts a band sets each pass's windows where the first block it
    // hears puts them, before that block is processed (see the source).
    template <typename T> void primeWindows(const BlockValues& v, T** inputs, int32 sampleFrames);
    void primeWindowsFrom(const BlockValues& v, const double* left, const double* right, int32 count,
                          int32 before);

    DeluxeChannel channelL;
    DeluxeChannel channelR;
    double bandGain[kStages] = {};
    // One window position per pass, shared by both channels; each starts complete.
    std::array<double, kPasses> envPhase{};
    // Until the first block with sound, the windows have heard nothing.
    bool heardAnything = false;
    // The run ahead of primeWindows: the cascades' copies, the block's input in chunks.
    DeluxeChannel aheadL;
    DeluxeChannel aheadR;
};

template <typename T> void MaesiamSaejoazz::primeWindows(const BlockValues& v, T** inputs, int32 sampleFrames)
{
    if (!(peaksOf(inputs, sampleFrames).louder() > kHeardLevel)) return;
    heardAnything = true;
    if (v.hi <= 1.0) return;
    double left[kFrameChunk];
    double right[kFrameChunk];
    aheadL = channelL;
    aheadR = channelR;
    for (double* sum : {aheadL.envSum, aheadR.envSum})
        for (int i = 0; i < kPasses; ++i) sum[i] = 0.0;
    int32 done = 0;
    while (done < sampleFrames)
    {
        const int32 count = std::min<int32>(kFrameChunk, sampleFrames - done);
        for (int32 n = 0; n < count; ++n)
        {
            left[n] = static_cast<double>(inputs[0][done + n]);
            right[n] = static_cast<double>(inputs[1][done + n]);
        }
        primeWindowsFrom(v, left, right, count, done);
        done += count;
    }
    for (DeluxeChannel* c : {&channelL, &channelR})
    {
        const DeluxeChannel& ahead = c == &channelL ? aheadL : aheadR;
        for (int i = 0; i < kPasses; ++i)
        {
            const double level = ahead.envSum[i] / static_cast<double>(sampleFrames);
            c->envOld[i] = c->envMid[i] = c->envNew[i] = std::isfinite(level) ? level : 0.0;
            c->envSum[i] = 0.0;
        }
    }
    for (double& p : envPhase) p = 0.0;
}

template <typename T> void MaesiamSaejoazz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const BlockValues v = blockStart();
    if (!heardAnything) primeWindows(v, inputs, sampleFrames);
    processFrameChunks<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                          [&](double* left, double* right, int32 count)
                          { chunkSteps(v, left, right, count); });
}
} // namespace taviromnivar::MaesiamSaejoazz
