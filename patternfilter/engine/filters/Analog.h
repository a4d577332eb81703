#pragma once

#include "engine/Filter.h"
#include "engine/filters/OnePole.h"

namespace vorla
{

// "Analog 12" (kind 2) and "Analog 24" (kind 3): a two one-pole resonant core with a
// saturating feedback loop; the 24 dB variant puts a two-pole pre-filter in front.
class Analog final : public Filter
{
public:
    explicit Analog(bool is24) : Filter(is24 ? 3 : 2) {}

    void setDrive(double x) override;
    void updateCoefficients(double sampleRate, double cutoffHz, double resonance) override;
    void reset(double value) override;
    double processSample(double x) override;
    void setRampLength(int samples) override;
    void tickRamps() override;
    void stepPair(Filter& right, double sampleRate, double cutoffLeft, double resonanceLeft,
                  double cutoffRight, double resonanceRight, double& left, double& rightSample) override;

    double currentG() const { return g.value; }
    double currentK() const { return k.value; }
    double stageCoefficient() const { return stageC.c; }
    double getDriveGain() const { return driveGain; }
    double getOutputGain() const { return outputGain; }

private:
    // updateCoefficients' steps for the stages' coefficient and the feedback's target.
    void takeCutoff();
    double feedbackTarget(double resonance) const;
    // processSample's steps for this model's left channel and `other`'s right, in the same mode.
    void runPair(Analog& other, double& left, double& rightSample);
    // Clears the stages once a silent input leaves them only what rounding holds.
    void restIfSilent(double x);

    OnePoleStage stageA, stageB, stageC, stageD;
    CoefficientRamp g, k;
    double driveAmount = 0.0;
    double driveGain = 1.0;
    double outputGain = 1.0;
};

} // namespace vorla
