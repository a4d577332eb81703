/*
 * Adds one synthesised tone to both channels, started by positive peaks and falling in pitch until
 * it fades. A peak sets the oscillator's rate, the rate advances the phase and then shrinks, and
 * the cosine of the phase feeds a leaky sum that is the tone. Rate, phase and sum persist between
 * blocks, so a tone rings on across them.
 */
#include "HaskarkPind.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::HaskarkPind
{
TAVIR_REGISTER_EFFECT(HaskarkPind, stereobass::kBassCategory, 43, false,
                      "HaskarkPind is a bass generator and kick drum reinforcer.", "2023-03-11",
                      {"Recommended", "Latest"})

namespace
{
// 5000 whole turns: the phase is brought back by this without disturbing the cosine.
constexpr double kPhaseWrap = 31415.92653589793;
} // namespace

template <typename T> void HaskarkPind::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double start = static_cast<double>(param[kStart]);
    // At least 1, so it never raises the rate. With a scale of 1, Drop at 1 and Shape at 0, the
    // rate is divided by 1.001 each frame and halves in about 693 frames.
    const double decayDivisor = 0.001 / overallScale(sampleRate) * static_cast<double>(param[kDrop]) + 1.0;
    const double shape = static_cast<double>(param[kShape]) * 0.01;
    const double e = std::pow(1.0 - static_cast<double>(param[kFinish]), 2.0);
    // Goes from 9 at Finish 0 to 5 at Finish 1, then is scaled by 0.6 to 1 with Start. A smaller
    // value makes the fade below begin at a higher rate.
    const double fadeCeiling = (9.0 - (1.0 - e) * 4.0) * (start * 0.4 + 0.6);
    const double threshold = std::pow(static_cast<double>(param[kThresh]), 3.0);
    const double dryWet = static_cast<double>(param[kDryWet]);
    // Both gains are 1 at the control's middle; 0.25 halves only the tone and 0.75 only the input.
    const double wet = std::min(1.0, 2.0 * dryWet);
    const double dry = std::min(1.0, 2.0 - 2.0 * dryWet);

    stereobass::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& left, double& right)
                                 {
                                     double rate = oscRate;
                                     if (left > rate * start * 2.0 && left > threshold) rate = left * start;
                                     // Compares with the rate the left channel may just have set.
                                     // With Start at 0.5, a left peak of 0.8 sets 0.4, so right
                                     // must exceed 0.4 to replace it.
                                     if (right > rate * start * 2.0 && right > threshold)
                                         rate = right * start;
                                     // The phase is in radians and advances by the rate before
                                     // this frame's decay.
                                     double phase = rate * start + oscPhase;
                                     rate = rate / (rate * shape * start + decayDivisor);
                                     oscPhase = phase;
                                     oscRate = rate;
                                     if (phase > kPhaseWrap)
                                     {
                                         phase = phase - kPhaseWrap;
                                         oscPhase = phase;
                                     }
                                     // The leak bounds the sum at about 0.578 even when the cosine
                                     // stands still.
                                     oscOut = (std::cos(phase) * 0.001 + oscOut) * 0.998272;
                                     // As the rate nears 0 the cosine stops moving and would hold
                                     // the sum at an offset. Scaling the stored sum itself
                                     // compounds frame by frame, so the tone dies away to nothing.
                                     const double k = std::cbrt(rate) * fadeCeiling;
                                     if (k < 1.0) oscOut = k * oscOut;
                                     // An infinite peak would leave the tone undefined for good.
                                     if (!std::isfinite(oscOut) || !std::isfinite(oscPhase))
                                         oscOut = oscPhase = oscRate = 0.0;
                                     const double tone = oscOut * 2.0 * wet;
                                     left = left * dry + tone;
                                     right = right * dry + tone;
                                 });
}

template void HaskarkPind::processSamples<float>(float**, float**, int32);
template void HaskarkPind::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::HaskarkPind
