/*
 * Splits each channel at the crossover and grinds its highs separately, while the halved sum of
 * the two lows feeds a single low band whose bass and sub go equally to left and right. The
 * block's settings are worked out first, since the cascade carry and the frame's stages depend on
 * them. Within a frame the octave sign must be stepped before the generators run, and the mix
 * terms must be formed before the finiteness check. The crossover bank flag and generator slot
 * serve both channels and advance once, at the end of the frame.
 */
#include "GeinSkousnaelm.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::GeinSkousnaelm
{
TAVIR_REGISTER_EFFECT(GeinSkousnaelm, stereobass::kBassCategory, 47, false,
                      "GeinSkousnaelm is a version of GeinTrek where the bass reinforcement is purely mono.",
                      "2022-11-21", {"Latest"})

template <typename T> void GeinSkousnaelm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    stereobass::BassDoctorSettings s;
    s.startBlock(param, sampleRate);
    // Needs the new bass cut from startBlock, and must precede the first frame so that the cascade
    // does not run at a lower cut on unscaled states.
    low.carryCascadeTo(s.m);

    stereobass::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& left, double& right)
                                 {
                                     const double xL = left;
                                     const double xR = right;
                                     // Five times the sum is ten times the channels' mean, so one
                                     // follower serves the mono band: 0.2 and 0.4 give 3.0.
                                     // Opposite samples cancel here just as they do in the lows.
                                     const double bleed = stereobass::followLevel(
                                         inputLevel, std::fabs((xR + xL) * 5.0), s.scale);
                                     const double highsL = stereobass::crossoverHighs(xL, splitL, flip, s);
                                     const double highsR = stereobass::crossoverHighs(xR, splitR, flip, s);
                                     const double grindL = stereobass::grind(highsL, s.grindDepth);
                                     const double grindR = stereobass::grind(highsR, s.grindDepth);
                                     const double lows = ((xR - highsR) + (xL - highsL)) * 0.5;
                                     // Comes before generate, which reads the octave sign to
                                     // choose the polarity of the rectified bass.
                                     low.octave.step(lows);
                                     const stereobass::RandomShares shares(ditherSeedL);
                                     double trimmedBass = 0.0;
                                     double trimmedSub = 0.0;
                                     low.generate(lows, slot, shares, bleed, s, trimmedBass, trimmedSub);
                                     double bassTerm = 0.0;
                                     double subTerm = 0.0;
                                     // Call once per frame: it adds the previous frame's trimmed
                                     // values and then replaces them with this frame's, which are
                                     // the ones finite() tests.
                                     low.mixTerms(trimmedBass, trimmedSub, s, bassTerm, subTerm);
                                     left = grindL * s.grindGain + bassTerm + subTerm;
                                     right = grindR * s.grindGain + bassTerm + subTerm;
                                     // An undefined sample would stay in the filters and
                                     // generators for ever.
                                     if (!low.finite() || !std::isfinite(left) || !std::isfinite(right))
                                     {
                                         // This also returns the stored cascade cut to 0, so the
                                         // next block's carry scales nothing.
                                         low = stereobass::BassDoctorLowBand{};
                                         for (double& v : splitL) v = 0.0;
                                         for (double& v : splitR) v = 0.0;
                                         inputLevel = 1.0;
                                     }
                                     left = stereobass::dryWetBlend(xL, left, s.wet);
                                     right = stereobass::dryWetBlend(xR, right, s.wet);
                                     // Both channels use the same bank in a frame, and each bank
                                     // is updated every second frame.
                                     flip = !flip;
                                     slot = stereobass::nextGeneratorSlot(slot);
                                 });
}

template void GeinSkousnaelm::processSamples<float>(float**, float**, int32);
template void GeinSkousnaelm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GeinSkousnaelm
