#pragma once

// The audio-trigger hit detector, the envelope followers and the second-order sections
// they and the trigger band filter use.

#include <vector>

namespace vorla
{

struct DirectFormSection
{
    double a1 = 0.0, a2 = 0.0, b0 = 0.0, b1 = 0.0, b2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    // What the coefficients were designed from: the tangent of half the corner's angle (0
    // before the first design), the damping 1/q, and whether the section passes the highs.
    double tangent = 0.0, damping = 0.0;
    bool highPass = false;

    double process(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    void clearState() { x1 = x2 = y1 = y2 = 0.0; }
    void steadyState(double v)
    {
        x1 = x2 = v;
        y1 = y2 = v * (b0 + b1 + b2) / (1.0 + a1 + a2);
    }
};

// A design that moves the corner of a section that has run carries what the section holds
// over to the new corner (see Analysis.cpp); the same design again changes nothing.
void designLp(DirectFormSection& s, double fs, double fc, double q);
void designHp(DirectFormSection& s, double fs, double fc, double q);

class TransientDetector
{
public:
    void prepare(double fs);
    bool detect(int method, double x, double threshold, double sense);
    void startHoldoff();

    int holdoff = 0;
    bool hit = false;
    double sampleRate = 44100.0;
    double envelope = 0.0;
    double previousEnvelope = 0.0;
    double attackCoeff = 0.99;
    double releaseCoeff = 0.99;
    std::vector<double> window;
    std::size_t windowIndex = 0;
    double windowSum = 0.0;
    double previousRms = 0.0;
};

class EnvelopeFollower
{
public:
    void setup(double fs, double threshold, bool autoRelease, double attack, double further, double release,
               double lowcut, double highcut);
    double process(double left, double right);
    void reset();

    double lastLeft = 0.0;
    double lastRight = 0.0;
    DirectFormSection hpL, lpL, hpR, lpR;
    double threshold = 0.0;
    int autoRelease = 0;
    double attackTime = 1.0;
    double further = 0.0;
    double releaseTime = 1.0;
    double attackCoeff = 0.1;
    double releaseCoeff = 0.1;
    double fastReleaseCoeff = 0.1;
    double envelope = 0.0;
};

} // namespace vorla
