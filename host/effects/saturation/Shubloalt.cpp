#include "Shubloalt.h"

#include "host/TavirRegistry.h"
#include "host/LibraryMath.h"

#include <cmath>

namespace taviromnivar::Shubloalt
{
TAVIR_REGISTER_EFFECT(Shubloalt, saturation::kSaturationCategory, 370, true,
                      "Shubloalt is an experiment in softclipping.", "2026-05-09", {"Latest"})

namespace
{
// 1/3!, 1/5!, ... 1/21!, alternating in sign in the series.
constexpr double kInverseFactorials[10] = {
    0.16666666666666666,   0.008333333333333333,   0.0001984126984126984, 2.7557319223985893e-06,
    2.505210838544172e-08, 1.6059043836821613e-10, 7.647163731819816e-13, 2.8114572543455206e-15,
    8.22063524662433e-18,  1.957294106339126e-20,
};

double sineSeries(double x)
{
    const double x2 = x * x;
    double power = x;
    double y = x;
    for (int i = 0; i < 10; ++i)
    {
        power = power * x2;
        if (i % 2 == 0)
            y = y - power * kInverseFactorials[i];
        else
            y = y + power * kInverseFactorials[i];
    }
    return y;
}

} // namespace

template <typename T> void Shubloalt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double g = std::pow(static_cast<double>(param[kInput]), 2) * 7.72;
    const double o = static_cast<double>(param[kOutput]);
    const double w = static_cast<double>(param[kDryWet]);

    const auto channel = [&](double x)
    {
        x = inlineFmin(inlineFmax(x, -1.0), 1.0);
        if (g != 1.0) x = x * g;
        double y = sineSeries(x);
        if (o != 1.0) y = y * o;
        if (w != 1.0) y = (1.0 - w) * x + y * w;
        return y;
    };

    saturation::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = channel(sampleL);
            sampleR = channel(sampleR);
        },
        kSpreadFineFrame);
}

template void Shubloalt::processSamples<float>(float**, float**, int32);
template void Shubloalt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Shubloalt
