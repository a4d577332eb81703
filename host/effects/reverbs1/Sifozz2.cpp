#include "Sifozz2.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Sifozz2
{
TAVIR_REGISTER_EFFECT(Sifozz2, kReverbCategory, 352, false,
                      "Sifozz2 adds stereo crossmodulation and expands Sifozz's feedforward reverb topology.",
                      "2023-02-05", {"Latest"})

namespace
{
// Three times each value less twice the sum of the other four, the others added in
// index order.
void mixFive(const double (&in)[kWidth], double (&out)[kWidth])
{
    for (int i = 0; i < kWidth; ++i)
    {
        double others = 0.0;
        bool first = true;
        for (int j = 0; j < kWidth; ++j)
        {
            if (j == i) continue;
            others = first ? in[j] : others + in[j];
            first = false;
        }
        out[i] = (3.0 * in[i]) - (2.0 * others);
    }
}

// Smooths a channel's feedback and feeds its stage 1 through the soft saturation, which
// peaks at 0.25 for a magnitude of 0.5 and returns to 0 at 1.
void feedStageOne(double (&feedback)[kWidth], double (&feedbackPrev)[kWidth], double pole, double regen,
                  double input, double (&stageOne)[kWidth])
{
    glideFeedback(feedback, feedbackPrev, pole);
    for (int i = 0; i < kWidth; ++i)
    {
        const double v = regen * feedback[i];
        stageOne[i] = ((1.0 - std::fabs(v)) * v) + input;
    }
}
} // namespace

template <typename T> void Sifozz2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    cycle.beginBlock(overallscale);

    const double rmSize = static_cast<double>(param[kRmSize]);
    const double sustain = static_cast<double>(param[kSustain]);
    const double mulch = static_cast<double>(param[kMulch]);
    const double wetness = static_cast<double>(param[kWetness]);

    const double size = (std::pow(rmSize, 2) * 0.9) + 0.1;
    const double regen = (1.0 - std::pow(1.0 - sustain, 3)) * 0.00032;
    // Neither coefficient is clamped.
    const double inCoef = ((mulch * 0.022) + 0.007) / std::sqrt(overallscale);
    const double outCoef = (1.0 - (mulch * 0.75)) / std::sqrt(overallscale);
    const double poleBase = (mulch * 0.4) + 0.07;
    const double wet = std::clamp(wetness * 2.0, 0.0, 1.0);
    const double dry = std::clamp(2.0 - (wetness * 2.0), 0.0, 1.0);

    stage1.setLengths(size);
    stage2.setLengths(size);
    stage3.setLengths(size);
    stage4.setLengths(size);
    stage5.setLengths(size);

    const auto lowpass = [](double& state, double input, double coefficient)
    {
        if (std::fabs(state) < 1.18e-37) state = 0.0;
        onePoleToward(state, input, coefficient);
    };

    const auto frameSteps = [&](double& sampleL, double& sampleR)
    {
        lowpass(inputFilterL, sampleL, inCoef);
        lowpass(inputFilterR, sampleR, inCoef);
        double valueL = sampleL - inputFilterL;
        double valueR = sampleR - inputFilterR;

        // Each channel's pole lies between poleBase and twice poleBase.
        const double poleL = poleBase + (poleBase * static_cast<double>(ditherSeedL) / kSeedRange);
        const double poleR = poleBase + (poleBase * static_cast<double>(ditherSeedR) / kSeedRange);

        cycle.step(valueL, valueR,
                   [&](double& runL, double& runR) { runNetwork(runL, runR, regen, poleL, poleR); });

        lowpass(outputFilterL, valueL, outCoef);
        lowpass(outputFilterR, valueR, outCoef);

        sampleL = (dry < 1.0 ? sampleL * dry : sampleL) + (wet < 1.0 ? outputFilterL * wet : outputFilterL);
        sampleR = (dry < 1.0 ? sampleR * dry : sampleR) + (wet < 1.0 ? outputFilterR * wet : outputFilterR);
    };
    processReverbFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, frameSteps);
}

void Sifozz2::runNetwork(double& valueL, double& valueR, double regen, double poleL, double poleR)
{
    double inL[kWidth];
    double inR[kWidth];
    double outL[kWidth];
    double outR[kWidth];
    feedStageOne(feedbackL, feedbackPrevL, poleL, regen, valueL, inL);
    feedStageOne(feedbackR, feedbackPrevR, poleR, regen, valueR, inR);

    stage1.access(inL, inR, outL, outR);
    mixFive(outL, inL);
    mixFive(outR, inR);
    stage2.access(inL, inR, outL, outR);
    mixFive(outL, inL);
    mixFive(outR, inR);
    stage3.access(inL, inR, outL, outR);
    mixFive(outL, inL);
    mixFive(outR, inR);
    stage4.access(inL, inR, outL, outR);
    mixFive(outL, inL);
    mixFive(outR, inR);
    stage5.access(inL, inR, outL, outR);

    // Rows 1, 3 and 5 change channel, rows 2 and 4 stay.
    double rowsL[kWidth];
    double rowsR[kWidth];
    mixFive(outL, rowsL);
    mixFive(outR, rowsR);
    for (int i = 0; i < kWidth; ++i)
    {
        const bool crosses = (i % 2) == 0;
        feedbackL[i] = crosses ? rowsR[i] : rowsL[i];
        feedbackR[i] = crosses ? rowsL[i] : rowsR[i];
    }

    valueL = (outL[0] + outL[1] + outL[2] + outL[3] + outL[4]) * 0.0016;
    valueR = (outR[0] + outR[1] + outR[2] + outR[3] + outR[4]) * 0.0016;
}

template void Sifozz2::processSamples<float>(float**, float**, int32);
template void Sifozz2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Sifozz2
