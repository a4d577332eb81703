#pragma once

#include "engine/Filter.h"
#include "engine/filters/OnePole.h"

#include <array>

namespace vorla
{

// "Phaser+" (kind 8) and "Phaser-" (kind 9): twelve all-pass stages with smoothed
// feedback; "fmorph" cross-fades the outputs after 4, 8 and 12 stages.
class Phaser final : public Filter
{
public:
    explicit Phaser(int kindIn) : Filter(kindIn) {}

    void updateCoefficients(double sampleRate, double cutoffHz, double resonance) override;
    void reset(double value) override;
    double processSample(double x) override;
    void processPair(Filter& right, double& left, double& rightSample) override;
    void setRampLength(int samples) override;
    void tickRamps() override;
    void stepPair(Filter& right, double sampleRate, double cutoffLeft, double resonanceLeft,
                  double cutoffRight, double resonanceRight, double& left, double& rightSample) override;

    static constexpr int kStages = 12;

    double currentG() const { return g.value; }
    double currentR() const { return r.value; }
    double smootherCoefficient() const { return smoother.c; }
    double dcCoefficient() const { return dcRemover.c; }
    double stageCoefficient() const { return stageC; }

private:
    // updateCoefficients' and tickRamps' steps, inline in the pair step.
    void takeControls(double sampleRate, double cutoffHz, double resonance);
    // takeControls after the cutoff's glide has its target: the resonance and the terms that
    // follow the glide's value.
    void followGlide(double resonance);
    void tickGlides();
    // The smoother's ceiling for the rate, made when the rate changes.
    void takeRate(double sampleRate);

    CoefficientRamp g, r;
    double smootherTop = 0.9, ceilingRate = 0.0;
    OnePoleStage smoother, dcRemover;
    // The twelve all-pass stages' states; they share one coefficient, made once a sample.
    std::array<OnePoleStage, kStages> stages{};
    double stageC = 0.0;
    double lastOutput = 0.0;
};

} // namespace vorla
