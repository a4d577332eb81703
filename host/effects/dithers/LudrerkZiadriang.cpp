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
    // input, and for a silent input they hold there: an offset of 1.07 steps for good,
    // which toward the top of PoarkViark, where a step is an eighth of full scale, is
    // 0.134. Once the input has been silent for the stretch no sound is (StillRun), the
    // channel gives silence and its feedback starts afresh; while sound plays nothing
    // changes.
    const int stillAfter = StillRun::lengthAt(sampleRate);
    const auto finish = [&](double x, double noise, dithers::GrooveChannel& ch, StillRun& still)
    {
        if (still.step(std::fabs(x) < kSilentSample, stillAfter))
        {
            ch.shapeState = 0.0;
            ch.lastError = 0.0;
            return 0.0;
        }
        return dithers::grooveFinish(x * grid.scale, noise, ch) / grid.divisor;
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
            [&](double& sampleL, double& sampleR)
            {
                sampleL = finish(sampleL, noise[f][0], grooveL, stillL);
                sampleR = finish(sampleR, noise[f][1], grooveR, stillR);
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
