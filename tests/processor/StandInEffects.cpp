#include "StandInEffects.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::StandIns
{
// Dravazz alone passes false here; the mono layout test expects Krikvoul in its place unless
// stereoZezavarInMono is set. TestWide is registered only to be pruned.
TAVIR_REGISTER_EFFECT(TestGain, "Utility", 446, true, "Scales each channel.", "2024-01-02", {"Basic"})
TAVIR_REGISTER_EFFECT(Dravazz, "Reverb", 325, false, "Stands in for the default.", "2024-01-02",
                      {"Recommended"})
TAVIR_REGISTER_EFFECT(Krikvoul, "Reverb", 330, true, "Stands in for the mono fallback.", "2024-01-02", {})
TAVIR_REGISTER_EFFECT(TestWide, "Unclassified", -1, true, "Too many parameters.", "2024-01-02", {})
TAVIR_REGISTER_EFFECT(TestPlain, "Utility", 447, true, "Passes audio.", "2024-01-02", {})
TAVIR_REGISTER_EFFECT(TestCounted, "Utility", 448, true, "Counts its instances.", "2024-01-02", {})
TAVIR_REGISTER_EFFECT(TestRateWatch, "Utility", 449, true, "Watches how it is given its rate.", "2024-01-02",
                      {})
} // namespace taviromnivar::StandIns
