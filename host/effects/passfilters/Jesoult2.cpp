#include "Jesoult2.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Jesoult2
{
double Jesoult2::filterChannel(double x, int x1, double* history)
{
    double& px1 = biquad[static_cast<std::size_t>(x1)];
    double& px2 = biquad[static_cast<std::size_t>(x1 + 1)];
    double& py1 = biquad[static_cast<std::size_t>(x1 + 2)];
    double& py2 = biquad[static_cast<std::size_t>(x1 + 3)];
    const double y = ((biquad[kSectionA1] * px1 + biquad[kSectionA0] * x) + biquad[kSectionA2] * px2) -
                     biquad[kSectionB1] * py1 - biquad[kSectionB2] * py2;
    px2 = px1;
    px1 = x;
    py2 = py1;
    py1 = y;
    const double c = std::clamp(y, -1.0, 1.0);
    // The sum over the history as it will stand, taken before it moves: reading it back
    // straight after the move would wait for the move.
    double s = 0.0;
    for (int i = 0; i < kHistory; ++i) s += historyGain[i] * (i == 0 ? c : history[i - 1]);
    for (int i = kHistory - 1; i > 0; --i) history[i] = history[i - 1];
    history[0] = c;
    return std::clamp(std::asin(std::clamp(s, -1.0, 1.0)), -1.0, 1.0);
}

TAVIR_REGISTER_EFFECT(Jesoult2, kBiquadsCategory, 60, true,
                      "Jesoult2 is the Tavirro biquad filter that's more sweepable and synthy.", "2022-11-21",
                      {})
} // namespace taviromnivar::Jesoult2
