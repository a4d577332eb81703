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

    double currentG() const { return g.value; }
    double currentK() const { return k.value; }
    int resonanceRampLength() const { return k.length; }
    double getOutputGain() const { return outputGain; }
    double getLowPassGain() const { return lowPassGain; }

private:
    double driveGain = 1.0;
    double outputGain = 1.0;
    CoefficientRamp g, k;
    double g2 = 0.0, g3 = 0.0, g4 = 0.0, D = 0.0, A = 0.0, lowPassGain = 1.0;
    double s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0;
    double y1 = 0.0, y2 = 0.0, y3 = 0.0, y4 = 0.0;
    double m1v = 0.0, m11 = 0.0, m12 = 0.0, m13 = 0.0, m14 = 0.0;
    double m2v = 0.0, m21 = 0.0, m22 = 0.0, m23 = 0.0, m24 = 0.0;
    double m3v = 0.0, m31 = 0.0, m32 = 0.0, m33 = 0.0, m34 = 0.0;
    double e2 = 0.0, e3 = 0.0, e4 = 0.0;
};

} // namespace vorla
