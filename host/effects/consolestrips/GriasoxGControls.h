// The controls the GriasoxG channel and pre strips share, in index order: trim and More,
// the equaliser, the crush bands, the dynamics and the pass filters. Each strip follows
// them with the controls of its own (the channel strip's pan) and the fader.
#pragma once

#include "StripBlocks.h"

#include <array>
#include <cstddef>

namespace taviromnivar::strips
{
enum GriasoxGControl
{
    kTrim,
    kMore,
    kHigh,
    kMid,
    kLow,
    kCrossFd,
    kTrFreq,
    kTreble,
    kTrCrush,
    kHmFreq,
    kHighMid,
    kHmCrush,
    kLmFreq,
    kLowMid,
    kLmCrush,
    kBsFreq,
    kBass,
    kBsCrush,
    kThresh,
    kAttack,
    kRelease,
    kGate,
    kLowpass,
    kHipass,
    kGriasoxGSharedControls
};

inline constexpr EffectParam kGriasoxGControls[] = {
    customParam("Trim", "", 0.25f, showTrimStep),
    shownParam("More", "", 0.0f),
    shownParam("High", "eq", 0.5f),
    shownParam("Mid", "", 0.5f),
    shownParam("Low", "", 0.5f),
    shownParam("CrossFd", "", 0.0f),
    shownParam("Tr Freq", "crush", 0.5f),
    shownParam("Treble", "", 0.0f),
    shownParam("TrCrush", "", 0.5f),
    shownParam("HM Freq", "", 0.5f),
    shownParam("HighMid", "", 0.0f),
    shownParam("HMCrush", "", 0.5f),
    shownParam("LM Freq", "", 0.5f),
    shownParam("LowMid", "", 0.0f),
    shownParam("LMCrush", "", 0.5f),
    shownParam("Bs Freq", "", 0.5f),
    shownParam("Bass", "", 0.0f),
    shownParam("BsCrush", "", 0.5f),
    shownParam("Thresh", "dyn", 1.0f),
    shownParam("Attack", "", 0.5f),
    shownParam("Release", "", 0.5f),
    shownParam("Gate", "", 0.0f),
    shownParam("Lowpass", "fltr", 1.0f),
    shownParam("Hipass", "", 0.0f),
};
static_assert(std::size(kGriasoxGControls) == kGriasoxGSharedControls);

// The shared controls followed by a strip's own.
template <std::size_t N> constexpr auto griasoxGParams(const EffectParam (&own)[N])
{
    std::array<EffectParam, kGriasoxGSharedControls + N> params{};
    for (std::size_t i = 0; i < kGriasoxGSharedControls; ++i) params[i] = kGriasoxGControls[i];
    for (std::size_t i = 0; i < N; ++i) params[kGriasoxGSharedControls + i] = own[i];
    return params;
}
} // namespace taviromnivar::strips
