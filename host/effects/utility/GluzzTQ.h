// The headphone room with one control: a listening position in a fixed studio room,
// each position with its own damping, crossfeed and mix.
#pragma once

#include "GluzzCommon.h"
#include "host/EffectFrame.h"

namespace taviromnivar
{
namespace GluzzTQ
{
enum
{
    kSeatPos,
    kParamCount
};

inline const char* const kSeats[] = {"Bypass", "UpFront", "SitBack", "Hallway"};

inline constexpr EffectParam kParams[] = {
    modeParam("seatPos", 0.2f, kSeats),
};

// Damping, crossfeed and dry/wet of each listening position, on the 0..1 scales of the
// full room effect's controls.
struct Seat
{
    double damping;
    double crossfeed;
    double dryWet;
};
inline constexpr Seat kSeatValues[] = {
    {0.538307, 0.183726, 0.0},
    {0.538307, 0.183726, 0.31938},
    {0.640114, 0.366477, 0.395308},
    {0.308438, 0.318292, 0.853204},
};
inline constexpr int kHallway = 3;
inline constexpr double kFixedDiffuse = 0.89402;

inline constexpr GluzzCommon::LineSizes kLineSizes = {198, 469, 427, 41,  171, 432, 167, 481,
                                                      28,  350, 303, 301, 17,  994, 70,  489};

class GluzzTQ : public EffectFrame<GluzzTQ, kParams>
{
public:
    static constexpr const char* effectName = "GluzzTQ";
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

private:
    GluzzCommon::RoomEngine<kLineSizes, GluzzCommon::kStudioD, GluzzCommon::kStudioD> engine{
        GluzzCommon::kStudioD};
};
} // namespace GluzzTQ
} // namespace taviromnivar
