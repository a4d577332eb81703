#include "DravazzCommon.h"
#include "host/effects/shared/Constants.h"
#include "host/effects/shared/OnePole.h"

#include <cmath>

namespace taviromnivar::dravazz
{
namespace
{
constexpr double kQuarterTurn = 1.5707963267948966;
constexpr int32 kModulationLength = 256;
constexpr double kLargestOffset = 254.0;
} // namespace

Settings mapControls(float replace, float brightness, float detune, float bigness, float dryWet,
                     double overallScale)
{
    Settings s{};
    s.regen = 0.0625 + (1.0 - static_cast<double>(replace)) * 0.0625;
    s.attenuate = (1.0 - (s.regen / 0.125)) * 1.333;
    // Duller at higher rates, where the same step covers less time.
    s.tone = std::pow(1.00001 - (1.0 - static_cast<double>(brightness)), 2) / std::sqrt(overallScale);
    // There the wet signal is all but silent when the setting is held from the start, but a
    // brighter setting before it would leave its last values in both filters, fed to the
    // network and heard as an offset for hours.
    s.toneRelease =
        StoppedMemoryRelease::forCoefficient(brightness > 0.0f ? s.tone : 0.0, overallScale * 44100.0);
    s.drift = std::pow(static_cast<double>(detune), 3) * 0.001;
    s.size = (static_cast<double>(bigness) * 1.77) + 0.1;
    s.wet = 1.0 - std::pow(1.0 - static_cast<double>(dryWet), 3);
    return s;
}

void Network::setLengths(double size)
{
    lineM.length = kModulationLength;
    lineI.setLength(3407.0 * size);
    lineJ.setLength(1823.0 * size);
    lineK.setLength(859.0 * size);
    lineL.setLength(331.0 * size);
    lineA.setLength(4801.0 * size);
    lineB.setLength(2909.0 * size);
    lineC.setLength(1153.0 * size);
    lineD.setLength(461.0 * size);
    lineE.setLength(7607.0 * size);
    lineF.setLength(4217.0 * size);
    lineG.setLength(2269.0 * size);
    lineH.setLength(1597.0 * size);
}

void Network::detuneAndFilter(double dryL, double dryR, const Settings& settings, uint32 seedL)
{
    // The detune clock: a new rate for every turn, drawn from the left seed.
    detunePhase += detuneRate * settings.drift;
    if (detunePhase > kTwoPi)
    {
        detunePhase = 0.0;
        detuneRate = 0.4294967295 + (static_cast<double>(seedL) * 6.18e-11);
    }

    lineM.write(dryL * settings.attenuate, dryR * settings.attenuate);
    lineM.advance();
    // The right channel reads a quarter turn ahead of the left.
    const double detunedL =
        detunedRead(lineM.left, lineM.position, lineM.length, (std::sin(detunePhase) + 1.0) * 127.0);
    const double detunedR = detunedRead(lineM.right, lineM.position, lineM.length,
                                        (std::sin(detunePhase + kQuarterTurn) + 1.0) * 127.0);

    stepOrRelease(preFilterL, detunedL, settings.tone, settings.toneRelease);
    stepOrRelease(preFilterR, detunedR, settings.tone, settings.toneRelease);
}

void Network::filterAndMix(double& sampleL, double& sampleR, double valueL, double valueR,
                           const Settings& settings)
{
    stepOrRelease(postFilterL, valueL, settings.tone, settings.toneRelease);
    stepOrRelease(postFilterR, valueR, settings.tone, settings.toneRelease);

    if (settings.wet < 1.0)
    {
        sampleL = ((1.0 - settings.wet) * sampleL) + (settings.wet * postFilterL);
        sampleR = ((1.0 - settings.wet) * sampleR) + (settings.wet * postFilterR);
    }
    else
    {
        sampleL = postFilterL;
        sampleR = postFilterR;
    }
}

double Network::detunedRead(const double* line, int32 position, int32 length, double offset)
{
    // The offset always lies in 0..254; an undefined detune must not turn into an index.
    if (!(offset >= 0.0)) offset = 0.0;
    if (offset > kLargestOffset) offset = kLargestOffset;
    const auto wrap = [length](int32 x) { return x > length ? x - (length + 1) : x; };
    const int32 k = static_cast<int32>(offset + static_cast<double>(position));
    const double fraction = offset - std::floor(offset);
    return ((1.0 - fraction) * line[wrap(k)]) + (fraction * line[wrap(k + 1)]);
}

void Network::runNetwork(double& valueL, double& valueR, double regen)
{
    // Stage 1 takes the other channel's feedback: the pairs' lanes swapped.
    const StereoPair value = pairOf(valueL, valueR);
    StereoPair in[4];
    for (int k = 0; k < 4; ++k)
        in[k] = value + (__builtin_shufflevector(feedback[k], feedback[k], 1, 0) * regen);
    StereoPair out[4];
    StereoPair mix[4];
    reverbs1::accessFour(lineI, lineJ, lineK, lineL, in, out);
    reverbs1::subtractOthers(out, mix);
    reverbs1::accessFour(lineA, lineB, lineC, lineD, mix, out);
    reverbs1::subtractOthers(out, mix);
    reverbs1::accessFour(lineE, lineF, lineG, lineH, mix, out);

    reverbs1::subtractOthers(out, feedback);

    // The three stages raised the level eightfold.
    const StereoPair sum = (out[0] + out[1] + out[2] + out[3]) * 0.125;
    valueL = sum[0];
    valueR = sum[1];
}
} // namespace taviromnivar::dravazz
