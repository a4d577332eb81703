// Brightness compression by acceleration: the smoothed size of the input's second
// difference sets how many stages of a cascade of growing box averages the input,
// two samples late, passes through, interpolating between one depth and the next.
#pragma once

#include "BrightnessFrame.h"

namespace taviromnivar::Kwelm4
{
inline constexpr EffectParam kParams[] = {numberParam("Compres", "", 0.5f)};

class Kwelm4 : public EffectFrame<Kwelm4, kParams>
{
public:
    static constexpr const char* effectName = "Kwelm4";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kCompres
    };
    static constexpr int kRingRows = 24;
    static constexpr int kRingColumns = 12;
    // One channel: the rings of its cascade ([ring position][stage]), its smoothed
    // acceleration and its inputs one and two samples back.
    struct Channel
    {
        double avgRing[kRingRows][kRingColumns] = {};
        double accel = 0.0;
        double prevIn = 0.0;
        double prevIn2 = 0.0;
    };
    Channel left;
    Channel right;
    int32 ringCounter = 0;
    // The counter runs 0 to this and back to 0; every ring's length divides it.
    static constexpr int32 kCounterWrap = 619315200;

    // The row of each stage's ring (stage s has 2(s + 1) of them) at the counter: the
    // counter modulo the length, stepped on with it instead of divided out every frame.
    static constexpr int kStageCount = 10;
    struct RingRows
    {
        int32 row[kStageCount] = {};

        explicit RingRows(int32 counter)
        {
            for (int s = 0; s < kStageCount; ++s) row[s] = counter % (2 * (s + 1));
        }

        // The counter has just moved on by one, or wrapped to 0 (every length divides the
        // wrap, so each row is then 0, as it was at the wrap itself).
        void advance(int32 counter)
        {
            for (int s = 0; s < kStageCount; ++s)
            {
                const int32 next = row[s] + 1;
                row[s] = (counter == 0 || next == 2 * (s + 1)) ? 0 : next;
            }
        }
    };

    double step(Channel& c, double x, double depthScale, const RingRows& rows) const;
};
} // namespace taviromnivar::Kwelm4
