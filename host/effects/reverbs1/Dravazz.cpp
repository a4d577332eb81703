#include "Dravazz.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::Dravazz
{
TAVIR_REGISTER_EFFECT(Dravazz, reverb::kReverbCategory, 353, false,
                      "Dravazz is a super-reverb designed specially for pads and space ambient.",
                      "2022-11-21", {"Basic", "Recommended"})

namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kQuarterTurn = 1.5707963267948966;
constexpr int32 kModulationLength = 256;
constexpr double kLargestOffset = 254.0;
} // namespace

template <typename T> void Dravazz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    cycle.beginBlock(overallscale);

    const double regen = 0.0625 + (1.0 - static_cast<double>(param[kReplace])) * 0.0625;
    const double attenuate = (1.0 - (regen / 0.125)) * 1.333;
    // Duller at higher rates, where the same step covers less time.
    const double tone =
        std::pow(1.00001 - (1.0 - static_cast<double>(param[kBrightness])), 2) / std::sqrt(overallscale);
    const double drift = std::pow(static_cast<double>(param[kDetune]), 3) * 0.001;
    const double size = (static_cast<double>(param[kBigness]) * 1.77) + 0.1;
    const double wet = 1.0 - std::pow(1.0 - static_cast<double>(param[kDryWet]), 3);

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

    const auto frameSteps = [&](double& sampleL, double& sampleR)
    {
        const double dryL = sampleL;
        const double dryR = sampleR;

        // The detune clock: a new rate for every turn, drawn from the left seed.
        detunePhase += detuneRate * drift;
        if (detunePhase > kTwoPi)
        {
            detunePhase = 0.0;
            detuneRate = 0.4294967295 + (static_cast<double>(ditherSeedL) * 6.18e-11);
        }

        lineM.write(dryL * attenuate, dryR * attenuate);
        lineM.advance();
        // The right channel reads a quarter turn ahead of the left.
        const double detunedL =
            detunedRead(lineM.left, lineM.position, lineM.length, (std::sin(detunePhase) + 1.0) * 127.0);
        const double detunedR = detunedRead(lineM.right, lineM.position, lineM.length,
                                            (std::sin(detunePhase + kQuarterTurn) + 1.0) * 127.0);

        preFilterL = (preFilterL * (1.0 - tone)) + (detunedL * tone);
        preFilterR = (preFilterR * (1.0 - tone)) + (detunedR * tone);

        double rampL = preFilterL;
        double rampR = preFilterR;
        cycle.step(rampL, rampR, [&](double& valueL, double& valueR) { runNetwork(valueL, valueR, regen); });

        postFilterL = (postFilterL * (1.0 - tone)) + (rampL * tone);
        postFilterR = (postFilterR * (1.0 - tone)) + (rampR * tone);

        if (wet < 1.0)
        {
            sampleL = ((1.0 - wet) * dryL) + (wet * postFilterL);
            sampleR = ((1.0 - wet) * dryR) + (wet * postFilterR);
        }
        else
        {
            sampleL = postFilterL;
            sampleR = postFilterR;
        }
    };
    reverb::processFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, frameSteps);
}

double Dravazz::detunedRead(const double* line, int32 position, int32 length, double offset)
{
    // The offset always lies in 0..254; an undefined detune must not turn into an index.
    if (!(offset >= 0.0)) offset = 0.0;
    if (offset > kLargestOffset) offset = kLargestOffset;
    const auto wrap = [length](int32 x) { return x > length ? x - (length + 1) : x; };
    const int32 k = static_cast<int32>(offset + static_cast<double>(position));
    const double fraction = offset - std::floor(offset);
    return ((1.0 - fraction) * line[wrap(k)]) + (fraction * line[wrap(k + 1)]);
}

void Dravazz::runNetwork(double& valueL, double& valueR, double regen)
{
    double outL[4];
    double outR[4];
    double mixL[4];
    double mixR[4];

    // Stage 1 takes the other channel's feedback.
    lineI.access(valueL + (feedbackR[0] * regen), valueR + (feedbackL[0] * regen), outL[0], outR[0]);
    lineJ.access(valueL + (feedbackR[1] * regen), valueR + (feedbackL[1] * regen), outL[1], outR[1]);
    lineK.access(valueL + (feedbackR[2] * regen), valueR + (feedbackL[2] * regen), outL[2], outR[2]);
    lineL.access(valueL + (feedbackR[3] * regen), valueR + (feedbackL[3] * regen), outL[3], outR[3]);

    reverb::subtractOthers(outL, mixL);
    reverb::subtractOthers(outR, mixR);
    lineA.access(mixL[0], mixR[0], outL[0], outR[0]);
    lineB.access(mixL[1], mixR[1], outL[1], outR[1]);
    lineC.access(mixL[2], mixR[2], outL[2], outR[2]);
    lineD.access(mixL[3], mixR[3], outL[3], outR[3]);

    reverb::subtractOthers(outL, mixL);
    reverb::subtractOthers(outR, mixR);
    lineE.access(mixL[0], mixR[0], outL[0], outR[0]);
    lineF.access(mixL[1], mixR[1], outL[1], outR[1]);
    lineG.access(mixL[2], mixR[2], outL[2], outR[2]);
    lineH.access(mixL[3], mixR[3], outL[3], outR[3]);

    reverb::subtractOthers(outL, feedbackL);
    reverb::subtractOthers(outR, feedbackR);

    // The three stages raised the level eightfold.
    valueL = (outL[0] + outL[1] + outL[2] + outL[3]) * 0.125;
    valueR = (outR[0] + outR[1] + outR[2] + outR[3]) * 0.125;
}

template void Dravazz::processSamples<float>(float**, float**, int32);
template void Dravazz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Dravazz
