#include "Treiroar.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Treiroar
{
namespace
{
// One predictive smoothing stage with coefficient kk on input x; returns its output.
double kalmanStage(KalmanValues& values, double kk, double x)
{
    double* k = values.k;
    k[7] = (k[6] - k[3] + k[7]) * 0.5;
    k[4] = (k[3] - k[0] + k[4]) * 0.5;
    k[1] = (k[0] - x * (1.0 - kk) + k[1]) * 0.5;
    k[5] = (k[7] - k[4] + k[5]) * 0.5;
    k[2] = (k[4] - k[1] + k[2]) * 0.5;
    k[8] = (k[5] - k[2] + k[8]) * 0.5;
    const double e = (k[4] + k[0] + k[8] + k[10]) * 0.5;
    k[9] = (std::fabs(x - e) * kk * 8.0 + k[9]) * 0.5;
    if (k[9] > kk * 0.5) k[9] = kk * 0.5;
    k[6] = k[3];
    k[3] = k[0];
    k[10] = (1.0 - (kk * 0.157 + 0.68)) * x + e;
    double blended = (1.0 - k[9]) * x + k[9] * k[10];
    if (blended > 1.0) blended = 1.0;
    if (blended < -1.0) blended = -1.0;
    k[0] = blended;
    return k[10];
}
} // namespace

double Treiroar::channelSteps(double a, double ks, double kf, int channel)
{
    const double s = kalmanStage(slowStage[channel], ks, a * (1.0 - ks) * 0.777);
    const double f = kalmanStage(fastStage[channel], kf, (a - s * 0.777) * (1.0 - kf) * 0.777);
    cabinets::restartIfNotFinite(f, slowStage[channel]);
    cabinets::restartIfNotFinite(f, fastStage[channel]);
    return std::sin(f * 0.7943) * 1.2589;
}

TAVIR_REGISTER_EFFECT(Treiroar, cabinets::kAmpSimsCategory, 35, true,
                      "Treiroar is an aggressive Kalman bandpass with evil in its heart.", "2024-05-25",
                      {"Latest"})
} // namespace taviromnivar::Treiroar
