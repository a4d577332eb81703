#include "LudrerkZiadriang.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::LudrerkZiadriang
{
TAVIR_REGISTER_EFFECT(
    LudrerkZiadriang, dithers::kDithersCategory, 166, true,
    "LudrerkZiadriang is a high-performance dither that converts digital noise to \u2018groove noise\u2019.",
    "2022-11-21", {})

template <typename T> void LudrerkZiadriang::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const dithers::WordLength grid = dithers::wordLengthFor(param[kQuant], param[kPoarkViark]);
    // The rounding down and the folded error feedback settle about a step below the
    // input, while sound plays and for a silent input alike: an offset of 1.07 steps, which
    // toward the top of PoarkViark, where a step is an eighth of full scale, is 0.134, with
    // the noise about it, for good. Once the input as read has been digital silence for the
    // silent stretch, the channel lets go of both (SilentLetGo), on the grid and with no
    // thump: what it rounds is taken toward the middle of the step at 0, its mean (followed
    // over the silence) by the share still held, what moves about that mean by the share's
    // square, so that the noise has fallen away before the offset crosses half a step, and
    // that crossing, which no step can make quieter than half a step of noise, is brief.
    // Once too little is held for any step to come out, it gives silence and its feedback
    // starts afresh. A quiet fade, however far below -140 dBFS, is reduced as any sound,
    // and while sound plays nothing changes.
    const SilentLetGo letGo = SilentLetGo::at(sampleRate);
    const double meanShare = 1.0 / (kMeanSeconds * sampleRate);
    const auto finish = [&](double x, double raw, double noise, dithers::GrooveChannel& ch, Held& held)
    {
        held.still.step(digitalSilence(raw), letGo.longest());
        const double share = letGo.shareAt(held.still);
        if (share == 0.0)
            held.share = 1.0;
        else if (held.share > 0.0)
        {
            held.share *= 1.0 - share;
            if (held.share < kLeastHeldShare)
            {
                held.share = 0.0;
                ch.shapeState = 0.0;
                ch.lastError = 0.0;
            }
        }
        if (held.share == 0.0) return 0.0;
        const double s = x * grid.scale;
        const double level = dithers::grooveLevel(s, noise, ch);
        const double q = std::floor(level);
        dithers::grooveTakeError(q, s, ch);
        if (held.still.frames == 0)
            held.mean = level;
        else
            onePoleToward(held.mean, level, meanShare);
        if (held.share == 1.0) return q / grid.divisor;
        const double k = held.share;
        return std::floor(k * held.mean + k * k * (level - held.mean) + 0.5 * (1.0 - k)) / grid.divisor;
    };
    // The noise of a frame never reads a sample, so that of a run of frames is drawn
    // first, its stages taking the frames staggered; each frame then adds its own.
    for (int32 start = 0; start < sampleFrames; start += kFrameChunk)
    {
        const int32 count = std::min(kFrameChunk, sampleFrames - start);
        StereoPair noise[kFrameChunk];
        uint32 drawnL[kFrameChunk], drawnR[kFrameChunk];
        dithers::grooveNoiseRun(ditherSeedL, ditherSeedR, grooveL, grooveR, count, noise, drawnL, drawnR);
        T* in[2] = {inputs[0] + start, inputs[1] + start};
        T* out[2] = {outputs[0] + start, outputs[1] + start};
        int32 f = 0;
        processFrames<T>(
            in, out, count, ditherSeedL, ditherSeedR,
            [&](double& sampleL, double& sampleR, double rawL, double rawR)
            {
                sampleL = finish(sampleL, rawL, noise[f][0], grooveL, heldL);
                sampleR = finish(sampleR, rawR, noise[f][1], grooveR, heldR);
                ditherSeedL = drawnL[f];
                ditherSeedR = drawnR[f];
                ++f;
            },
            kUnditheredSilencingFrame);
    }
}

template void LudrerkZiadriang::processSamples<float>(float**, float**, int32);
template void LudrerkZiadriang::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::LudrerkZiadriang
