#include "Zhur.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Zhur
{
double Zhur::lowpass(Channel& c, const Windows& w) const
{
    const double* in = c.inputRing + inputPosition;
    double shortSum = 0.0;
    int32 i = 0;
    for (; i < w.shortLength; ++i) shortSum += in[i];
    double longSum = shortSum;
    for (; i < w.longLength; ++i) longSum += in[i];
    const double stage = (shortSum * w.shortScale - longSum * w.longScale) + shortSum * w.shortScale;
    c.stageRing[stagePosition] = c.stageRing[stagePosition + kStageRing] = stage;
    const double* st = c.stageRing + stagePosition;
    double smooth = 0.0;
    for (int32 k = 0; k < w.smoothLength; ++k) smooth += st[k];
    return smooth * w.smoothScale;
}

TAVIR_REGISTER_EFFECT(Zhur, kFilterCategory, 283, true,
                      "Zhur is an alternate form of highpass/lowpass filter.", "2022-11-21", {})
} // namespace taviromnivar::Zhur
