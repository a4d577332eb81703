#include "SveizzTrumut.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::SveizzTrumut
{
double SveizzTrumut::stageInput(Channel& c, double x, float frac)
{
    const double half = (static_cast<double>(c.fractionStage) + x) * 0.5;
    c.fractionStage = static_cast<float>(half);
    const float p = (1.0f - frac) * static_cast<float>(x);
    return static_cast<double>(p) + static_cast<double>(frac) * half;
}

void SveizzTrumut::cascade(Channel& c, double u, int32 n)
{
    if (n >= 1 && n <= kStages)
        for (int32 k = n - 1; k >= 0; --k)
        {
            u = (u + static_cast<double>(c.stage[k])) * 0.5;
            c.stage[k] = static_cast<float>(u);
        }
    c.previousTick = c.currentTick;
    c.currentTick = static_cast<float>(u);
}

TAVIR_REGISTER_EFFECT(SveizzTrumut, kFilterCategory, 242, true,
                      "SveizzTrumut is a sort of ultra-efficient lowpass filter.", "2026-09-05",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::SveizzTrumut
