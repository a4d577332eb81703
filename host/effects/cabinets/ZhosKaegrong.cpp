#include "ZhosKaegrong.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::ZhosKaegrong
{
namespace
{
// sin of |v| held to just above pi/2, with the sign of v: never beyond 1 in magnitude.
double sineSaturate(double v)
{
    const double s = std::sin(std::fmin(std::fabs(v), 1.57079633));
    return v < 0.0 ? -s : s;
}

// Runs one band filter on a new input and returns its output.
double runBand(const BandCoefficients& c, BandHistory& h, double input)
{
    double* in = h.in;
    double* out = h.out;
    for (int i = 0; i < 6; ++i) in[i] = in[i + 1];
    in[6] = input;
    for (int i = 2; i < 6; ++i) out[i] = out[i + 1];
    const double y = (in[6] + in[0]) + c.a * (in[5] + in[1]) - (in[4] + in[2]) + c.b * in[3] + c.p4 * out[2] +
                     c.p3 * out[3] + c.p2 * out[4] + c.p1 * out[5];
    out[6] = y;
    return y;
}
} // namespace

ZhosKaegrong::Gains ZhosKaegrong::gains() const
{
    const double drive = param[kDrive];
    return {std::pow(static_cast<double>(param[kPresnce]), 5.0) * 8.0,
            std::pow(static_cast<double>(param[kHigh]), 3.0) * 4.0,
            std::pow(static_cast<double>(param[kMid]), 2.0), static_cast<double>(param[kLow]) * 0.25,
            drive + drive};
}

double ZhosKaegrong::channelSteps(const Gains& g, BandSet& bands, double x)
{
    const double presence = runBand(kPresenceBand, bands.presence, x * g.presence);
    const double high = runBand(kHighBand, bands.high, sineSaturate(x * g.high) * g.high);
    const double m = runBand(kMidBand, bands.mid, sineSaturate(x * g.mid) * g.mid);
    const double l = runBand(kLowBand, bands.low, sineSaturate(x * g.low) * g.low);
    const double sum = (sineSaturate(presence) + sineSaturate(high)) + m + l;
    // The saturators would hide a NaN left in a filter; the filters' own outputs show it.
    cabinets::restartIfNotFinite(presence + high + m + l, bands);
    return sineSaturate(sum * g.drive);
}

TAVIR_REGISTER_EFFECT(ZhosKaegrong, cabinets::kAmpSimsCategory, 40, true,
                      "ZhosKaegrong is an old secret weapon, like a kind of bass amp.", "2022-11-21",
                      {"Latest"})
} // namespace taviromnivar::ZhosKaegrong
