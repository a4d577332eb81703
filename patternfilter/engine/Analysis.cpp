#include "engine/Analysis.h"

#include <algorithm>
#include <cmath>

namespace vorla
{

namespace
{
// The state-variable filter a section stands for. A low or high pass of this design is the
// trapezoidal state-variable filter of the same corner and damping, whose two states step as
// s' = A s + B x and which gives y = C s + D x. Its states are what the filter holds, so they
// are what a corner move keeps: the direct form's memory is its last two inputs and outputs,
// which under new coefficients stand for a different state, and after a corner jump from
// 5 kHz to 30 Hz they start a ring some hundred times the input's level.
struct StateModel
{
    double A[2][2];
    double B[2];
    double C[2];
    double D;
};

StateModel stateModelOf(double g, double k, bool highPass)
{
    const double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    StateModel m{};
    m.A[0][0] = 2.0 * a1 - 1.0;
    m.A[0][1] = -2.0 * a2;
    m.A[1][0] = 2.0 * a2;
    m.A[1][1] = 1.0 - 2.0 * a3;
    m.B[0] = 2.0 * a2;
    m.B[1] = 2.0 * a3;
    if (highPass)
    {
        m.C[0] = -(k * a1 + a2);
        m.C[1] = k * a2 - 1.0 + a3;
        m.D = 1.0 - k * a2 - a3;
    }
    else
    {
        m.C[0] = a2;
        m.C[1] = 1.0 - a3;
        m.D = a3;
    }
    return m;
}

// v = M^-1 r for a 2x2 M.
void solve(const double M[2][2], const double r[2], double v[2])
{
    const double det = M[0][0] * M[1][1] - M[0][1] * M[1][0];
    v[0] = (M[1][1] * r[0] - M[0][1] * r[1]) / det;
    v[1] = (M[0][0] * r[1] - M[1][0] * r[0]) / det;
}

double outputOf(const StateModel& m, const double state[2], double x)
{
    return m.C[0] * state[0] + m.C[1] * state[1] + m.D * x;
}

void step(const StateModel& m, double state[2], double x)
{
    const double s0 = state[0], s1 = state[1];
    state[0] = m.A[0][0] * s0 + m.A[0][1] * s1 + m.B[0] * x;
    state[1] = m.A[1][0] * s0 + m.A[1][1] * s1 + m.B[1] * x;
}

// The state the old design holds now, found from its last two inputs and outputs; then the
// outputs the new design would have given over those two inputs to arrive at that same state.
// The inputs stay as they were.
void carryState(DirectFormSection& s, const StateModel& from, const StateModel& to)
{
    // The state two samples back, S: y2 = C S + D x2 and y1 = C (A S + B x2) + D x1.
    const double CA[2] = {from.C[0] * from.A[0][0] + from.C[1] * from.A[1][0],
                          from.C[0] * from.A[0][1] + from.C[1] * from.A[1][1]};
    const double seen[2][2] = {{from.C[0], from.C[1]}, {CA[0], CA[1]}};
    const double CB = from.C[0] * from.B[0] + from.C[1] * from.B[1];
    const double r[2] = {s.y2 - from.D * s.x2, s.y1 - from.D * s.x1 - CB * s.x2};
    double state[2];
    solve(seen, r, state);
    step(from, state, s.x2);
    step(from, state, s.x1);
    // Back through the new design: the state after x2, then the one before it.
    double afterX2[2], before[2];
    const double lessX1[2] = {state[0] - to.B[0] * s.x1, state[1] - to.B[1] * s.x1};
    solve(to.A, lessX1, afterX2);
    const double lessX2[2] = {afterX2[0] - to.B[0] * s.x2, afterX2[1] - to.B[1] * s.x2};
    solve(to.A, lessX2, before);
    s.y2 = outputOf(to, before, s.x2);
    s.y1 = outputOf(to, afterX2, s.x1);
}

void design(DirectFormSection& s, double fs, double fc, double q, bool highPass)
{
    const double w = 2.0 * M_PI * std::min(fc / fs, 0.49);
    const double alpha = std::sin(w) / (2.0 * q);
    const double n = 1.0 / (1.0 + alpha);
    s.a1 = -2.0 * std::cos(w) * n;
    s.a2 = (1.0 - alpha) * n;
    s.b0 = s.b2 = (1.0 + (highPass ? -s.a1 : s.a1) + s.a2) / 4.0;
    s.b1 = (highPass ? -2.0 : 2.0) * s.b0;
    const double tangent = std::tan(0.5 * w), damping = 1.0 / q;
    if (s.tangent != 0.0 && (tangent != s.tangent || damping != s.damping || highPass != s.highPass))
        carryState(s, stateModelOf(s.tangent, s.damping, s.highPass),
                   stateModelOf(tangent, damping, highPass));
    s.tangent = tangent;
    s.damping = damping;
    s.highPass = highPass;
}
} // namespace

void designLp(DirectFormSection& s, double fs, double fc, double q)
{
    design(s, fs, fc, q, false);
}

void designHp(DirectFormSection& s, double fs, double fc, double q)
{
    design(s, fs, fc, q, true);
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
