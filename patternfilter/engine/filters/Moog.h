#pragma once

#include "engine/Filter.h"

#include <array>

namespace vorla
{

// "Moog 12" (kind 4) and "Moog 24" (kind 5): a four-stage ladder with saturating input
// and feedback; the mode picks a mix of its five taps.
class Moog final : public Filter
{
public:
    explicit Moog(int kindIn);

    void setMode(int m) override;
    void setDrive(double x) override;
    void updateCoefficients(double sampleRate, double cutoffHz, double resonance) override;
    void reset(double value) override;
    double processSample(double x) override;
    void setRampLength(int samples) override;
    void tickRamps() override;
    void stepPair(Filter& right, double sampleRate, double cutoffLeft, double resonanceLeft,
                  double cutoffRight, double resonanceRight, double& left, double& rightSample) override;

    const std::array<double, 5>& getTaps() const { return taps; }
    double getShare() const { return share; }
    double getInputCompensation() const { return inputComp; }
    double getFeedbackDrive() const { return feedbackDrive; }
    double getFeedbackCompensation() const { return feedbackComp; }
    double currentP() const { return p.value; }
    double currentK() const { return k.value; }

private:
    // updateCoefficients' targets, and processSample's output from the ladder's new states.
    static double poleTarget(double sampleRate, double cutoffHz);
    double feedbackTarget(double resonance) const;
    double output(double x) const;

    double driveGain = 1.0;
    double feedbackDrive = 1.0;
    double inputComp = 1.0;
    double feedbackComp = 1.0;
    double share = 0.0;
    CoefficientRamp p, k;
    double x0 = 0.0, y1 = 0.0, y2 = 0.0, y3 = 0.0, y4 = 0.0;
    std::array<double, 5> taps{};
};

} // namespace vorla
