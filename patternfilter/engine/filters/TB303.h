#pragma once

#include "engine/Filter.h"

namespace vorla
{

// "303": a four-pole ladder solved as one linear system per sample, with a hard clip at
// the ladder's input.
class TB303 final : public Filter
{
public:
    TB303() : Filter(7) {}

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
    int resonanceRampLength() const { return k.length; }
    double getOutputGain() const { return outputGain; }
    double getLowPassGain() const { return lowPassGain; }

    // The linear system's coefficients, made from the cutoff coefficient, for one channel
    // (double) or both side by side (a pair).
    template <class V> struct Matrix
    {
        V g2, g3, g4, D, A;
        V m1v, m11, m12, m13, m14;
        V m2v, m21, m22, m23, m24;
        V m3v, m31, m32, m33, m34;
        V e2, e3, e4;
    };
    // The ladder's states, for one channel or both side by side.
    template <class V> struct Ladder
    {
        V s1, s2, s3, s4;
        V y1, y2, y3, y4;
    };

private:
    // updateCoefficients' step for the resonance.
    void takeResonance(double resonance);

    double driveGain = 1.0;
    double outputGain = 1.0;
    CoefficientRamp g, k;
    double lowPassGain = 1.0;
    Ladder<double> ladder{};
    Matrix<double> matrix{};
    // A pair step leaves the coefficients to be made from matrixG when a sample is next
    // stepped alone.
    double matrixG = 0.0;
    bool matrixPending = false;
};

} // namespace vorla
