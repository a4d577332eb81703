#include "engine/Analysis.h"

#include <algorithm>
#include <cmath>

namespace vorla
{

namespace
{
void designCommon(DirectFormSection& s, double fs, double fc, double q, double& n)
{
    const double w = 2.0 * M_PI * std::min(fc / fs, 0.49);
    const double alpha = std::sin(w) / (2.0 * q);
    n = 1.0 / (1.0 + alpha);
    s.a1 = -2.0 * std::cos(w) * n;
    s.a2 = (1.0 - alpha) * n;
}
} // namespace

void designLp(DirectFormSection& s, double fs, double fc, double q)
{
    double n;
    designCommon(s, fs, fc, q, n);
    s.b0 = s.b2 = (1.0 + s.a1 + s.a2) / 4.0;
    s.b1 = 2.0 * s.b0;
}

void designHp(DirectFormSection& s, double fs, double fc, double q)
{
    double n;
    designCommon(s, fs, fc, q, n);
    s.b0 = s.b2 = (1.0 - s.a1 + s.a2) / 4.0;
    s.b1 = -2.0 * s.b0;
}

void TransientDetector::prepare(double fs)
{
    sampleRate = fs;
    attackCoeff = std::exp(-1.0 / (fs * 0.0001));
    releaseCoeff = std::exp(-1.0 / (fs * 0.1));
    envelope = previousEnvelope = 0.0;
    holdoff = 0;
    hit = false;
    window.assign(static_cast<std::size_t>(std::max(1.0, std::trunc(fs * 20.0 / 1000.0))), 0.0);
    windowIndex = 0;
    windowSum = 0.0;
    previousRms = 0.0;
}

bool TransientDetector::detect(int method, double x, double thresholdIn, double sense)
{
    double rise;
    if (method != 0)
    {
        if (window.empty()) window.assign(1, 0.0);
        const double sq = x * x;
        windowSum += sq - window[windowIndex];
        window[windowIndex] = sq;
        windowIndex = (windowIndex + 1) % window.size();
        const double rms = std::sqrt(std::max(0.0, windowSum) / static_cast<double>(window.size()));
        rise = (rms - previousRms) * 75.0;
        previousRms = rms;
    }
    else
    {
        const double a = std::abs(x);
        const double c = envelope < a ? attackCoeff : releaseCoeff;
        envelope = (1.0 - c) * a + c * envelope;
        rise = (envelope - previousEnvelope) * 10.0;
        previousEnvelope = envelope;
    }
    if (holdoff > 0)
    {
        const int before = holdoff--;
        if (before > 1)
        {
            hit = false;
            return false;
        }
    }
    hit = sense < rise && thresholdIn < std::abs(x);
    return hit;
}

void TransientDetector::startHoldoff()
{
    holdoff = static_cast<int>(std::trunc(sampleRate * 50.0 / 1000.0));
}

void EnvelopeFollower::setup(double fs, double thresholdIn, bool autoReleaseIn, double attack,
                             double furtherIn, double release, double lowcut, double highcut)
{
    designHp(hpL, fs, lowcut, 0.707);
    designHp(hpR, fs, lowcut, 0.707);
    designLp(lpL, fs, highcut, 0.707);
    designLp(lpR, fs, highcut, 0.707);
    attackTime = (attack * 199.99 + 0.01) / 1000.0;
    releaseTime = (release * 9990.0 + 10.0) / 1000.0;
    further = furtherIn;
    const double L = std::log(0.2);
    attackCoeff = std::exp(L / (attackTime * fs));
    releaseCoeff = std::exp(L / (releaseTime * fs));
    fastReleaseCoeff = std::exp(L / (releaseTime * 0.20000000298023224 * fs));
    threshold = thresholdIn;
    autoRelease = autoReleaseIn ? 1 : 0;
}

double EnvelopeFollower::process(double left, double right)
{
    lastLeft = lpL.process(hpL.process(left));
    lastRight = lpR.process(hpR.process(right));
    const double e = std::max(0.0, std::max(std::abs(lastLeft), std::abs(lastRight)) - threshold);
    const double U = envelope;
    if (U < e)
    {
        envelope = (1.0 - attackCoeff) * e + attackCoeff * U;
    }
    else
    {
        double R = releaseCoeff;
        if (autoRelease != 0)
        {
            double d = (U - e) / (U + 1e-12);
            d = std::clamp(d * d, 0.0, 1.0);
            R = R + (fastReleaseCoeff - R) * d;
        }
        envelope = (1.0 - R) * e + R * U;
    }
    return envelope;
}

void EnvelopeFollower::reset()
{
    envelope = lastLeft = lastRight = 0.0;
    hpL.clearState();
    lpL.clearState();
    hpR.clearState();
    lpR.clearState();
}

} // namespace vorla
