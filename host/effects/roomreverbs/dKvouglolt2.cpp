#include "dKvouglolt2.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::dKvouglolt2
{
TAVIR_REGISTER_EFFECT(dKvouglolt2, kReverbCategory, 326, false,
                      "dKvouglolt2 is a realistic hall reverb using a new matrix!", "2026-10-03",
                      {"Recommended", "Latest"})

namespace
{
constexpr double kCeiling = 0.0078125;
constexpr double kTapScale = 0.015625;
constexpr roomreverb::FeedbackWalk::Steps kWalkSteps{13, 0.125, 4, 7.629e-6};

// The filters on one chain's feedback: entries 0 and 1 averaged with their last value,
// entry 2 as it is, entries 3 to 5 through a gentle shelf (0.96 at zero frequency).
void filterFeedback(double (&feedback)[6], double (&average)[2], double (&shelf)[3])
{
    for (std::size_t k = 0; k < 2; ++k)
    {
        const double y = (feedback[k] + average[k]) * 0.5;
        average[k] = y;
        feedback[k] = y;
    }
    for (std::size_t k = 0; k < 3; ++k)
    {
        double& s = shelf[k];
        const double y = feedback[k + 3] - (0.25 * s) * 0.125;
        s = y + 0.25 * s;
        feedback[k + 3] = y;
    }
}

// The twelve first-stage inputs of a tick, each back * g + in with one rounding. A fused
// multiply-add is exact by definition, so the processor's own instruction, where it has
// one, gives the same bits as the library's call, which costs far more than the
// operation; only fused multiply-adds are written here, so nothing else may be fused.
[[gnu::target_clones("fma", "default")]] void fusedInputs(const double (&back)[12], double g, double inL,
                                                          double inR, double (&out)[12])
{
    for (std::size_t j = 0; j < 6; ++j)
    {
        out[j] = std::fma(back[j], g, inL);
        out[j + 6] = std::fma(back[j + 6], g, inR);
    }
}
} // namespace

void dKvouglolt2::lateStep(double lateInL, double lateInR, double level, double regenCeiling, double& tapL,
                           double& tapR)
{
    walk.step(ditherSeedL, ditherSeedR, kWalkSteps,
              [&]
              {
                  const double quiet = 1.0 - level;
                  return std::min((1.0 - ((quiet * quiet) * quiet)) * 0.0002 + regenCeiling, kCeiling);
              });

    // Both chains take the feedback of the previous tick, the drift on its entry 1. The
    // feedback is read in place: copying it first would load it wider than it was stored.
    const double drift = walk.feedbackDrift;
    const double g = walk.regenGain;
    double back[12];
    for (std::size_t j = 0; j < 6; ++j)
    {
        const std::size_t from = (j + 1) % 6;
        back[j] = from == 1 ? chains.feedbackL[1] + drift : chains.feedbackL[from];
        back[j + 6] = from == 1 ? chains.feedbackR[1] + drift : chains.feedbackR[from];
    }
    double in[12];
    fusedInputs(back, g, lateInL, lateInR, in);
    double xL[6];
    double xR[6];
    for (std::size_t j = 0; j < 6; ++j)
    {
        xL[j] = chains.tankL.delay(leftCell(6, 0, j), in[j]);
        xR[j] = chains.tankR.delay(rightCell(6, 0, j), in[j + 6]);
    }
    for (std::size_t stage = 1; stage < 6; ++stage)
    {
        double mixL[6];
        double mixR[6];
        conferenceMix(xL, mixL);
        conferenceMix(xR, mixR);
        for (std::size_t j = 0; j < 6; ++j)
        {
            xL[j] = chains.tankL.delay(leftCell(6, stage, j), mixL[j]);
            xR[j] = chains.tankR.delay(rightCell(6, stage, j), mixR[j]);
        }
    }
    // Each chain's last mix feeds the other chain.
    conferenceMix(xL, chains.feedbackR);
    conferenceMix(xR, chains.feedbackL);
    tapL = chains.feedbackR[0] * kTapScale;
    tapR = chains.feedbackL[0] * kTapScale;
    filterFeedback(chains.feedbackL, feedbackAvgL, feedbackShelfL);
    filterFeedback(chains.feedbackR, feedbackAvgR, feedbackShelfR);
}

void dKvouglolt2::tickOutput(double tapL, double tapR, double earlyL, double earlyR, const Block& block)
{
    const double yL = distanceTickL.apply(tapL, block.stages, block.frac, block.invFrac);
    const double yR = distanceTickR.apply(tapR, block.stages, block.frac, block.invFrac);
    outL.push(earlyL + yL);
    outR.push(earlyR + yR);
}

void dKvouglolt2::frameOutput(double v, const Block& block, double& zL, double& zR)
{
    const double yL = outL.at(v);
    const double yR = outR.at(v);
    // Stages coming into use for the first time start from the current output (per
    // frame) and from silence (per tick).
    if (distancePrimed < block.stages)
    {
        for (int32 k = distancePrimed; k < DistanceFilter::kStages; ++k)
        {
            distanceTickL.stages[k] = 0.0;
            distanceTickR.stages[k] = 0.0;
            distanceOutL.stages[k] = yL;
            distanceOutR.stages[k] = yR;
        }
        distancePrimed = block.stages;
    }
    zL = distanceOutL.apply(yL, block.stages, block.frac, block.invFrac);
    zR = distanceOutR.apply(yR, block.stages, block.frac, block.invFrac);
}

void dKvouglolt2::tick(const Block& block, double inL, double inR)
{
    roomreverb::switchEarlyLength(chains, earlyCursor, Lengths::reflectionLengths, block.positionIndex, inL,
                                  inR);
    double earlyL = 0.0;
    double earlyR = 0.0;
    roomreverb::hallReflections(chains, accumL, accumR, earlyL, earlyR);
    const double level = std::fmin(std::fmax(std::fabs(accumL), std::fabs(accumR)), 1.0);
    double tapL = 0.0;
    double tapR = 0.0;
    lateStep(accumL - earlyL, accumR - earlyR, level, block.regenCeiling, tapL, tapR);
    tickOutput(tapL, tapR, earlyL, earlyR, block);
    accumL = 0.0;
    accumR = 0.0;
}

template <typename T> void dKvouglolt2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double u = sampleRate * (1.0 / dKvouglolt::Traits::rateBase);
    Block block{};
    // A typed "Regen" below 0 would aim the feedback gain below zero, where the loop
    // grows without end; it acts as 0 (and anything above 1 already acts as 1).
    const double regen = unitRange(static_cast<double>(param[kRegen]));
    block.regenCeiling = (1.0 - std::pow(1.0 - regen, 3.0)) * kCeiling;
    block.positionIndex = roomreverb::windowStart(param[kPositin]);
    const roomreverb::HallTicks ticks = roomreverb::downRezTicks(u, static_cast<double>(param[kDownRez]));
    // The stage count comes from the square of the control in single precision; a typed
    // value beyond the range uses all 26 stages rather than stages the filter lacks.
    const float spread = param[kDistnce] * 5.0f;
    const float d = std::min(spread * spread, 25.0f);
    block.stages = static_cast<int32>(d);
    block.frac = static_cast<double>(d) - static_cast<double>(block.stages);
    block.invFrac = 1.0 - block.frac;
    const double wet = static_cast<double>(param[kDryWet]);
    const double dry = 1.0 - wet;

    ::taviromnivar::processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const double inL = sampleL;
            const double inR = sampleR;
            accumL += inL * ticks.step;
            accumR += inR * ticks.step;
            tickPhase += ticks.step;
            if (tickPhase > ticks.threshold)
            {
                tickPhase = 0.0;
                tick(block, inL, inR);
            }
            double zL = 0.0;
            double zR = 0.0;
            frameOutput(tickPhase, block, zL, zR);
            sampleL = dry * inL + wet * zL;
            sampleR = dry * inR + wet * zR;
        },
        kSpreadFineSilencingFrame);
}

template void dKvouglolt2::processSamples<float>(float**, float**, int32);
template void dKvouglolt2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::dKvouglolt2
