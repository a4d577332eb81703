#include "PlozezzGriasox.h"

namespace taviromnivar::PlozezzGriasox
{
namespace
{
double retroChannel(double x)
{
    const double m = x * 0.83;
    return x - (m * std::fabs(m)) * std::fabs(m);
}

double retroBuss(double x)
{
    const double m = x * 0.885;
    return x + (m * std::fabs(m)) * std::fabs(m);
}

// v^e, a square as the product: the optimised build turns pow(v, 2.0) into that product
// once it sees the constant, and the library's pow rounds a few squares the other way,
// so every build renders as the optimised one does.
double power(double v, double exponent)
{
    return exponent == 2.0 ? v * v : std::pow(v, exponent);
}

// 1 - (1 - x)^e for positive x, its mirror image for negative x, held at +-1 beyond +-1.
double parabolicCurve(double x, double exponent)
{
    if (x > 1.0) return 1.0;
    if (x > 0.0) return 1.0 - power(1.0 - x, exponent);
    if (x < -1.0) return -1.0;
    if (x < 0.0) return power(x + 1.0, exponent) - 1.0;
    return x;
}
} // namespace

double consoleCurve(int mode, double x)
{
    switch (mode)
    {
    case 0:
        return retroChannel(x);
    case 1:
        return retroBuss(x);
    case 2:
        return limitedSine(x, 1.5707963267948966);
    case 3:
        return arcsineCurve(x);
    case 4:
        return parabolicCurve(x, 2.0);
    case 5:
        return parabolicCurve(x, 0.5);
    case 6:
        return sineTransfer(x);
    case 7:
        return arcsineTransfer(x);
    case 8:
        return polynomialChannelCurve(x);
    case 9:
        return polynomialBussCurve(x);
    case 10:
        return griZeroChannel(x);
    case 11:
        return griZeroBuss(x);
    default:
        return x;
    }
}

TAVIR_REGISTER_EFFECT(PlozezzGriasox, kConsolesCategory, 141, true,
                      "PlozezzGriasox is mix-and-match Tavirro Griasox.", "2023-07-29", {})
} // namespace taviromnivar::PlozezzGriasox
