#pragma once

#include "engine/Filter.h"

namespace vorla
{

// "MS-20" (ftype 6): a two-integrator circuit with clipped resonance feedback, solved
// implicitly on every sample by Newton's method.
class MS20 final : public Filter
{
public:
    MS20() : Filter(6) {}

    void setDrive(double x) override;
    void updateCoefficients(double sampleRate, double cutoffHz, double resonance) override;
    void reset(double value) override;
    double processSample(double x) override;
    void processPair(Filter& right, double& left, double& rightSample) override;
    void setRampLength(int samples) override;
    void tickRamps() override;
    void stepPair(Filter& right, double sampleRate, double cutoffLeft, double resonanceLeft,
                  double cutoffRight, double resonanceRight, double& left, double& rightSample) override;

    double currentG() const { return g.value; }
    double currentK() const { return k.value; }
    double getOutputGain() const { return outputGain; }

    // The Newton loop's iteration limit and stopping residual.
    static constexpr int kMaxPasses = 6;
    static constexpr double kTolerance = 1e-8;

private:
    // updateCoefficients' target for the feedback.
    double feedbackTarget(double resonance) const;
    struct Solve;

    double driveGain = 1.0;
    double outputGain = 1.0;
    CoefficientRamp g, k;
    double z1 = 0.0, z2 = 0.0, p1 = 0.0, p2 = 0.0;
};

} // namespace vorla
