/*
 * Runs a stereo reverb whose network is chosen once per processing call. A call reads the
 * parameters, resizes at most one delay line, then takes each frame through gate update, sine
 * shaping, the chosen network, the output curve and the dry/wet mix. Both channels and both banks
 * share one table of line lengths, so the resize comes before the frames. Gate levels and the
 * resize countdown carry over between calls.
 */
#include "TweizhoangSnaska.h"

#include "TweizhoangSnaskaChamber.h"
#include "TweizhoangSnaskaRoom.h"
#include "TweizhoangSnaskaTiled.h"
#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::TweizhoangSnaska
{
TAVIR_REGISTER_EFFECT(TweizhoangSnaska, kReverbCategory, 364, true,
                      "TweizhoangSnaska is my popular old special effects reverbs plugin!", "2022-11-21", {})

namespace
{
constexpr int32 kStartLength = 4;
} // namespace

TweizhoangSnaska::TweizhoangSnaska()
{
    // Until the resize after the first call reaches them, every line runs with length 4.
    for (int line = 0; line < kLineCount; ++line) delayLength[line] = kStartLength;
}

void TweizhoangSnaska::resizeStep(double sizeScale)
{
    const int line = resizeCountdown - 1;
    const int32 base = kBaseLength[line];
    int32 length = truncateToInt(static_cast<double>(base) * sizeScale);
    if (length < 0) length = 0;

    // Step past every length with a small divisor; after a hit the scan restarts at 3.
    for (int32 d = 2; d <= 70; ++d)
        if (length != d && length % d == 0)
        {
            ++length;
            d = 2;
        }
    // Any scale above 1, from a Size of about 0.69 up, ends at the base length.
    if (length > base) length = base;
    delayLength[line] = length;

    // The tails beyond each write position are cleared; the positions stay.
    const int32 last = (2 * base) + 2;
    // The ring is walked downwards, so slots below the position still wait to be read and are
    // kept; zeroing the rest keeps a lengthened line from replaying old audio.
    const auto clearFrom = [last](double* buffer, int32 from)
    {
        for (int32 k = from < 0 ? 0 : from; k <= last; ++k) buffer[k] = 0.0;
    };
    clearFrom(left.buffer1(line), left.pos1[line]);
    clearFrom(left.buffer2(line), left.pos2[line]);
    clearFrom(right.buffer1(line), right.pos1[line]);
    clearFrom(right.buffer2(line), right.pos2[line]);

    --resizeCountdown;
}

void TweizhoangSnaska::runNetworks(int reverbType, const NetworkInputs& inL, const NetworkInputs& inR,
                                   double& netL, double& netR)
{
    switch (reverbType)
    {
    case kChamber:
    case kSpring:
    case kZurudod:
        runThreeMeanNetworks(reverbType, left, right, inL, inR, netL, netR);
        break;
    case kTiled:
    case kStretch:
        runTwoMeanNetworks(reverbType, left, right, inL, inR, netL, netR);
        break;
    case kRoom:
        netL = runRoomNetwork(left, inL);
        netR = runRoomNetwork(right, inR);
        break;
    // An index without a network passes the shaped input straight on.
    default:
        netL = inL.shaped;
        netR = inR.shaped;
        break;
    }
}

template <typename T> void TweizhoangSnaska::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const int reverbType = modeIndex(param[kType], 5.999);
    const double sizeParam = static_cast<double>(param[kSize]);
    const double sizeScale = (std::pow(sizeParam, 2) * 1.9) + 0.1;
    const double gating = static_cast<double>(param[kGating]);
    const double gateDecay = std::pow(gating, 3) * 0.00008;
    // Without decay a partly closed gate would stay where it was until louder input raised it, so
    // it is opened here.
    if (gateDecay == 0.0)
    {
        gateL = 1.0;
        gateR = 1.0;
    }
    const double wet = static_cast<double>(param[kDryWet]);
    const double wetComplement = 1.0 - wet;
    const double shapeGain = (wet * 0.5) + 0.5;
    double gatedWet = wet;

    if (sizeScale != lastSizeScale)
    {
        lastSizeScale = sizeScale;
        resizeCountdown = kLineCount;
    }
    if (resizeCountdown >= 1 && resizeCountdown <= kLineCount) resizeStep(sizeScale);

    // The level falls linearly and jumps up to twice the input's magnitude, staying within 0 to 1:
    // an input of 0.5 opens it fully, and at full Gating silence closes it in about 12500 samples.
    const auto gate = [gateDecay](double& level, double dry)
    {
        level -= gateDecay;
        const double magnitude = std::fabs(2.0 * dry);
        if (magnitude > level) level = magnitude;
        if (level > 1.0) level = 1.0;
    };
    // Undoes the sine shaping on the way out.
    const auto outputShaping = [shapeGain](double y)
    {
        const double c = 1.0 - std::cos(y);
        y = y > 0.0 ? y - c : y + c;
        return y / shapeGain;
    };

    const auto frameSteps = [&](double& sampleL, double& sampleR)
    {
        const double dryL = sampleL;
        const double dryR = sampleR;
        gate(gateL, dryL);
        gate(gateR, dryR);
        const double shapedL = std::sin(dryL * shapeGain);
        const double shapedR = std::sin(dryR * shapeGain);

        // Both networks see the gated wet amount of the previous frame.
        double netL = 0.0;
        double netR = 0.0;
        runNetworks(reverbType, NetworkInputs{delayLength, shapedL, dryL, wetComplement, gatedWet},
                    NetworkInputs{delayLength, shapedR, dryR, wetComplement, gatedWet}, netL, netR);

        const double yL = outputShaping(netL);
        const double yR = outputShaping(netR);
        sampleL = (dryL * (1.0 - (wet * gateL))) + (yL * wet * gateL);
        // Set only after the networks have run; a closed gate leaves the dry signal at full level.
        gatedWet = wet * gateR;
        sampleR = (dryR * (1.0 - gatedWet)) + (yR * gatedWet);
    };
    processReverbFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, frameSteps);
}

// The template's body is visible only here, so both sample types are instantiated for callers
// elsewhere.
template void TweizhoangSnaska::processSamples<float>(float**, float**, int32);
template void TweizhoangSnaska::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::TweizhoangSnaska
